#!/usr/bin/env python3
"""Runs every command line of the user guide (docs/guide/*.html, in page
order) as a reader would type it, the way readme_commands.py runs the
README's: one after another, in a fresh folder with a fresh home folder and
the build's programs on PATH. The guide's command lines are the lines of its
<pre> blocks (continued lines joined) and each inline <code> that starts
with "orvindale-batch" and ends with the PDF file it runs on. The files the
examples work on are copies of samples/ under the names the guide gives
them (GUIDE_FILES). Every command must exit 0, the files the guide says its
examples write must be there (WRITTEN), and every output a command of
the runner names must be a PDF file once the commands ran.

usage: guide_commands.py SOURCE_DIR BUILD_DIR
"""
import html
import os
import re
import shutil
import sys
import tempfile

from readme_commands import commands, is_pdf, named_outputs, reader_environment, run_command, verdict

# The guide's input files, each a copy of the sample that fits its example.
GUIDE_FILES = {
    "report.pdf": "numbered.pdf",
    "letter-1.pdf": "letter-1.pdf",
    "letter-2.pdf": "letter-2.pdf",
    "letter-3.pdf": "letter-3.pdf",
    "control.txt": "merge-control.txt",
    "doc.pdf": "handbook.pdf",
    "other.pdf": "handbook.pdf",
    "manual.pdf": "handbook.pdf",
    "book.pdf": "handbook.pdf",
    "bates.nxp": "bates.nxp",
    "members.csv": "members.csv",
    "form.pdf": "membership-form.pdf",
}

# Files the guide's text says its examples write.
WRITTEN = ["letters/Member_1.pdf", "letters/Member_100.pdf", "sheets/New Imposition.pdf", "booklet.pdf",
           "marked.pdf", "letters.pdf"]

PRE = re.compile(r"<pre>(.*?)</pre>", re.S)
INLINE = re.compile(r"<code>(orvindale-batch\s.*?)</code>", re.S)


def tagless(text):
    return html.unescape(re.sub(r"<[^>]+>", "", text))


def command_lines(page):
    """(line number, command) of each command line of a guide page, in
    page order."""
    found = []  # (offset in the page, order within its block, line, command)
    for match in PRE.finditer(page):
        line = page.count("\n", 0, match.start()) + 1
        found += [(match.start(), order, line, command)
                  for order, command in enumerate(commands(tagless(match.group(1)).splitlines()))]
    for match in INLINE.finditer(page):
        command = " ".join(tagless(match.group(1)).split())
        if command.endswith(".pdf"):
            found.append((match.start(), 0, page.count("\n", 0, match.start()) + 1, command))
    return [(line, command) for _, _, line, command in sorted(found)]


def outputs(command, folder):
    """The PDF files (or, ending in "/", the folder holding one) a command
    of the runner names as its outputs. A menu item run by --exec writes
    the new document it makes into the --output-dir folder under its
    window title, not under the input's name."""
    words = command.split()
    if "--exec" in words and "--output-dir" in words:
        return [words[words.index("--output-dir") + 1] + "/"]
    return named_outputs(command, folder)


def holds_pdf(path):
    if path.endswith("/"):
        return os.path.isdir(path) and any(is_pdf(os.path.join(path, name)) for name in os.listdir(path))
    return is_pdf(path)


def main():
    source, build = sys.argv[1], sys.argv[2]
    guide = os.path.join(source, "docs", "guide")
    failures = []
    named = []  # (page:line, command, output)
    run = 0
    with tempfile.TemporaryDirectory(prefix="guide-") as folder:
        for name, sample in GUIDE_FILES.items():
            shutil.copyfile(os.path.join(source, "samples", sample), os.path.join(folder, name))
        env = reader_environment(folder)
        env["PATH"] = os.path.join(os.path.abspath(build), "bin") + os.pathsep + os.environ.get("PATH", "")
        for page_name in sorted(name for name in os.listdir(guide) if name.endswith(".html")):
            with open(os.path.join(guide, page_name), encoding="utf-8") as f:
                page = f.read()
            for line, command in command_lines(page):
                run += 1
                place = "docs/guide/%s:%d" % (page_name, line)
                named += [(place, command, output) for output in outputs(command, folder)]
                run_command(command, place, folder, env, failures)
        if not failures:
            failures += ["%s, which the guide says is written, is missing" % path for path in WRITTEN
                         if not is_pdf(os.path.join(folder, path))]
            for place, command, output in named:
                if not holds_pdf(os.path.join(folder, output)):
                    failures.append("%s: %s names %s, which is not there as a PDF file" % (place, command, output))
    return verdict(run, failures)


if __name__ == "__main__":
    sys.exit(main())
