#!/usr/bin/env bash
# Mail merge into one flattened document (the merge's default) at several
# record counts: the 20-field form of --merge-bench filled by orvindale-batch
# --exec, next to the same merge into one fillable (unflattened) document,
# into one flattened file per record and to
# the peer `qpdf --empty --pages <those files> -- all.pdf` joining them into
# one document (what one combined document costs a person who makes the
# files first). Best wall time and largest peak memory of REPEAT runs, and
# the time per record, which stays flat when the merge grows linearly.
#
# usage: bench/run-mail-merge-combined.sh [REPEAT] [RECORDS...]
#        (REPEAT 3, RECORDS 1000 4000 16000 by default)
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
REPEAT="${1:-3}"
[ $# -gt 0 ] && shift
COUNTS=("$@")
[ ${#COUNTS[@]} -eq 0 ] && COUNTS=(1000 4000 16000)
WORK="$(mktemp -d /tmp/orvindale-mail-merge-combined-XXXXXX)"
trap 'rm -rf "$WORK"' EXIT
# The runner keeps its settings in the user's data folder: one of its own.
export XDG_DATA_HOME="$WORK/data" HOME="$WORK"
source "$ROOT/bench/measure.sh"

merge() { # RECORDS SEPARATE [FLATTEN]
  "$ROOT/build/bin/orvindale-batch" --exec Tolvek::DataleafMenuItemIName \
    --set "mDSourcePath:string=$WORK/records-$1.csv" --set mDQualifier:int=0 \
    --set mDOutputPath:string=out --set "mDSaveSeparate:bool=$2" --set mDCustomFilename:string=r \
    --set "mDFlattenOutput:bool=${3:-true}" --set mDReadOnly:bool=false --set mDPrintRangeRadio:bool=false \
    "$WORK/form.pdf"
}
join_parts() { # the separate files, in record order, into one document
  cd "$WORK/parts" && qpdf --empty --pages $(ls | sort -t_ -k2 -n) -- "$WORK/out/all.pdf"
}
export -f merge join_parts
export ROOT WORK

row() { # LABEL RECORDS COMMAND...
  local label=$1 records=$2 best peak
  shift 2
  read -r best peak <<<"$(best_and_peak "$@")"
  printf "| %s | %s | %.2f s | %d KB | %.3f ms |\n" "$label" "$records" "$best" "$peak" \
    "$(awk "BEGIN{print 1000 * $best / $records}")"
}

echo "machine: $(nproc) cores, load $(cut -d' ' -f1 /proc/loadavg); $(qpdf --version | head -1)"
printf "| run | records | best wall time | peak memory | per record |\n|---|---|---|---|---|\n"
for n in "${COUNTS[@]}"; do
  python3 "$ROOT/scripts/make-samples.py" --merge-bench "$WORK/form.pdf" "$WORK/records-$n.csv" "$n"
  row "merge, one combined flattened file" "$n" bash -c "merge $n false"
  row "merge, one combined fillable file" "$n" bash -c "merge $n false false"
  row "merge, a flattened file per record" "$n" bash -c "merge $n true"
  rm -rf "$WORK/parts" && mv "$WORK/out" "$WORK/parts"
  row "qpdf joining the files per record (peer)" "$n" bash -c join_parts
  rm -f "$WORK/records-$n.csv"
done
