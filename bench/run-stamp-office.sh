#!/usr/bin/env bash
# Office source benchmark: three one-page documents stamped in one
# orvindale-batch StamperCmd run with a PDF-page stamp whose source is an
# Office document (an RTF memo, converted by LibreOffice), against the same
# run on one document. The source is converted once for the batch, so the
# batch of three costs about what one document costs. Best wall time of
# REPEAT runs (3 by default) and the conversions the log names.
#
# usage: bench/run-stamp-office.sh [REPEAT]
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
REPEAT="${1:-3}"
BATCH="${BATCH:-$ROOT/build/bin/orvindale-batch}"
[[ -x "$BATCH" ]] || "$ROOT/scripts/build" >/dev/null
command -v soffice >/dev/null || { echo "LibreOffice (soffice) is not installed: scripts/install-deps installs it"; exit 1; }
WORK="$(mktemp -d /tmp/orvindale-stamp-office-XXXXXX)"
trap 'rm -rf "$WORK"' EXIT
export XDG_DATA_HOME="$WORK/data"
for name in a b c; do python3 "$ROOT/scripts/make-samples.py" --numbered "$WORK/$name.pdf" 1; done
printf '{\\rtf1\\ansi{\\fonttbl{\\f0 Helvetica;}}\\f0\\fs48 Converted memo\\par}' >"$WORK/memo.rtf"
python3 - "$ROOT" "$WORK" <<'PY'
import importlib.util, os, sys
root, work = sys.argv[1], sys.argv[2]
spec = importlib.util.spec_from_file_location("samples", os.path.join(root, "scripts", "make-samples.py"))
samples = importlib.util.module_from_spec(spec)
spec.loader.exec_module(samples)
stamp = [("kStampType", 1, 2), ("kStampNameE", 5, "Memo"), ("kSelectFileE", 6, os.path.join(work, "memo.rtf")),
         ("kSizeS", 1, 50), ("kUnitC", 1, 3), ("kOpacityS", 1, 100), ("kOverlay", 2, True)]
body = samples.cabinet([("kNumberOfStamps", 1, 1), ("kStamp0", 8, samples.cabinet(stamp))])
with open(os.path.join(work, "office.nxp"), "wb") as f:
    f.write(b"\x89CAB" + (1).to_bytes(4, "big") + body)
PY
echo "machine: $(nproc) cores, $(soffice --version | head -1)"
source "$ROOT/bench/measure.sh"
echo "| run | best wall time | peak memory |"
echo "|---|---|---|"
for set in "a.pdf" "a.pdf b.pdf c.pdf"; do
  read -r best peak <<<"$(best_and_peak "$BATCH" --command StamperCmd --params office.nxp --output-dir out $set)"
  printf '| StamperCmd, Office source, %s | %s s | %s KB |\n' "$(wc -w <<<"$set") document(s)" "$best" "$peak"
done
