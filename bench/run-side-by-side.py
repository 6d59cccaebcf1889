#!/usr/bin/env python3
"""Many runners side by side, as users start them with xargs -P.

usage: bench/run-side-by-side.py [--files N] [--runners N] [--program PATH] [--no-build] [--keep]

Writes N small letters (2,000 by default, 1 to 7 pages each, as
scripts/make-samples.py writes them) and runs orvindale-batch once per file,
RUNNERS (8) at a time, all sharing one data folder (settings file), one
temporary folder, one output folder and one log file:

  1. page marks into one output folder:
       xargs -P 8 -n 1 orvindale-batch --mark 1=first --output-dir out
  2. a CSV link report per file, all beside the inputs ("report.csv",
     "report 2.csv" ...):
       xargs -P 8 -n 1 orvindale-batch --command ReportAllLinksCmd \\
         --set Lnk:GetUseCsvOutput:bool=true
  3. the README's split, one page a file, into one output folder:
       xargs -P 8 -n 1 orvindale-batch --command QMPX_Split --set PagesPerFile:int=1 \\
         --set TargetFolderName:string=split

Then it checks what they left: the log holds "FILE: done" once for every
input and no other line (a torn or lost line fails); every output exists
once, has its input's page count and the page mark on its first
page (read back with qpdf --json); there are as many reports as inputs and
each names a different input; the split wrote one file per input page, each
named after its input; the settings file is byte for byte what one
runner alone writes; no temporary file is left anywhere. It prints the wall
time of each phase, files per second and the largest runner's peak memory.
Exit status 1 when a check fails. --program runs another build's
orvindale-batch (a copy of build/bin, build/lib and build/plugins, say).
"""
import argparse
import importlib.util
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BATCH = os.path.join(ROOT, "build", "bin", "orvindale-batch")
SETTINGS = os.path.join("Tolvek", "PDF Orvindale", "Settings", "OrvindaleSettings.osetf")


def load_samples():
    spec = importlib.util.spec_from_file_location("make_samples", os.path.join(ROOT, "scripts", "make-samples.py"))
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


def environment(work, data):
    env = dict(os.environ, XDG_DATA_HOME=os.path.join(work, data), TMPDIR=os.path.join(work, "tmp"))
    os.makedirs(env["TMPDIR"], exist_ok=True)
    return env


def side_by_side(work, runners, arguments, names):
    """Runs the runner once per name, RUNNERS at a time; answers (seconds, largest peak KB, exit status)."""
    with open(os.path.join(work, "inputs"), "w") as listing:
        listing.write("".join(name + "\n" for name in names))
    command = "xargs -P %d -n 1 %s %s < inputs > log 2>&1" % (runners, BATCH, arguments)
    start = time.monotonic()
    process = subprocess.Popen(["sh", "-c", command], cwd=work, env=environment(work, "data"))
    _, status, usage = os.wait4(process.pid, 0)
    return time.monotonic() - start, usage.ru_maxrss, os.waitstatus_to_exitcode(status)


class Checks:
    def __init__(self):
        self.faults = []

    def expect(self, condition, message):
        if not condition:
            self.faults.append(message)
        return condition


def check_log(checks, work, names):
    seen = {}
    with open(os.path.join(work, "log"), errors="replace") as log:
        for line in log.read().splitlines():
            match = re.fullmatch(r"(.*): done", line)
            if checks.expect(match, "unexpected or torn log line: %r" % line):
                seen[match.group(1)] = seen.get(match.group(1), 0) + 1
    for name in names:
        checks.expect(seen.get(name) == 1, "%s: %d result lines" % (name, seen.get(name, 0)))
    checks.expect(len(seen) == len(names), "%d result lines for %d inputs" % (len(seen), len(names)))


def read_back(path):
    """Page count and the annotation subtypes of the first page, as qpdf reads them."""
    text = subprocess.run(["qpdf", "--json", "--json-key=pages", "--json-key=qpdf", path],
                          capture_output=True, text=True).stdout
    data = json.loads(text)
    objects = data["qpdf"][1]
    value = lambda reference: objects.get("obj:" + reference, {}).get("value", {})
    first = value(data["pages"][0]["object"])
    subtypes = [value(a).get("/Subtype") for a in first.get("/Annots", [])]
    return len(data["pages"]), subtypes


def check_outputs(checks, work, names, pages):
    out = os.path.join(work, "out")
    checks.expect(sorted(os.listdir(out)) == sorted(names), "the output folder holds %d files for %d inputs"
                  % (len(os.listdir(out)), len(names)))
    for name in names:
        path = os.path.join(out, name)
        if not checks.expect(os.path.exists(path), "%s: no output" % name):
            continue
        count, subtypes = read_back(path)
        checks.expect(count == pages[name], "%s: %d pages, not %d" % (name, count, pages[name]))
        checks.expect("/QMPX:ASM" in subtypes, "%s: no page mark on page 1" % name)


