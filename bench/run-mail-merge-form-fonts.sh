#!/usr/bin/env bash
# Mail merge into one document of a form whose fonts are embedded: each
# record's copy of the form reaches the same font programs, which the file
# should hold once. Merges RECORDS records of one-line Latin values into
# FORM (the repro form with four embedded font programs by default),
# fillable and flattened, with orvindale-batch --exec, and prints per run the
# file's size, the size a record adds (beyond a merge of one record, per
# further record), the font programs the file holds, wall time and peak
# memory (one run each, /usr/bin/time). BATCH=path/to/orvindale-batch runs
# another build's runner. VALUES=cyrillic puts two Cyrillic letters, other
# ones from record to record, before each value, so that the drawer adds a
# fallback font whose glyphs grow with the records.
#
# usage: bench/run-mail-merge-form-fonts.sh [FORM] [RECORDS...]
#        (FORM /work/shared/repro/form_embedded_fonts.pdf, RECORDS 10 20 1000)
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
FORM="${1:-/work/shared/repro/form_embedded_fonts.pdf}"
[ $# -gt 0 ] && shift
COUNTS=("$@")
[ ${#COUNTS[@]} -eq 0 ] && COUNTS=(10 20 1000)
WORK="$(mktemp -d /tmp/orvindale-mail-merge-form-fonts-XXXXXX)"
trap 'rm -rf "$WORK"' EXIT
export XDG_DATA_HOME="$WORK/data" HOME="$WORK"

# The font programs a file holds: the streams its font descriptors name.
font_programs() {
  qpdf --json=2 --json-key=qpdf "$1" | python3 -c '
import json, sys
objects = json.load(sys.stdin)["qpdf"][1]
programs = set()
for value in objects.values():
    entries = value.get("value") if "value" in value else None
    if isinstance(entries, dict) and entries.get("/Type") == "/FontDescriptor":
        for key in ("/FontFile", "/FontFile2", "/FontFile3"):
            if key in entries:
                programs.add(entries[key])
print(len(programs))'
}

records() { # N: a CSV of N records, each text field a value of its own
  python3 - "$FORM" "$1" "$WORK/records-$1.csv" "${VALUES:-}" <<'PY'
import sys, subprocess, json
form, n, out, values = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4]
fields = json.loads(subprocess.run(["qpdf", "--json=2", "--json-key=acroform", form], capture_output=True, text=True).stdout)
names = list(dict.fromkeys(f["fullname"] for f in fields["acroform"]["fields"] if f["fieldtype"] == "/Tx"))
with open(out, "w") as f:
    f.write(",".join(names) + "\n")
    for i in range(1, n + 1):
        mark = chr(0x410 + i % 64) + chr(0x410 + (i * 7 + 3) % 64) + " " if values == "cyrillic" else ""
        f.write(",".join(f"{mark}{name} value {i}" for name in names) + "\n")
PY
}
merge() { # N FLATTEN: prints "bytes seconds peak-KB path"
  rm -rf "$WORK/out" && mkdir -p "$WORK/out"
  local line seconds kilobytes out
  line=$(/usr/bin/time -f "%e %M" "${BATCH:-$ROOT/build/bin/orvindale-batch}" --exec Tolvek::DataleafMenuItemIName \
    --set "mDSourcePath:string=$WORK/records-$1.csv" --set mDQualifier:int=0 \
    --set "mDOutputPath:string=$WORK/out" --set mDSaveSeparate:bool=false --set mDCustomFilename:string=r \
    --set "mDFlattenOutput:bool=$2" --set mDReadOnly:bool=false --set mDPrintRangeRadio:bool=false \
    "$FORM" 2>&1 >/dev/null | tail -1)
  read -r seconds kilobytes <<<"$line"
  out="$(ls "$WORK"/out/*.pdf)"
  echo "$(stat -c %s "$out") $seconds $kilobytes $out"
}

echo "machine: $(nproc) cores, load $(cut -d' ' -f1 /proc/loadavg); form $(basename "$FORM") $(stat -c %s "$FORM") bytes, $(font_programs "$FORM") font programs"
printf "| run | records | file | a record adds | font programs | wall time | peak memory |\n|---|---|---|---|---|---|---|\n"
records 1
for flatten in false true; do
  label=$([ "$flatten" = true ] && echo flattened || echo fillable)
  read -r one _ _ _ <<<"$(merge 1 "$flatten")"
  for n in "${COUNTS[@]}"; do
    [ -f "$WORK/records-$n.csv" ] || records "$n"
    read -r size seconds kilobytes out <<<"$(merge "$n" "$flatten")"
    printf "| %s | %s | %.2f MB | %.1f KB | %s | %.2f s | %d KB |\n" "$label" "$n" \
      "$(awk "BEGIN{print $size / 1000000}")" "$(awk "BEGIN{print ($size - $one) / ($n - 1) / 1000}")" \
      "$(font_programs "$out")" "$seconds" "$kilobytes"
    [ -n "${KEEP:-}" ] && cp "$out" "$KEEP/$label-$n.pdf"
  done
done
