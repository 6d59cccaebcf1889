#!/usr/bin/env bash
# Texts made of characters that show nothing against as many letters, in
# every writer of lines: a contents page of one bookmark title
# (--command TocCmd), the Bad Bookmarks report of the same title on a
# broken bookmark, a word-wrapped text stamp (Helvetica 10 pt) and a merge
# of the text into a wide multi-line field of automatic size, flattened.
# Each text is COUNT characters (666,666 by default): the letter a, the
# Hangul fillers U+3164, U+115F and U+1160 in turn, or every kind of
# character that shows nothing in turn (bench/make_hidden_title.py). Best
# wall time and peak memory of REPEAT runs (3 by default) with
# orvindale-batch, and each kind's time over the letters' time.
# BEFORE=/path/to/orvindale-batch times an older runner too, REPEAT_BEFORE
# times (1 by default).
#
# usage: bench/run-hidden-text.sh [COUNT] [REPEAT]
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
COUNT="${1:-666666}"
REPEAT="${2:-3}"
BATCH="${BATCH:-$ROOT/build/bin/orvindale-batch}"
WORK="$(mktemp -d /tmp/orvindale-hidden-text-bench-XXXXXX)"
# KEEP=1 leaves the inputs and the last outputs in $WORK, to look at.
[[ "${KEEP:-0}" = 1 ]] && echo "work folder: $WORK" || trap 'rm -rf "$WORK"' EXIT
# The runner keeps its settings in the user's data folder: one of its own.
export XDG_DATA_HOME="$WORK/data" HOME="$WORK"
source "$ROOT/bench/measure.sh"
KINDS=(letters fillers mix)

for kind in "${KINDS[@]}"; do
  python3 "$ROOT/bench/make_hidden_title.py" "$WORK/$kind.pdf" "$COUNT" "$kind"
  python3 "$ROOT/bench/make_hidden_title.py" "$WORK/$kind-broken.pdf" "$COUNT" "$kind" broken
done
python3 - "$ROOT" "$WORK" "$COUNT" "${KINDS[@]}" <<'PY'
import csv, importlib.util, os, sys
root, work, count, kinds = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4:]
spec = importlib.util.spec_from_file_location("samples", os.path.join(root, "scripts", "make-samples.py"))
samples = importlib.util.module_from_spec(spec)
spec.loader.exec_module(samples)
patterns = {
    "letters": "a",
    "fillers": "\u3164\u115f\u1160",
    "mix": "\u200d\u200c\u2060\u200b\u00ad\ufe0f\u034f\ufeff\u3164\u115f\u1160\uffa0\u200e\u200f\u061c",
}
for kind in kinds:
    text = (patterns[kind] * (count // len(patterns[kind]) + 1))[:count]
    with open(os.path.join(work, kind + ".csv"), "w", encoding="utf-8", newline="") as f:
        csv.writer(f).writerows([["F"], [text]])
    # The cabinet writer stores kind 5 strings as Latin-1 bytes: the text's
    # UTF-8 bytes go through it unchanged.
    raw = text.encode("utf-8").decode("latin-1")
    stamp = samples.cabinet([
        ("kStampType", 1, 0), ("kStampNameE", 5, "Hidden"), ("kTextE", 5, raw), ("kWordWrapCH", 2, True),
        ("kStyleStandardC", 1, 4), ("kSizeE", 1, 10), ("kColorFontC", 1, 0), ("kUnitC", 1, 3),
        ("kHorizontalC", 1, 0), ("kHorizontalS", 3, 36.0), ("kVerticalC", 1, 1), ("kVerticalS", 3, 24.0),
        ("kOpacityS", 1, 100), ("kOverlay", 2, True)])
    with open(os.path.join(work, kind + ".nxp"), "wb") as f:
        f.write(b"\x89CAB" + (1).to_bytes(4, "big") + samples.cabinet([("kNumberOfStamps", 1, 1), ("kStamp0", 8, stamp)]))

w = samples.Writer()
catalog, pages, page, info = w.reserve(), w.reserve(), w.reserve(), w.reserve()
font = w.add("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>")
field = w.add("<< /Type /Annot /Subtype /Widget /F 4 /P %d 0 R /Rect [10 50 610 750] /FT /Tx /Ff 4096 /T (F) "
              "/DA (/Helv 0 Tf 0 g) >>" % page)
w.set(page, "<< /Type /Page /Parent %d 0 R /MediaBox [0 0 620 800] /Annots [%d 0 R] >>" % (pages, field))
w.set(pages, "<< /Type /Pages /Count 1 /Kids [%d 0 R] >>" % page)
w.set(catalog, "<< /Type /Catalog /Pages %d 0 R /AcroForm << /Fields [%d 0 R] /DA (/Helv 0 Tf 0 g) "
               "/DR << /Font << /Helv %d 0 R >> >> >> >>" % (pages, field, font))
w.set(info, "<< /Title (Hidden text) >>")
w.write(os.path.join(work, "form.pdf"), catalog, info)
samples.numbered(os.path.join(work, "page.pdf"), 1)
PY

contents() { "$1" --command TocCmd --save-as "$WORK/out/contents.pdf" "$WORK/$2.pdf"; }
report() {
  "$1" --command ReportBadBookmarksCmd --set "ReportFile:string=$WORK/out/report.pdf" "$WORK/$2-broken.pdf"
}
stamp() { "$1" --command StamperCmd --params "$WORK/$2.nxp" --output-dir "$WORK/out" "$WORK/page.pdf"; }
field() {
  "$1" --exec Tolvek::DataleafMenuItemIName --set "mDSourcePath:string=$WORK/$2.csv" --set mDQualifier:int=1 \
    --set "mDOutputPath:string=$WORK/out" --set mDSaveSeparate:bool=true --set mDCustomFilename:string=r \
    --set mDFlattenOutput:bool=true "$WORK/form.pdf"
}
export -f contents report stamp field
export WORK

# rows RUNNER LABEL: one row per writer and kind, each kind's best time over
# the letters' best time.
rows() {
  local runner=$1 label=$2 writer kind best peak letters
  for writer in contents report stamp field; do
    for kind in "${KINDS[@]}"; do
      read -r best peak <<<"$(best_and_peak bash -c "$writer '$runner' $kind")"
      [[ $kind = letters ]] && letters=$best
      printf "| %s | %s | %s | %.2f s | %d KB | %.1f |\n" "$label" "$writer" "$kind" "$best" "$peak" \
        "$(awk "BEGIN{print $best / ($letters > 0 ? $letters : 1)}")"
    done
  done
}

echo "machine: $(nproc) cores; $COUNT characters a text"
printf "| runner | writer | text | best wall time | peak memory | / letters |\n|---|---|---|---|---|---|\n"
rows "$BATCH" "this"
[[ -n "${BEFORE:-}" ]] || exit 0
REPEAT="${REPEAT_BEFORE:-1}" rows "$BEFORE" "before"
