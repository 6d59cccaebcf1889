#!/usr/bin/env bash
# Split benchmark: a generated document of PAGES pages (5,000 by default)
# split by orvindale-batch into one-page files and into files of 100 pages,
# next to `qpdf --split-pages` and `qpdf --split-pages=100` on the same file
# in the same run. Best wall time and largest peak memory of REPEAT runs
# (3 by default), and how evenly the outputs followed one another (the
# file times of the first and the last tenth of the outputs).
#
# usage: bench/run-split.sh [PAGES] [REPEAT]
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
PAGES="${1:-5000}"
REPEAT="${2:-3}"
"$ROOT/scripts/build" >/dev/null
WORK="$(mktemp -d /tmp/orvindale-split-bench-XXXXXX)"
trap 'rm -rf "$WORK"' EXIT
python3 "$ROOT/scripts/make-samples.py" --numbered "$WORK/in.pdf" "$PAGES"
echo "machine: $(nproc) cores, $(qpdf --version | head -1); input: $PAGES pages, $(stat -c %s "$WORK/in.pdf") bytes"

# Runs a command REPEAT times in a fresh output folder; prints
# "best-seconds peak-KB first-tenth-ms last-tenth-ms outputs".
measure() {
  local best="" peak=0 line
  for ((run = 0; run < REPEAT; ++run)); do
    rm -rf "$WORK/out" && mkdir -p "$WORK/out"
    line=$(cd "$WORK" && /usr/bin/time -f "%e %M" "$@" 2>&1 >/dev/null | tail -1)
    read -r seconds kilobytes <<<"$line"
    if [[ -z "$best" ]] || awk "BEGIN{exit !($seconds < $best)}"; then best=$seconds; fi
    (( kilobytes > peak )) && peak=$kilobytes
  done
  python3 - "$WORK/out" "$best" "$peak" <<'PY'
import os, sys
folder, best, peak = sys.argv[1], sys.argv[2], sys.argv[3]
times = sorted(os.stat(os.path.join(folder, f)).st_mtime_ns for f in os.listdir(folder))
gaps = [b - a for a, b in zip(times, times[1:])]
tenth = max(1, len(gaps) // 10)
first = sum(gaps[:tenth]) / tenth / 1e6 if gaps else 0
last = sum(gaps[-tenth:]) / tenth / 1e6 if gaps else 0
print(f"{best} {peak} {first:.2f} {last:.2f} {len(times)}")
PY
}

# The batch runner's split with a group size, fast web view and navigation.
SPLIT=("$ROOT/build/bin/orvindale-batch" --command QMPX_Split --set UseFileNameAsBase:bool=false
       --set BaseFileName:string=part --set TargetFolderName:string=out)

printf '%-40s %9s %10s %14s %14s %8s\n' "run" "best (s)" "peak (KB)" "ms/output 1st" "ms/output last" "outputs"
row() {
  local name="$1"
  shift
  read -r seconds kilobytes first last count <<<"$(measure "$@")"
  printf '%-40s %9s %10s %14s %14s %8s\n' "$name" "$seconds" "$kilobytes" "$first" "$last" "$count"
}
for size in 1 100; do
  row "qpdf --split-pages=$size" qpdf --split-pages="$size" in.pdf out/part.pdf
  for options in "false false plain" "false true navigation copy" "true true defaults: +fast web view"; do
    read -r fast navigation label <<<"$options"
    row "split $size/file ($label)" "${SPLIT[@]}" --set PagesPerFile:int="$size" \
      --set FastWebView:bool="$fast" --set UpdateNavigationalElements:bool="$navigation" in.pdf
  done
done
