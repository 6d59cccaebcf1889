#!/usr/bin/env python3
"""Merge and split against the peer tools, in the same run, on the same files.

usage: bench/run-peers.py [--repeat N] [--quick] [--only ROWS] [--no-build] [--keep]

Builds the project (unless --no-build), writes the inputs into a temporary
folder and runs each of our commands paired with each peer doing the same
work: ours, peer, ours, peer ... REPEAT times (5 by default) after one
warm-up of each. Every run is a process of its own; its wall time comes from
the clock around it and its peak resident memory from the kernel's account
of the finished process (wait4). Each row prints the medians of both sides,
the median of the per-pair ratios (ours / peer) with their range, and the
largest peak memory of each side. Pairing keeps the ratio sound on a shared
machine whose speed drifts from one second to the next.

Inputs:
  merge  300 and 3,000 small files (1 to 7 pages each, a fixed pseudo-random
         choice; a Helvetica letter per file as scripts/make-samples.py
         writes them), merged in order with orvindale-batch --merge, against
         mutool merge and qpdf --empty --pages;
  split  a numbered document of 2,000 and 20,000 pages, split with the
         QMPX_Split batch command (plain: no fast web view, no navigation
         fixing) into one-page files and into files of 100 pages, against
         qpdf --split-pages (mutool has no command that writes one file per
         page group); one-page files also against pdfseparate;
  manuals  the LaTeX-made manuals of the tests (links, bookmarks, shared
         fonts) and the dblatex manual repeated 14 times (2,002 pages),
         split the same way into one-page files, against qpdf
         --split-pages and pdfseparate; and split as the README's split
         command does, with its defaults (Fast Web View, navigation fixing),
         against qpdf --split-pages --linearize.

  links  the report document of bench_text_links (200 and 1,000 pages):
         its page-number links and its links for 50 keywords (made through
         the unattended entry, saved), each against pdftotext -bbox on the
         same file;
  start  orvindale-batch --list-commands (load the plug-in, list its
         commands, unload) against qpdf --version and mutool -v (start and
         answer), and against qpdf --show-npages and mutool info on a
         one-page letter (start, open a small file, answer); every process
         of this row is started by /usr/bin/time, whose -f %M is its peak
         memory (one started from this script would carry the script's);
  side   8 runners at once, one per file, over 300 letters (2,000 without
         --quick) with xargs -P 8 -n 1: orvindale-batch --mark 1=first
         --output-dir out against qpdf IN out/IN (a plain rewrite) the same
         way; the peak memory is the largest single process.

--only merge,split,manuals,start,side,links runs those rows only. --quick runs only the
smaller size of each. --large GB writes a document of
about GB gigabytes instead (pages of 8 MB of content each, most of it a
comment, so that the file is large and its objects few) and splits it into
files of 10 pages against qpdf --split-pages=10: the peak memory shows what
a source above the memory read limit costs.

ORVINDALE_BATCH=PATH runs that runner instead of build/bin/orvindale-batch
(an earlier build, for figures before and after a change).
"""
import argparse
import importlib.util
import os
import random
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
# ORVINDALE_BATCH runs another build's runner (an earlier one, for before and after).
BATCH = os.environ.get("ORVINDALE_BATCH") or os.path.join(ROOT, "build", "bin", "orvindale-batch")


def load_samples():
    spec = importlib.util.spec_from_file_location("make_samples", os.path.join(ROOT, "scripts", "make-samples.py"))
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


