#!/usr/bin/env bash
# Builds the Debian package with cpack and checks it: its dependencies come
# from dpkg-shlibdeps (qpdf, poppler, Qt 6) plus the fonts and Qt's display
# plug-ins the workbench loads, lintian finds no
# error, and the programs it holds, unpacked into a folder of their own,
# split a document.
#   package_test.sh BUILD_FOLDER SOURCE_FOLDER
set -euo pipefail
BUILD="$1"
SOURCE="$2"
SCRATCH="$(mktemp -d)"
trap 'rm -rf "$SCRATCH"' EXIT
source "$SOURCE/tests/Install/common.sh"

(cd "$SCRATCH" && cpack -G DEB --config "$BUILD/CPackConfig.cmake" -B "$SCRATCH/package") >"$SCRATCH/cpack.log" 2>&1 ||
  fail "cpack failed: $(cat "$SCRATCH/cpack.log")"
packages=("$SCRATCH"/package/orvindale_*.deb)
[ ${#packages[@]} -eq 1 ] && [ -f "${packages[0]}" ] || fail "cpack made no single package: $(ls "$SCRATCH/package")"
DEB="${packages[0]}"

depends="$(dpkg-deb -f "$DEB" Depends)"
for package in libqpdf libpoppler-qt6 libpoppler1 libqt6widgets6 libqt6gui6 libqt6core6 libfontconfig1 fonts-urw-base35 qt6-qpa-plugins qt6-image-formats-plugins; do
  grep -q "$package" <<<"$depends" || fail "the package does not depend on $package: $depends"
done
[ "$(dpkg-deb -f "$DEB" Maintainer)" = "Orvindale developers <orvindale@example.org>" ] ||
  fail "maintainer: $(dpkg-deb -f "$DEB" Maintainer)"

report="$(lintian --fail-on error --tag-display-limit 0 "$DEB" 2>&1)" || fail "lintian: $report"
echo "$report"

dpkg-deb -x "$DEB" "$SCRATCH/unpacked"
check_batch_splits "$SCRATCH/unpacked/usr/bin/orvindale-batch" "$SCRATCH/work"
echo "package checks passed"
