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

# count_row LABEL COUNT COMMAND...: one table row "| LABEL | COUNT | best
# wall time | peak memory | files in $WORK/out |" of best_and_peak.
count_row() {
  local label=$1 count=$2 best peak
  shift 2
  read -r best peak <<<"$(best_and_peak "$@")"
  printf "| %s | %s | %.2f s | %d KB | %d |\n" "$label" "$count" "$best" "$peak" "$(ls "$WORK/out" | wc -l)"
}
