#!/usr/bin/env bash
# Builds the project and runs the document benchmark of the host layer
# (open/walk/save of a large file, insertion of many single-page files),
# each next to the qpdf command line doing the same. Extra arguments go to
# the program: --pages N --files N --repeat N --work FOLDER.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
"$ROOT/scripts/build" >/dev/null
echo "machine: $(nproc) cores, $(qpdf --version | head -1)"
"$ROOT/build/bench/h2_documents" "$@"
