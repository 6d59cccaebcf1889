#!/usr/bin/env bash
# Installs the build into a temporary DESTDIR and checks that the installed
# set works on its own: the programs take the host library and the plug-in
# from under the prefix (nothing points into the build folder, and no
# plug-in folder is given), a split runs from there, and the desktop entry,
# AppStream file and manual pages are valid.
#   install_test.sh BUILD_FOLDER SOURCE_FOLDER
set -euo pipefail
BUILD="$1"
SOURCE="$2"
SCRATCH="$(mktemp -d)"
trap 'rm -rf "$SCRATCH"' EXIT
source "$SOURCE/tests/Install/common.sh"

DESTDIR="$SCRATCH/root" cmake --install "$BUILD" --prefix /usr >"$SCRATCH/install.log" 2>&1 ||
  fail "cmake --install failed: $(cat "$SCRATCH/install.log")"
ROOT="$SCRATCH/root/usr"

GUIDE="share/orvindale/AppData/Tolvek/PDF Orvindale/TolvekPDFOrvindaleUserGuide.pdf"
for file in bin/orvindale-batch bin/orvindale-workbench lib/orvindale/libOrvindaleHost.so \
    lib/orvindale/libOrvindaleHostPageReader.so lib/orvindale/libOrvindaleWebRequests.so \
    lib/orvindale/plugins/OrvindalePlugin.so "$GUIDE" share/man/man1/orvindale-batch.1.gz \
    share/man/man1/orvindale-workbench.1.gz share/doc/orvindale/README.md \
    share/doc/orvindale/orvindale-user-guide.pdf; do
  [ -f "$ROOT/$file" ] || fail "not installed: $file"
done

# The programs find the host library beside the plug-ins, under the prefix.
for program in orvindale-batch orvindale-workbench; do
  runpath="$(readelf -d "$ROOT/bin/$program" | sed -n 's/.*(RUNPATH).*\[\(.*\)\]/\1/p')"
  [ "$runpath" = '$ORIGIN/../lib/orvindale' ] || fail "$program searches its libraries in '$runpath'"
  libraries="$(clean_run ldd "$ROOT/bin/$program")"
  grep -q "not found" <<<"$libraries" && fail "$program misses libraries: $libraries"
  grep -q "libOrvindaleHost.so => $ROOT/bin/../lib/orvindale/libOrvindaleHost.so" <<<"$libraries" ||
    fail "$program does not take the installed host library: $libraries"
done

# The page reader, opened from beside the host library, finds its own.
libraries="$(clean_run ldd "$ROOT/lib/orvindale/libOrvindaleHostPageReader.so")"
grep -q "not found" <<<"$libraries" && fail "the page reader misses libraries: $libraries"

check_batch_splits "$ROOT/bin/orvindale-batch" "$SCRATCH/work"

# A command that reads the pages' text opens the installed page reader.
cp "$SOURCE/samples/letter-1.pdf" "$SCRATCH/work/links.pdf"
result="$(clean_run "$ROOT/bin/orvindale-batch" --command ZEMO_CreatePageLinksCmd "$SCRATCH/work/links.pdf" 2>&1 </dev/null)" ||
  fail "page links on the installed set failed: $result"
grep -q "links.pdf: done" <<<"$result" || fail "page links on the installed set did not report done: $result"

# The desktop entry starts an installed program with its installed icon;
# with the AppStream file they pass the validators.
DESKTOP="$ROOT/share/applications/org.orvindale.Workbench.desktop"
problems="$(desktop-file-validate "$DESKTOP" 2>&1)" || fail "desktop-file-validate: $problems"
[ -z "$problems" ] || fail "desktop-file-validate: $problems"
program="$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$DESKTOP")"
[ -x "$ROOT/bin/$program" ] || fail "the desktop entry starts '$program', which is not installed"
icon="$(sed -n 's/^Icon=//p' "$DESKTOP")"
[ -f "$ROOT/share/icons/hicolor/scalable/apps/$icon.svg" ] || fail "the desktop entry's icon '$icon' is not installed"
problems="$(appstreamcli validate-tree --no-net --no-color "$SCRATCH/root" 2>&1)" ||
  fail "appstreamcli validate-tree: $problems"

# The desktop entry's command, run as a file manager runs it on a PDF, opens
# that PDF (the workbench then lists it in its recent files) and puts the
# guide in the user's data folder, where Help opens it.
mkdir -p "$SCRATCH/work"
cp "$SOURCE/samples/letter-1.pdf" "$SCRATCH/work/a letter.pdf"
read -ra words <<<"$(sed -n 's/^Exec=//p' "$DESKTOP")"
arguments=()
for word in "${words[@]}"; do
  if [ "$word" = "%F" ]; then arguments+=("$SCRATCH/work/a letter.pdf"); else arguments+=("$word"); fi
