# Shared by the install and package checks: sourced with SOURCE (the
# project's folder) and SCRATCH (a temporary folder) set.

fail() { echo "FAIL: $*" >&2; exit 1; }

# Runs a command with a clean environment: no plug-in folder, library path or
# data folders of the caller's, a home folder of its own.
clean_run() {
  mkdir -p "$SCRATCH/home"
  env -i HOME="$SCRATCH/home" PATH=/usr/bin:/bin LANG=C.UTF-8 QT_QPA_PLATFORM=offscreen "$@"
}

# Checks that the batch program $1 lists the split command and splits the
# 300-page sample into twelve files of 25 pages, read back with poppler.
check_batch_splits() {
  local batch="$1" work="$2" listed result
  listed="$(clean_run "$batch" --list-commands 2>&1)" || fail "$batch --list-commands: $listed"
  grep -q "QMPX_Split" <<<"$listed" || fail "$batch lists no split command: $listed"

  mkdir -p "$work/parts"
  cp "$SOURCE/samples/numbered.pdf" "$work/numbered.pdf"
  result="$(clean_run "$batch" --command QMPX_Split --set PagesPerFile:int=25 \
    --set UseFileNameAsBase:bool=false --set BaseFileName:string=part \
    --set OutputFilenameOptions:int=3 --set FirstFileNumber:int=1 \
    --set TargetFolderName:string="$work/parts" "$work/numbered.pdf" 2>&1 </dev/null)" ||
    fail "the split failed: $result"
  grep -q "numbered.pdf: done" <<<"$result" || fail "the split did not report done: $result"

  local count
  count="$(find "$work/parts" -name 'part_*.pdf' | wc -l)"
  [ "$count" -eq 12 ] || fail "the split wrote $count files, not 12: $(ls "$work/parts")"
  pdfinfo "$work/parts/part_02.pdf" | grep -Eq '^Pages: +25$' || fail "part_02.pdf has not 25 pages"
  pdftotext -f 1 -l 1 "$work/parts/part_02.pdf" - | grep -q "Page 26" || fail "part_02.pdf does not start at page 26"
}
