#!/usr/bin/env bash
# Merge of layered files against mutool merge, in the same run: COUNT files
# (300 by default) of 1 to 7 pages, each with a shown layer "Text" and a
# hidden layer "DRAFT" (bench/make_layered.py), merged in order by
# orvindale-batch --merge and by `mutool merge -o`, in turn, REPEAT times (5
# by default). Twice: files without a field (our merge writes them
# straight) and files whose first page holds a text field (our merge takes
# the general way, as for forms). Each row: the median wall time of each
# side, the median of the per-pair ratios (ours / mutool) and the largest
# peak memory of each side; and what the merged files hold: the groups our
# file lists (two for each input) and mutool's. The same pages whose
# catalogs list no layers are merged too, for what keeping them costs.
#
# usage: bench/run-layers.sh [COUNT] [REPEAT]
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
COUNT="${1:-300}"
REPEAT="${2:-5}"
WORK="$(mktemp -d /tmp/orvindale-layers-bench-XXXXXX)"
trap 'rm -rf "$WORK"' EXIT
export XDG_DATA_HOME="$WORK/data" HOME="$WORK"
BATCH="${ORVINDALE_BATCH:-$ROOT/build/bin/orvindale-batch}"

timed() { # OUTPUT-FILE COMMAND... -> "seconds peak-KB"
  local out=$1
  shift
  rm -f "$out"
  /usr/bin/time -f "%e %M" "$@" 2>&1 >/dev/null | tail -1
}
groups() { # FILE -> the number of groups its catalog lists
  qpdf --json "$1" 2>/dev/null | python3 -c '
import json, sys
pdf = json.load(sys.stdin)["qpdf"][1]
objects = lambda ref: pdf["obj:" + ref]["value"] if isinstance(ref, str) and ref.endswith(" R") else ref
catalog = objects(pdf["trailer"]["value"]["/Root"])
properties = objects(catalog.get("/OCProperties", {}))
print(len(objects(properties.get("/OCGs", []))))' || echo "-"
}

echo "machine: $(nproc) cores; $(mutool -v 2>&1 | head -1); $COUNT files a row"
printf "| inputs | ours (median) | mutool merge (median) | ratio (median, range) | peak ours | peak mutool | groups ours / mutool |\n"
printf "|---|---|---|---|---|---|---|\n"
for kind in plain field plain-unlisted field-unlisted; do
  folder="$WORK/$kind"
  python3 "$ROOT/bench/make_layered.py" "$folder" "$COUNT" $([[ $kind == field* ]] && echo --field) \
    $([[ $kind == *unlisted ]] && echo --no-list)
  files=("$folder"/layered-*.pdf)
  ours=() theirs=() ratios=() peakOurs=0 peakTheirs=0
  # One warm-up of each, then the pairs.
  timed "$WORK/ours.pdf" "$BATCH" --merge "$WORK/ours.pdf" "${files[@]}" >/dev/null
  timed "$WORK/mutool.pdf" mutool merge -o "$WORK/mutool.pdf" "${files[@]}" >/dev/null
  for ((run = 0; run < REPEAT; ++run)); do
    read -r a pa <<<"$(timed "$WORK/ours.pdf" "$BATCH" --merge "$WORK/ours.pdf" "${files[@]}")"
    read -r b pb <<<"$(timed "$WORK/mutool.pdf" mutool merge -o "$WORK/mutool.pdf" "${files[@]}")"
    ours+=("$a") theirs+=("$b") ratios+=("$(awk "BEGIN{printf \"%.2f\", $a / $b}")")
    (( pa > peakOurs )) && peakOurs=$pa
    (( pb > peakTheirs )) && peakTheirs=$pb
  done
  median() { printf "%s\n" "$@" | sort -g | awk '{v[NR]=$1} END{print v[int((NR+1)/2)]}'; }
  range="$(printf "%s\n" "${ratios[@]}" | sort -g | sed -n '1p;$p' | paste -sd-)"
  printf "| %s | %s s | %s s | %s (%s) | %d KB | %d KB | %s / %s |\n" \
    "$([[ $kind == field* ]] && echo "with a field (general way)" || echo "without a field (written straight)")$([[ $kind == *unlisted ]] && echo ", no list of layers")" \
    "$(median "${ours[@]}")" "$(median "${theirs[@]}")" "$(median "${ratios[@]}")" "$range" \
    "$peakOurs" "$peakTheirs" "$(groups "$WORK/ours.pdf")" "$(groups "$WORK/mutool.pdf")"
done
