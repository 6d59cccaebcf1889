#!/usr/bin/env bash
# Stamp benchmark: a generated document of PAGES pages (5,000 by default)
# stamped by orvindale-batch's StamperCmd on every page with a text stamp
# "$PageNo[1] of $TotalPages" and with a one-page PDF stamp, next to
# `qpdf --overlay` and `qpdf --underlay` of the same one-page PDF (and
# `pdftk stamp` when pdftk is installed) on the same file in the same run;
# then a text stamp on the even pages only. Best wall time and largest peak
# memory of REPEAT runs (3 by default), and each output's size against the
# input's.
#
# usage: bench/run-stamps.sh [PAGES] [REPEAT]
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
PAGES="${1:-5000}"
REPEAT="${2:-3}"
BATCH="${BATCH:-$ROOT/build/bin/orvindale-batch}"
[[ -x "$BATCH" ]] || "$ROOT/scripts/build" >/dev/null
WORK="$(mktemp -d /tmp/orvindale-stamp-bench-XXXXXX)"
trap 'rm -rf "$WORK"' EXIT
export XDG_DATA_HOME="$WORK/data"
python3 "$ROOT/scripts/make-samples.py" --numbered "$WORK/in.pdf" "$PAGES"
python3 "$ROOT/scripts/make-samples.py" --numbered "$WORK/stamp.pdf" 1
python3 - "$ROOT" "$WORK" <<'PY'
import importlib.util, os, sys
root, work = sys.argv[1], sys.argv[2]
spec = importlib.util.spec_from_file_location("samples", os.path.join(root, "scripts", "make-samples.py"))
samples = importlib.util.module_from_spec(spec)
spec.loader.exec_module(samples)
place = [("kUnitC", 1, 3), ("kHorizontalC", 1, 1), ("kHorizontalS", 3, 36.0), ("kVerticalC", 1, 1),
         ("kVerticalS", 3, 24.0), ("kOpacityS", 1, 100), ("kOverlay", 2, True)]
text = [("kStampType", 1, 0), ("kStampNameE", 5, "Pages"), ("kTextE", 5, "$PageNo[1] of $TotalPages"),
        ("kStyleStandardC", 1, 4), ("kSizeE", 1, 10), ("kColorFontC", 1, 0)] + place
pdf = [("kStampType", 1, 2), ("kStampNameE", 5, "Stamp"), ("kSelectFileE", 6, os.path.join(work, "stamp.pdf")),
       ("kSizeS", 1, 100)] + place
even = text + [("kPages", 1, 0), ("kStampOnC", 1, 1)]
for name, stamp in (("text", text), ("pdf", pdf), ("even", even)):
    body = samples.cabinet([("kNumberOfStamps", 1, 1), ("kStamp0", 8, samples.cabinet(stamp))])
    with open(os.path.join(work, name + ".nxp"), "wb") as f:
        f.write(b"\x89CAB" + (1).to_bytes(4, "big") + body)
PY
IN_SIZE=$(stat -c %s "$WORK/in.pdf")
STAMP_SIZE=$(stat -c %s "$WORK/stamp.pdf")
echo "machine: $(nproc) cores, $(qpdf --version | head -1); input: $PAGES pages, $IN_SIZE bytes; stamp: $STAMP_SIZE bytes"

source "$ROOT/bench/measure.sh"
row() {
  local label="$1" output="$2"
  shift 2
  local best peak size
  read -r best peak <<<"$(best_and_peak "$@")"
  size=$(stat -c %s "$WORK/out/$output")
  printf '| %s | %s s | %s KB | %s | %+d (%s per page) |\n' "$label" "$best" "$peak" "$size" \
    $((size - IN_SIZE)) "$(awk "BEGIN{printf \"%.0f\", ($size - $IN_SIZE) / $PAGES}")"
}

echo "| run | best wall time | peak memory | output bytes | growth (bytes per page) |"
echo "|---|---|---|---|---|"
row "StamperCmd text \"\$PageNo[1] of \$TotalPages\"" in.pdf "$BATCH" --command StamperCmd --params text.nxp --output-dir out in.pdf
row "StamperCmd PDF page" in.pdf "$BATCH" --command StamperCmd --params pdf.nxp --output-dir out in.pdf
row "qpdf --overlay" o.pdf qpdf in.pdf --overlay stamp.pdf --repeat=1 -- out/o.pdf
row "qpdf --underlay" u.pdf qpdf in.pdf --underlay stamp.pdf --repeat=1 -- out/u.pdf
if command -v pdftk >/dev/null; then
  row "pdftk stamp" k.pdf pdftk in.pdf stamp stamp.pdf output out/k.pdf
else
  echo "| pdftk stamp | (pdftk is not installed: apt-get install pdftk) | | | |"
fi
row "StamperCmd text, even pages" in.pdf "$BATCH" --command StamperCmd --params even.nxp --output-dir out in.pdf
