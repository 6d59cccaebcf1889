#!/usr/bin/env bash
# Mail merge benchmark: a one-page form of 20 text fields filled from a CSV
# of RECORDS records (1,000 by default) by orvindale-batch --exec, into one
# file per record and into one combined document, next to `pdftk fill_form`
# run once per record (from one FDF file per record, written beforehand and
# not timed) in the same run. Best wall time and largest peak memory of
# REPEAT runs (3 by default; the pdftk loop runs once). Our merge is also
# timed at a quarter, half and twice the records, to see it grow linearly.
# Nothing is flattened, on either side.
#
# usage: bench/run-mail-merge.sh [RECORDS] [REPEAT]   (SKIP_PDFTK=1: our runs only)
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
RECORDS="${1:-1000}"
REPEAT="${2:-3}"
WORK="$(mktemp -d /tmp/orvindale-mail-merge-bench-XXXXXX)"
trap 'rm -rf "$WORK"' EXIT
# The runner keeps its settings in the user's data folder: one of its own.
export XDG_DATA_HOME="$WORK/data" HOME="$WORK"
source "$ROOT/bench/measure.sh"

make_input() { # RECORDS -> $WORK/form.pdf, $WORK/records-N.csv
  python3 "$ROOT/scripts/make-samples.py" --merge-bench "$WORK/form.pdf" "$WORK/records-$1.csv" "$1"
}
merge() { # RECORDS SEPARATE NAME
  "$ROOT/build/bin/orvindale-batch" --exec Tolvek::DataleafMenuItemIName \
    --set "mDSourcePath:string=$WORK/records-$1.csv" --set mDQualifier:int=0 \
    --set mDOutputPath:string=out --set "mDSaveSeparate:bool=$2" --set mDCustomFilename:string=r \
    --set mDFlattenOutput:bool=false --set mDReadOnly:bool=false --set mDPrintRangeRadio:bool=false \
    "$WORK/form.pdf"
}
export -f merge
export ROOT WORK

# The peer is a benchmark tool only: installed here, never by scripts/install-deps.
command -v pdftk >/dev/null || sudo apt-get install -y pdftk || apt-get install -y pdftk
make_input "$RECORDS"
echo "machine: $(nproc) cores, $(pdftk --version 2>/dev/null | head -1); form: 20 text fields, $(stat -c %s "$WORK/form.pdf") bytes"
printf "| run | records | best wall time | peak memory | outputs |\n|---|---|---|---|---|\n"
count_row "merge, a file per record" "$RECORDS" bash -c "merge $RECORDS true"
count_row "merge, one combined file" "$RECORDS" bash -c "merge $RECORDS false"
for n in $((RECORDS / 4)) $((RECORDS / 2)) $((RECORDS * 2)); do
  make_input "$n"
  count_row "merge, a file per record" "$n" bash -c "merge $n true"
  count_row "merge, one combined file" "$n" bash -c "merge $n false"
done

[ "${SKIP_PDFTK:-0}" = 1 ] && exit 0
# pdftk: one FDF per record, then one fill_form per record.
mkdir -p "$WORK/fdf"
python3 - "$WORK/records-$RECORDS.csv" "$WORK/fdf" <<'PY'
import csv, sys
rows = list(csv.reader(open(sys.argv[1], encoding="utf-8")))
header = rows[0]
for number, record in enumerate(rows[1:], start=1):
    fields = " ".join("<< /T (%s) /V (%s) >>" % (name, value) for name, value in zip(header, record))
    with open("%s/r_%d.fdf" % (sys.argv[2], number), "w") as out:
        out.write("%%FDF-1.2\n1 0 obj\n<< /FDF << /Fields [ %s ] >> >>\nendobj\ntrailer\n<< /Root 1 0 R >>\n%%%%EOF\n" % fields)
PY
REPEAT=1 count_row "pdftk fill_form, once per record" "$RECORDS" bash -c \
  'for f in fdf/*.fdf; do pdftk form.pdf fill_form "$f" output "out/$(basename "$f" .fdf).pdf"; done'
