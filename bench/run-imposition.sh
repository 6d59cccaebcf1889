#!/usr/bin/env bash
# Imposition benchmark: a 2-up booklet and a 4 x 4 n-up of generated
# documents (500, 1,000 and 2,000 pages by default) by the imposition engine
# and by orvindale-batch, next to pdfjam on the same files in the same run.
# pdfjam comes from texlive-extra-utils, which this script installs when it
# is missing (the tests never need it).
#
# usage: bench/run-imposition.sh [PAGES...]
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
if ! command -v pdfjam >/dev/null; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get install -y --no-install-recommends texlive-extra-utils texlive-latex-recommended texlive-latex-base
fi
"$ROOT/scripts/build" >/dev/null
cmake --build "$ROOT/build" --target bench_imposition >/dev/null
echo "machine: $(nproc) cores; $(pdfjam --version 2>&1 | head -1)"
"$ROOT/build/bench/bench_imposition" "$@"
