#!/usr/bin/env bash
# Mail merge of a few records out of a large data file: a CSV of RECORDS
# records (1,000,000 by default) of 20 columns, merged by orvindale-batch
# --exec for the records 1-3 (and for the last three) into one file per
# record. Next to it in the same run, the peer: Python's csv module reading
# the same file into its records and picking the same three (what a reader
# that holds the file's records pays before it fills a form), then, where
# pdftk is installed, `pdftk fill_form` once per record. Best wall time and
# largest peak memory of REPEAT runs (3 by default).
#
# BEFORE=/path/to/orvindale-batch also times another build of the runner
# (an older one, to see what changed) on the same file.
#
# usage: bench/run-mail-merge-range.sh [RECORDS] [REPEAT]
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
RECORDS="${1:-1000000}"
REPEAT="${2:-3}"
WORK="$(mktemp -d /tmp/orvindale-mail-merge-range-XXXXXX)"
trap 'rm -rf "$WORK"' EXIT
export XDG_DATA_HOME="$WORK/data" HOME="$WORK"
source "$ROOT/bench/measure.sh"

python3 "$ROOT/scripts/make-samples.py" --merge-bench "$WORK/form.pdf" "$WORK/records.csv" "$RECORDS"
merge() { # RANGE [RUNNER]
  "${2:-$ROOT/build/bin/orvindale-batch}" --exec Tolvek::DataleafMenuItemIName \
    --set "mDSourcePath:string=$WORK/records.csv" --set mDQualifier:int=0 \
    --set mDOutputPath:string=out --set mDSaveSeparate:bool=true --set mDCustomFilename:string=r \
    --set mDFlattenOutput:bool=false --set mDReadOnly:bool=false \
    --set mDPrintRangeRadio:bool=true --set "mDPrintRangeText:string=$1" "$WORK/form.pdf"
}
export -f merge
export ROOT WORK
echo "machine: $(nproc) cores; data: $RECORDS records, $(stat -c %s "$WORK/records.csv") bytes"
printf "| run | records used | best wall time | peak memory | outputs |\n|---|---|---|---|---|\n"
count_row "merge, records 1-3" "3" bash -c "merge 1-3"
count_row "merge, the last 3 records" "3" bash -c "merge $((RECORDS - 2))-"
[ -n "${BEFORE:-}" ] && count_row "merge by $BEFORE, records 1-3" "3" bash -c "merge 1-3 $BEFORE"

cat >"$WORK/peer.py" <<'PY'
import csv, shutil, subprocess, sys
rows = list(csv.reader(open(sys.argv[1], encoding="utf-8")))
header = rows[0]
for number in (1, 2, 3):
    fields = " ".join("<< /T (%s) /V (%s) >>" % (name, value) for name, value in zip(header, rows[number]))
    with open("r_%d.fdf" % number, "w") as out:
        out.write("%%FDF-1.2\n1 0 obj\n<< /FDF << /Fields [ %s ] >> >>\nendobj\ntrailer\n<< /Root 1 0 R >>\n%%%%EOF\n" % fields)
    if shutil.which("pdftk"):
        subprocess.run(["pdftk", "form.pdf", "fill_form", "r_%d.fdf" % number, "output", "out/r_%d.pdf" % number], check=True)
PY
count_row "python csv reading$(command -v pdftk >/dev/null && echo ' + pdftk fill_form'), records 1-3" "3" python3 peer.py records.csv
