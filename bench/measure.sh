# Shared by the benchmark scripts (sourced, not run).
#
# best_and_peak COMMAND...: runs the command REPEAT times in $WORK, each
# time into an empty $WORK/out, and prints "best-seconds peak-KB": the best
# wall time and the largest peak resident memory of the runs.
best_and_peak() {
  local best="" peak=0 line seconds kilobytes
  for ((run = 0; run < REPEAT; ++run)); do
    rm -rf "$WORK/out" && mkdir -p "$WORK/out"
    line=$(cd "$WORK" && /usr/bin/time -f "%e %M" "$@" 2>&1 >/dev/null | tail -1)
    read -r seconds kilobytes <<<"$line"
    if [[ -z "$best" ]] || awk "BEGIN{exit !($seconds < $best)}"; then best=$seconds; fi
    (( kilobytes > peak )) && peak=$kilobytes
  done
  echo "$best $peak"
}
