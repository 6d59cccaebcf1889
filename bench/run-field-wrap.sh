#!/usr/bin/env bash
# Multi-line form fields of automatic size against the text stamp's wrap:
# one record of CHARACTERS Thai characters (330,000 by default, about 1 MB,
# no blanks: one stretch for the dictionary) merged with orvindale-batch
# --exec Tolvek::DataleafMenuItemIName into field F of a one-page form and
# flattened, once into a field too narrow for it at 4 pt (10 x 14,000 pt: a
# few characters a line, the value cut at the field's foot) and once into a
# wide one (600 x 14,000 pt) that it fits at a size the fit searches for;
# next to them the same text as a word-wrapped text stamp (Helvetica 10 pt)
# on one page by orvindale-batch --command StamperCmd. Best wall time and
# peak memory of REPEAT runs (3 by default). BEFORE=/path/to/orvindale-batch
# also times an older runner next to this one on BEFORE_CHARACTERS (40,000
# by default: the older wrap grows with the square of the length), its
# runs BEFORE_REPEAT times (1 by default).
#
# usage: bench/run-field-wrap.sh [CHARACTERS] [REPEAT]
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
CHARACTERS="${1:-330000}"
REPEAT="${2:-3}"
BATCH="${BATCH:-$ROOT/build/bin/orvindale-batch}"
WORK="$(mktemp -d /tmp/orvindale-field-wrap-bench-XXXXXX)"
# KEEP=1 leaves the inputs and the last outputs in $WORK, to look at.
[[ "${KEEP:-0}" = 1 ]] && echo "work folder: $WORK" || trap 'rm -rf "$WORK"' EXIT
# The runner keeps its settings in the user's data folder: one of its own.
export XDG_DATA_HOME="$WORK/data" HOME="$WORK"
source "$ROOT/bench/measure.sh"

make_inputs() { # CHARACTERS -> $WORK/thai-N.csv, $WORK/thai-N.nxp; and the forms
  python3 - "$ROOT" "$WORK" "$1" <<'PY'
import csv, importlib.util, os, sys
root, work, count = sys.argv[1], sys.argv[2], int(sys.argv[3])
spec = importlib.util.spec_from_file_location("samples", os.path.join(root, "scripts", "make-samples.py"))
samples = importlib.util.module_from_spec(spec)
spec.loader.exec_module(samples)
sentence = "ภาษาไทยเป็นภาษาที่ไม่มีช่องว่างระหว่างคำ"
text = (sentence * (count // len(sentence) + 1))[:count]
with open(os.path.join(work, "thai-%d.csv" % count), "w", encoding="utf-8", newline="") as f:
    csv.writer(f).writerows([["F"], [text]])
# The cabinet writer stores kind 5 strings as Latin-1 bytes: the text's
# UTF-8 bytes go through it unchanged.
raw = text.encode("utf-8").decode("latin-1")
stamp = samples.cabinet([
    ("kStampType", 1, 0), ("kStampNameE", 5, "Thai"), ("kTextE", 5, raw), ("kWordWrapCH", 2, True),
    ("kStyleStandardC", 1, 4), ("kSizeE", 1, 10), ("kColorFontC", 1, 0), ("kUnitC", 1, 3),
    ("kHorizontalC", 1, 0), ("kHorizontalS", 3, 36.0), ("kVerticalC", 1, 1), ("kVerticalS", 3, 24.0),
    ("kOpacityS", 1, 100), ("kOverlay", 2, True)])
with open(os.path.join(work, "thai-%d.nxp" % count), "wb") as f:
    f.write(b"\x89CAB" + (1).to_bytes(4, "big") + samples.cabinet([("kNumberOfStamps", 1, 1), ("kStamp0", 8, stamp)]))

def form(path, width):
    w = samples.Writer()
    catalog, pages, page, info = w.reserve(), w.reserve(), w.reserve(), w.reserve()
    font = w.add("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>")
    field = w.add("<< /Type /Annot /Subtype /Widget /F 4 /P %d 0 R /Rect [10 50 %d 14050] /FT /Tx /Ff 4096 /T (F) "
                  "/DA (/Helv 0 Tf 0 g) >>" % (page, 10 + width))
    w.set(page, "<< /Type /Page /Parent %d 0 R /MediaBox [0 0 620 14100] /Annots [%d 0 R] >>" % (pages, field))
    w.set(pages, "<< /Type /Pages /Count 1 /Kids [%d 0 R] >>" % page)
    w.set(catalog, "<< /Type /Catalog /Pages %d 0 R /AcroForm << /Fields [%d 0 R] /DA (/Helv 0 Tf 0 g) "
                   "/DR << /Font << /Helv %d 0 R >> >> >> >>" % (pages, field, font))
    w.set(info, "<< /Title (Field wrap) >>")
    w.write(path, catalog, info)

form(os.path.join(work, "narrow.pdf"), 10)
form(os.path.join(work, "wide.pdf"), 600)
samples.numbered(os.path.join(work, "page.pdf"), 1)
PY
}
merge() { # RUNNER CHARACTERS FORM
  "$1" --exec Tolvek::DataleafMenuItemIName --set "mDSourcePath:string=$WORK/thai-$2.csv" --set mDQualifier:int=1 \
    --set "mDOutputPath:string=$WORK/out" --set mDSaveSeparate:bool=true --set mDCustomFilename:string=r \
    --set mDFlattenOutput:bool=true "$WORK/$3.pdf"
}
stamp() { # RUNNER CHARACTERS
  "$1" --command StamperCmd --params "$WORK/thai-$2.nxp" --output-dir "$WORK/out" "$WORK/page.pdf"
}
export -f merge stamp
export WORK

row() { # LABEL CHARACTERS COMMAND...
  local label=$1 count=$2 best peak
  shift 2
  read -r best peak <<<"$(best_and_peak "$@")"
  printf "| %s | %s | %.2f s | %d KB |\n" "$label" "$count" "$best" "$peak"
}

make_inputs "$CHARACTERS"
echo "machine: $(nproc) cores; $CHARACTERS Thai characters, $(stat -c %s "$WORK/thai-$CHARACTERS.csv") bytes of data"
printf "| run | characters | best wall time | peak memory |\n|---|---|---|---|\n"
row "merge into the narrow field, flattened" "$CHARACTERS" bash -c "merge '$BATCH' $CHARACTERS narrow"
row "merge into the wide field, flattened" "$CHARACTERS" bash -c "merge '$BATCH' $CHARACTERS wide"
row "text stamp, word wrap (peer)" "$CHARACTERS" bash -c "stamp '$BATCH' $CHARACTERS"
[[ -n "${BEFORE:-}" ]] || exit 0
SMALL="${BEFORE_CHARACTERS:-40000}"
make_inputs "$SMALL"
row "merge into the narrow field, flattened" "$SMALL" bash -c "merge '$BATCH' $SMALL narrow"
row "merge into the wide field, flattened" "$SMALL" bash -c "merge '$BATCH' $SMALL wide"
row "text stamp, word wrap (peer)" "$SMALL" bash -c "stamp '$BATCH' $SMALL"
REPEAT="${BEFORE_REPEAT:-1}" row "older runner: merge into the narrow field" "$SMALL" bash -c "merge '$BEFORE' $SMALL narrow"
REPEAT="${BEFORE_REPEAT:-1}" row "older runner: merge into the wide field" "$SMALL" bash -c "merge '$BEFORE' $SMALL wide"
