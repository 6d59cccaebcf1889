#!/usr/bin/env bash
# Split navigation benchmark: a generated document of PAGES pages (2,000 by
# default) with 5,000 bookmarks in three levels, 20,000 links and 10,000
# named destinations (bench/split_navigation_doc.cpp), split by
# orvindale-batch at its top-level bookmarks and into groups of 10 pages,
# with navigation updated and not. Each row: best wall time and largest
# peak memory of REPEAT runs (3 by default), the bytes of all outputs
# against the source's, and what the outputs hold together (bookmarks,
# named destinations and links), which shows whether outlines and name trees are
# copied whole into every output. qpdf --split-pages=10 on the same file
# is the reference for the groups.
#
# usage: bench/run-split-navigation.sh [PAGES] [REPEAT]
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
PAGES="${1:-2000}"
REPEAT="${2:-3}"
"$ROOT/scripts/build" >/dev/null
DOC="$ROOT/build/bench/split_navigation_doc"
WORK="$(mktemp -d /tmp/orvindale-split-navigation-XXXXXX)"
trap 'rm -rf "$WORK"' EXIT
"$DOC" generate "$WORK/in.pdf" "$PAGES" >/dev/null
# The outputs are written without object streams: the source written the
# same way is what their bytes compare with.
qpdf --object-streams=disable "$WORK/in.pdf" "$WORK/plain.pdf"
SOURCE_BYTES=$(stat -c %s "$WORK/plain.pdf")
echo "machine: $(nproc) cores, $(qpdf --version | head -1)"
echo "input: $("$DOC" count "$WORK/in.pdf"); $(stat -c %s "$WORK/in.pdf") bytes, $SOURCE_BYTES without object streams"

source "$ROOT/bench/measure.sh"

SPLIT=("$ROOT/build/bin/orvindale-batch" --command QMPX_Split --set UseFileNameAsBase:bool=false
       --set BaseFileName:string=part --set TargetFolderName:string=out --set FastWebView:bool=false)

printf '%-40s %8s %10s %10s %6s  %s\n' "run" "best (s)" "peak (KB)" "bytes" "x src" "outputs hold"
row() {
  local name="$1"
  shift
  read -r seconds kilobytes <<<"$(best_and_peak "$@")"
  local bytes held
  bytes=$(cat "$WORK"/out/*.pdf | wc -c)
  held=$("$DOC" count "$WORK"/out/*.pdf | sed 's/files: [0-9]*, pages: [0-9]*, //')
  printf '%-40s %8s %10s %10s %6s  %s\n' "$name" "$seconds" "$kilobytes" "$bytes" \
    "$(awk "BEGIN{printf \"%.2f\", $bytes / $SOURCE_BYTES}")" "$held"
}

row "qpdf --split-pages=10" qpdf --split-pages=10 --object-streams=disable in.pdf out/part.pdf
for navigation in true false; do
  row "groups of 10, navigation $navigation" "${SPLIT[@]}" --set PagesPerFile:int=10 \
    --set UpdateNavigationalElements:bool="$navigation" in.pdf
  row "top-level bookmarks, navigation $navigation" "${SPLIT[@]}" --set SplitOperation:int=2 \
    --set BookmarkLowerLevel:int=1 --set BookmarkUpperLevel:int=1 \
    --set UpdateNavigationalElements:bool="$navigation" in.pdf
done