done
mkdir -p "$SCRATCH/home"
# The window needs a screen somebody could see: an X server of the test's
# own, which writes its display number once it takes connections.
Xvfb -displayfd 3 -nolisten tcp -screen 0 1280x1024x24 3>"$SCRATCH/display" >/dev/null 2>&1 &
XSERVER=$!
trap 'kill $XSERVER 2>/dev/null || true; rm -rf "$SCRATCH"' EXIT
deadline=$((SECONDS + 60))
until grep -q '^[0-9]' "$SCRATCH/display" 2>/dev/null; do
  kill -0 $XSERVER 2>/dev/null || fail "Xvfb did not start"
  [ $SECONDS -lt $deadline ] || fail "Xvfb did not take connections"
  sleep 0.2
done
env -i HOME="$SCRATCH/home" PATH="$ROOT/bin:/usr/bin:/bin" LANG=C.UTF-8 DISPLAY=":$(head -n 1 "$SCRATCH/display")" \
  QT_QPA_PLATFORM=xcb "${arguments[@]}" >"$SCRATCH/workbench.log" 2>&1 &
WORKBENCH=$!
trap 'kill $WORKBENCH $XSERVER 2>/dev/null || true; rm -rf "$SCRATCH"' EXIT
RECENT="$SCRATCH/home/.config/Orvindale/workbench.ini"
USER_FILES="$SCRATCH/home/.local/share/Tolvek/PDF Orvindale"
USER_GUIDE="$USER_FILES/TolvekPDFOrvindaleUserGuide.pdf"
LEGAL_TEXTS=(tolvek_pdf_orvindale_license_agreement.txt tolvek_pdf_orvindale_legal_notices.txt)
deadline=$((SECONDS + 120))
until grep -qF "$SCRATCH/work/a letter.pdf" "$RECENT" 2>/dev/null && [ -f "$USER_GUIDE" ] &&
    [ -f "$USER_FILES/${LEGAL_TEXTS[0]}" ] && [ -f "$USER_FILES/${LEGAL_TEXTS[1]}" ]; do
  kill -0 $WORKBENCH 2>/dev/null || fail "the workbench ended: $(cat "$SCRATCH/workbench.log")"
  [ $SECONDS -lt $deadline ] || fail "the workbench did not open the PDF: $(cat "$SCRATCH/workbench.log")"
  sleep 0.2
done
kill $WORKBENCH
wait $WORKBENCH 2>/dev/null || true
kill $XSERVER
wait $XSERVER 2>/dev/null || true

# The manual pages format without warnings and name every option --help names.
for program in orvindale-batch orvindale-workbench; do
  page="$ROOT/share/man/man1/$program.1.gz"
  warnings="$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null)"
  [ -z "$warnings" ] || fail "the manual page of $program: $warnings"
  text="$(LC_ALL=C.UTF-8 MANWIDTH=200 man -E UTF-8 -l "$page" 2>/dev/null)"
  for option in $(clean_run "$ROOT/bin/$program" --help 2>/dev/null | grep -o -- '--[a-z][a-z-]*' | sort -u); do
    grep -q -- "$option" <<<"$text" || fail "the manual page of $program lacks $option"
  done
done

# The legal texts that Help > About shows are the repository's, read from
# where the About box looks in an installed copy (the user's data folder).
for text in "${LEGAL_TEXTS[@]}"; do
  cmp -s "$USER_FILES/$text" "$SOURCE/plugin/Preferences/legal/$text" ||
    fail "the About box's $text in the user's data folder is not the shipped one"
done

# --help and --version are answered without a display (over ssh).
for program in orvindale-batch orvindale-workbench; do
  for option in --help --version; do
    env -u DISPLAY -u QT_QPA_PLATFORM -u WAYLAND_DISPLAY HOME="$SCRATCH/home" "$ROOT/bin/$program" "$option" \
      >"$SCRATCH/answer.txt" 2>&1 </dev/null || fail "$program $option without a display: $(cat "$SCRATCH/answer.txt")"
    [ -s "$SCRATCH/answer.txt" ] || fail "$program $option without a display printed nothing"
  done
done

# The guide the workbench puts in place for Help is the one the build printed.
cmp -s "$ROOT/$GUIDE" "$BUILD/plugins/AppData/Tolvek/PDF Orvindale/TolvekPDFOrvindaleUserGuide.pdf" ||
  fail "the installed guide differs from the build's"
echo "install checks passed"