def run_once(command, cwd, small_launcher=False):
    """Runs COMMAND in CWD with a fresh out/ folder; answers (seconds, peak KB).

    With SMALL_LAUNCHER the command is started by /usr/bin/time, and the peak
    is what it reports: a process started from this script keeps the
    script's resident size as its own peak if that is larger."""
    peak_file = os.path.join(cwd, "peak.txt")
    if small_launcher:
        command = ["/usr/bin/time", "-f", "%M", "-o", peak_file, *command]
    out = os.path.join(cwd, "out")
    shutil.rmtree(out, ignore_errors=True)
    os.mkdir(out)
    for name in ("merged.pdf",):
        path = os.path.join(cwd, name)
        if os.path.exists(path):
            os.unlink(path)
    start = time.monotonic()
    process = subprocess.Popen(command, cwd=cwd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(process.pid, 0)
    seconds = time.monotonic() - start
    process.returncode = os.waitstatus_to_exitcode(status)
    if process.returncode != 0:
        sys.exit("failed (%d): %s" % (process.returncode, " ".join(command[:6])))
    if small_launcher:
        with open(peak_file) as text:
            return seconds, int(text.read().split()[-1])
    return seconds, usage.ru_maxrss


def outputs(cwd):
    """What the last run left: the number of files in out/, or the merged file's size."""
    merged = os.path.join(cwd, "merged.pdf")
    if os.path.exists(merged):
        return "1 file, %d bytes" % os.path.getsize(merged)
    return "%d files" % len(os.listdir(os.path.join(cwd, "out")))


def paired(ours, peer, cwd, repeat, small_launcher=False):
    run_once(ours, cwd, small_launcher)
    run_once(peer, cwd, small_launcher)
    mine, theirs, ratios, peaks = [], [], [], [0, 0]
    for _ in range(repeat):
        a, peak_a = run_once(ours, cwd, small_launcher)
        left = outputs(cwd)
        b, peak_b = run_once(peer, cwd, small_launcher)
        right = outputs(cwd)
        mine.append(a)
        theirs.append(b)
        ratios.append(a / b)
        peaks = [max(peaks[0], peak_a), max(peaks[1], peak_b)]
    return {
        "ours": statistics.median(mine),
        "peer": statistics.median(theirs),
        "ratio": statistics.median(ratios),
        "low": min(ratios),
        "high": max(ratios),
        "peaks": peaks,
        "outputs": (left, right),
    }


def row(label, peer_name, result, pages):
    print("%-34s %-22s %8.3f %8.3f %6.2f (%4.2f-%4.2f) %9d %9d %7.1f  %s / %s" % (
        label, peer_name, result["ours"], result["peer"], result["ratio"], result["low"], result["high"],
        result["peaks"][0], result["peaks"][1], result["ours"] / pages * 1e6, *result["outputs"]), flush=True)


def make_small_files(samples, folder, count):
    chooser = random.Random(count)
    names, pages = [], 0
    for number in range(1, count + 1):
        size = chooser.randint(1, 7)
        name = "in-%05d.pdf" % number
        samples.letter(os.path.join(folder, name), number, size)
        names.append(name)
        pages += size
    return names, pages


def write_large(path, gigabytes):
    """A document of about GIGABYTES GB, written as it goes: pages of 8 MB of content."""
    chunk = 8 << 20
    pages = max(1, int(gigabytes * (1 << 30)) // chunk)
    filler = b"%" + b" " * 1022 + b"\n"
    offsets = []
    with open(path, "wb") as out:
        def obj(number, body, stream=None):
            offsets.append((number, out.tell()))
            out.write(b"%d 0 obj\n" % number + body)
            if stream is not None:
                out.write(b"\nstream\n")
                stream(out)
                out.write(b"\nendstream")
            out.write(b"\nendobj\n")
        out.write(b"%PDF-1.6\n%\xe2\xe3\xcf\xd3\n")
        obj(1, b"<< /Type /Catalog /Pages 2 0 R >>")
        kids = " ".join("%d 0 R" % (4 + 2 * p) for p in range(pages)).encode()
        obj(2, b"<< /Type /Pages /Count %d /Kids [%s] /MediaBox [0 0 612 792] >>" % (pages, kids))
        obj(3, b"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>")
        for p in range(pages):
            text = b"BT /F1 48 Tf 72 600 Td (Page %d) Tj ET\n" % (p + 1)
            def stream(out, text=text):
                out.write(text)
                for _ in range((chunk - len(text)) // len(filler)):
                    out.write(filler)
            length = len(text) + (chunk - len(text)) // len(filler) * len(filler)
            obj(4 + 2 * p, b"<< /Type /Page /Parent 2 0 R /Contents %d 0 R /Resources << /Font << /F1 3 0 R >> >> >>"
                % (5 + 2 * p))
            obj(5 + 2 * p, b"<< /Length %d >>" % length, stream)
        size = 4 + 2 * pages
        xref = out.tell()
        table = dict(offsets)
        out.write(b"xref\n0 %d\n0000000000 65535 f \n" % size)
        for number in range(1, size):
            out.write(b"%010d 00000 n \n" % table[number])
        out.write(b"trailer\n<< /Size %d /Root 1 0 R >>\nstartxref\n%d\n%%%%EOF\n" % (size, xref))
    return pages


def links_rows(work, quick, repeat):
    """Page-number and keyword links against pdftotext -bbox on the report document."""
    bench = os.path.join(ROOT, "build", "bench", "bench_text_links")
    for pages in [200] if quick else [200, 1000]:
        folder = os.path.join(work, "links-%d" % pages)
        os.mkdir(folder)
        subprocess.run([bench, "--write", str(pages), "in.pdf"], cwd=folder, check=True, stdout=subprocess.DEVNULL)
        peer = ["pdftotext", "-bbox", "in.pdf", "out/text.html"]
        for label, mode in (("page-number links", "--pages"), ("keyword links (50)", "--keywords")):
            row("%s, %d pages" % (label, pages), "pdftotext -bbox",
                paired([bench, mode, "in.pdf", "out/links.pdf"], peer, folder, repeat), pages)


def split_command(size):
    return [BATCH, "--command", "QMPX_Split", "--set", "UseFileNameAsBase:bool=false",
            "--set", "BaseFileName:string=part", "--set", "TargetFolderName:string=out",
            "--set", "PagesPerFile:int=%d" % size, "--set", "FastWebView:bool=false",
            "--set", "UpdateNavigationalElements:bool=false", "in.pdf"]


def readme_split_command():
    """The split as the README shows it: one page a file, every other key at its default."""
    return [BATCH, "--command", "QMPX_Split", "--set", "PagesPerFile:int=1", "--set", "TargetFolderName:string=out",
            "in.pdf"]


# pdfseparate's time grows faster than the page count (21 s for 2,000 numbered pages, 40 s for the 143 pages of
# the dblatex manual): larger sources are not paired with it.
PDFSEPARATE_MOST_PAGES = 2000


def split_rows(label, folder, pages, sizes, repeat):
    """Our split of FOLDER/in.pdf into files of each size against qpdf --split-pages, and pdfseparate for one-page files."""
    for size in sizes:
        ours = split_command(size)
        row("%s, %d/file" % (label, size), "qpdf --split-pages=%d" % size,
            paired(ours, ["qpdf", "--split-pages=%d" % size, "in.pdf", "out/part.pdf"], folder, repeat), pages)
        if size == 1 and pages <= PDFSEPARATE_MOST_PAGES:
            row("%s, 1/file" % label, "pdfseparate",
                paired(ours, ["pdfseparate", "in.pdf", "out/part-%d.pdf"], folder, repeat), pages)


MANUALS = {"dblatex-manual": os.path.join(ROOT, "tests", "data", "dblatex-manual.pdf"),
           "pdflatex manual": os.path.join(ROOT, "tests", "SM", "SplitNavigation", "data", "manual.pdf")}


def manual_rows(work, quick, repeat):
    """The LaTeX-made manuals of the tests split into one-page files: each as it is, and the dblatex manual
    repeated 14 times (about 2,000 pages, made by our own merge, which keeps every copy's bookmarks)."""
    cases = [(name, [path]) for name, path in MANUALS.items()]
    if not quick:
        cases.append(("dblatex-manual 14 times", [MANUALS["dblatex-manual"]] * 14))
    for name, parts in cases:
        folder = os.path.join(work, "manual-%d-%d" % (len(parts), len(os.listdir(work))))
        os.mkdir(folder)
        source = os.path.join(folder, "in.pdf")
        if len(parts) == 1:
            shutil.copyfile(parts[0], source)
        else:
            subprocess.run([BATCH, "--merge", source, *parts], check=True, stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL)
        pages = int(subprocess.run(["qpdf", "--show-npages", source], capture_output=True, text=True).stdout)
        split_rows("%s (%d pages)" % (name, pages), folder, pages, (1,), repeat)
        # The README's own split command, with its defaults (Fast Web View and navigation fixing on).
        row("%s (%d pages), README split" % (name, pages), "qpdf --split-pages --linearize",
            paired(readme_split_command(), ["qpdf", "--split-pages", "--linearize", "in.pdf", "out/part.pdf"],
                   folder, repeat), pages)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--repeat", type=int, default=5)
    parser.add_argument("--quick", action="store_true")
    parser.add_argument("--no-build", action="store_true")
    parser.add_argument("--keep", action="store_true")
    parser.add_argument("--large", type=float, metavar="GB")
    parser.add_argument("--only", default="merge,split,manuals,start,side,links")
    args = parser.parse_args()
    if not args.no_build:
        subprocess.run([os.path.join(ROOT, "scripts", "build")], check=True, stdout=subprocess.DEVNULL)
    samples = load_samples()
    work = tempfile.mkdtemp(prefix="orvindale-peers-")
    qpdf = subprocess.run(["qpdf", "--version"], capture_output=True, text=True).stdout.splitlines()[0]
    mutool = subprocess.run(["mutool", "-v"], capture_output=True, text=True).stderr.strip().splitlines()[0]
    print("machine: %d cores, load %s; %s; %s; %d paired runs, medians" % (
        os.cpu_count(), " ".join("%.1f" % x for x in os.getloadavg()), qpdf, mutool, args.repeat))
    print("%-34s %-22s %8s %8s %18s %9s %9s %7s  %s" % (
        "ours", "peer", "ours (s)", "peer (s)", "ratio (range)", "ours KB", "peer KB", "us/page", "outputs"))
    try:
        if args.large:
            folder = os.path.join(work, "large")
            os.mkdir(folder)
            pages = write_large(os.path.join(folder, "in.pdf"), args.large)
            print("input: %d pages, %d bytes" % (pages, os.path.getsize(os.path.join(folder, "in.pdf"))))
            row("split %d large pages, 10/file" % pages, "qpdf --split-pages=10",
                paired(split_command(10), ["qpdf", "--split-pages=10", "in.pdf", "out/part.pdf"], folder, args.repeat),
                pages)
            return
        rows = set(args.only.split(","))
        if "start" in rows:
            folder = os.path.join(work, "start")
            os.mkdir(folder)
            samples.letter(os.path.join(folder, "one.pdf"), 1, 1)
            ours = [BATCH, "--list-commands"]
            for name, peer in (("qpdf --version", ["qpdf", "--version"]), ("mutool -v", ["mutool", "-v"]),
                               ("qpdf --show-npages", ["qpdf", "--show-npages", "one.pdf"]),
                               ("mutool info", ["mutool", "info", "one.pdf"])):
                row("orvindale-batch --list-commands", name, paired(ours, peer, folder, args.repeat, True), 1)
        if "side" in rows:
            count = 300 if args.quick else 2000
            folder = os.path.join(work, "side-%d" % count)
            os.mkdir(folder)
            names, pages = make_small_files(samples, folder, count)
            each = "ls in-*.pdf | xargs -P 8 -n 1 "
            ours = ["sh", "-c", each + BATCH + " --mark 1=first --output-dir out > /dev/null"]
            peer = ["sh", "-c", "ls in-*.pdf | xargs -P 8 -I{} qpdf {} out/{}"]
            row("8 runners, %d files (%d pages)" % (count, pages), "8 x qpdf IN out/IN",
                paired(ours, peer, folder, args.repeat), pages)
        if "links" in rows:
            links_rows(work, args.quick, args.repeat)
        for count in ([300] if args.quick else [300, 3000]) if "merge" in rows else []:
            folder = os.path.join(work, "merge-%d" % count)
            os.mkdir(folder)
            names, pages = make_small_files(samples, folder, count)
            ours = [BATCH, "--merge", "merged.pdf", *names]
            label = "merge %d files (%d pages)" % (count, pages)
            row(label, "mutool merge", paired(ours, ["mutool", "merge", "-o", "merged.pdf", *names], folder,
                                              args.repeat), pages)
            row(label, "qpdf --empty --pages", paired(ours, ["qpdf", "--empty", "--pages", *names, "--", "merged.pdf"],
                                                      folder, args.repeat), pages)
        for pages in ([2000] if args.quick else [2000, 20000]) if "split" in rows else []:
            folder = os.path.join(work, "split-%d" % pages)
            os.mkdir(folder)
            samples.numbered(os.path.join(folder, "in.pdf"), pages)
            split_rows("split %d pages" % pages, folder, pages, (1, 100), args.repeat)
        if "manuals" in rows:
            manual_rows(work, args.quick, args.repeat)
    finally:
        if args.keep:
            print("inputs kept in", work)
        else:
            shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