def check_reports(checks, work, names):
    folder = os.path.join(work, "in")
    reports = [n for n in os.listdir(folder) if not n.endswith(".pdf")]
    checks.expect(all(re.fullmatch(r"report( \d+)?\.csv", n) for n in reports),
                  "unexpected files beside the inputs: %s" % [n for n in reports if not n.startswith("report")][:5])
    reported = {}
    for report in reports:
        with open(os.path.join(folder, report)) as text:
            named = [os.path.basename(line) for line in text.read().splitlines() if line.endswith(".pdf")]
        if checks.expect(len(named) == 1, "%s names %d inputs" % (report, len(named))):
            reported[named[0]] = reported.get(named[0], 0) + 1
    checks.expect(len(reports) == len(names), "%d reports for %d inputs" % (len(reports), len(names)))
    checks.expect(all(reported.get(n) == 1 for n in names), "an input reported twice or not at all")


def check_split(checks, work, names, pages):
    written = os.listdir(os.path.join(work, "split"))
    checks.expect(len(written) == sum(pages.values()), "the split wrote %d files for %d pages"
                  % (len(written), sum(pages.values())))
    for name in names:
        stem = name[:-len(".pdf")]
        count = len([w for w in written if w.startswith(stem + "_")])
        checks.expect(count == pages[name], "%s: split into %d files, not %d" % (name, count, pages[name]))


def leftovers(work):
    """Temporary files anywhere under WORK: dot files and the temporary folder's content."""
    found = []
    for folder, _, files in os.walk(work):
        found += [os.path.join(folder, f) for f in files if f.startswith(".") or folder.endswith("/tmp")]
    return found


def main():
    global BATCH
    parser = argparse.ArgumentParser()
    parser.add_argument("--files", type=int, default=2000)
    parser.add_argument("--runners", type=int, default=8)
    parser.add_argument("--no-build", action="store_true")
    parser.add_argument("--keep", action="store_true")
    parser.add_argument("--program", default=BATCH)
    args = parser.parse_args()
    BATCH = os.path.abspath(args.program)
    if not args.no_build:
        subprocess.run([os.path.join(ROOT, "scripts", "build")], check=True, stdout=subprocess.DEVNULL)
    samples = load_samples()
    work = tempfile.mkdtemp(prefix="orvindale-side-by-side-")
    checks = Checks()
    try:
        os.mkdir(os.path.join(work, "in"))
        names, pages = [], {}
        for number in range(1, args.files + 1):
            name = "in-%05d.pdf" % number
            pages[name] = number % 7 + 1
            samples.letter(os.path.join(work, "in", name), number, pages[name])
            names.append(name)
        subprocess.run([BATCH, "--list-commands"], cwd=work, env=environment(work, "alone"), check=True,
                       stdout=subprocess.DEVNULL)
        with open(os.path.join(work, "alone", SETTINGS), "rb") as alone:
            expected_settings = alone.read()
        print("machine: %d cores, load %s; %d files, %d runners at a time" % (
            os.cpu_count(), " ".join("%.1f" % x for x in os.getloadavg()), args.files, args.runners))

        inputs = [os.path.join("in", name) for name in names]
        seconds, peak, status = side_by_side(work, args.runners, "--mark 1=first --output-dir out", inputs)
        checks.expect(status == 0, "page marks: exit status %d" % status)
        print("page marks into one folder: %.2f s, %.1f files/s, largest runner %d KB" % (
            seconds, args.files / seconds, peak), flush=True)
        check_log(checks, work, inputs)
        check_outputs(checks, work, names, pages)

        seconds, peak, status = side_by_side(work, args.runners,
                                             "--command ReportAllLinksCmd --set Lnk:GetUseCsvOutput:bool=true", inputs)
        checks.expect(status == 0, "reports: exit status %d" % status)
        print("CSV reports beside the inputs: %.2f s, %.1f files/s, largest runner %d KB" % (
            seconds, args.files / seconds, peak), flush=True)
        check_log(checks, work, inputs)
        check_reports(checks, work, names)

        os.mkdir(os.path.join(work, "split"))
        seconds, peak, status = side_by_side(work, args.runners,
                                             "--command QMPX_Split --set PagesPerFile:int=1 "
                                             "--set TargetFolderName:string=split", inputs)
        checks.expect(status == 0, "split: exit status %d" % status)
        print("split one page a file into one folder: %.2f s, %.1f files/s, largest runner %d KB" % (
            seconds, args.files / seconds, peak), flush=True)
        check_log(checks, work, inputs)
        check_split(checks, work, names, pages)

        with open(os.path.join(work, "data", SETTINGS), "rb") as shared:
            checks.expect(shared.read() == expected_settings, "the settings file differs from one runner's")
        checks.expect(os.listdir(os.path.dirname(os.path.join(work, "data", SETTINGS))) == ["OrvindaleSettings.osetf"],
                      "other files beside the settings file")
        left = leftovers(work)
        checks.expect(not left, "temporary files left: %s" % left[:5])
    finally:
        if args.keep:
            print("kept in", work)
        else:
            shutil.rmtree(work, ignore_errors=True)
    for fault in checks.faults[:20]:
        print("FAULT:", fault)
    print("%d faults" % len(checks.faults))
    sys.exit(1 if checks.faults else 0)


if __name__ == "__main__":
    main()
