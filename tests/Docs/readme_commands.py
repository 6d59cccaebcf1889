#!/usr/bin/env python3
"""Runs every command of README.md, then of the Markdown files of docs/ (in
name order), as a newcomer would, one after another, in a fresh folder
holding a copy of samples/ and the build (as build/), with a fresh home
folder. Each ```sh block is run line by line (continued lines joined); a
block right after an HTML comment starting with "not run" is a template or
needs what a test cannot give, and is left out; a block right after an HTML
comment "file NAME" is written to NAME in the folder before the commands
that follow it run (a file the examples use, shown whole). Every command
must exit 0, as the README's examples do, and every output a command of the
runner names must be a PDF file once the commands ran: the --save-as path,
the --merge output, and each input's file name in the --output-dir folder.
What the README's sentences say of some examples' outputs (the menus listed,
the contents page, the links made, the imposed sheets) is read back from
those outputs (`claims`).

usage: readme_commands.py SOURCE_DIR BUILD_DIR
"""
import glob
import json
import os
import re
import shlex
import shutil
import subprocess
import sys
import tempfile


# Files the README's text says its examples write.
WRITTEN = [
    "out/report_01.pdf", "out/report_12.pdf", "tens/numbered_30.pdf", "sorted.pdf", "found/handbook.pdf",
    "plain/handbook.pdf", "outlined.pdf", "from-contents.pdf", "edited.pdf", "book.pdf", "built/handbook.pdf",
    "handbook-toc.pdf", "letters.pdf", "control/letters-all.pdf", "control/letters-odd.pdf", "marks.txt",
    "remarked.pdf", "renamed/chapter-01.pdf", "linked.pdf", "keywords.pdf", "links.csv", "bad-actions.pdf",
    "counts.pdf", "handbook-booklet.pdf", "wide.pdf", "bates/letter-1.pdf", "bates/letter-3.pdf",
    "members/Member_1.pdf", "members/Member_100.pdf", "members/all-members.pdf",
    # docs/batch-sequence-format.md
    "parts/letter-2_0.pdf", "parts/letter-2_1.pdf", "parts/handbook_0.pdf", "parts/handbook_1.pdf",
]


def blocks(readme):
    """(line number, language, lines, skipped, file name) of each fenced
    block; the file name is that of a "file NAME" comment before it."""
    lines = readme.splitlines()
    found = []
    i = 0
    while i < len(lines):
        line = lines[i]
        if line.startswith("```"):
            language = line[3:].strip()
            start = i + 1
            end = start
            while end < len(lines) and not lines[end].startswith("```"):
                end += 1
            before = next((lines[k].strip() for k in range(i - 1, -1, -1) if lines[k].strip()), "")
            skipped = before.startswith("<!-- not run")
            named = re.match(r"<!-- file (\S+) -->$", before)
            found.append((start + 1, language, lines[start:end], skipped, named.group(1) if named else None))
            i = end + 1
        else:
            i += 1
    return found


def commands(block_lines):
    command = ""
    for line in block_lines:
        stripped = line.strip()
        if not command and (not stripped or stripped.startswith("#")):
            continue
        if stripped.endswith("\\"):
            command += stripped[:-1] + " "
            continue
        yield command + stripped
        command = ""
    if command:
        yield command


# Options of the runner that take a value (which is not an input file).
VALUED = {"--save-as", "--output-dir", "--merge", "--merge-control", "--command", "--exec", "--sequence",
          "--params", "--set", "--answer", "--plugin-dir", "--mark", "--mark-info", "--export-marks",
          "--import-marks"}


def named_outputs(command, folder):
    """The PDF files a command of the runner names as its outputs, relative
    to `folder` (its inputs' wildcards expanded there, as the shell will)."""
    try:
        words = shlex.split(command)
    except ValueError:
        return []
    if not words or not words[0].endswith("orvindale-batch") or any(w in ("|", ">", ">>") for w in words):
        return []
    inputs, outputs, folder_out = [], [], None
    previous = ""
    for word in words[1:]:
        if previous == "--save-as" or previous == "--merge":
            outputs.append(word)
        elif previous == "--output-dir":
            folder_out = word
        elif previous not in VALUED and not word.startswith("--"):
            matches = sorted(glob.glob(word, root_dir=folder)) if any(c in word for c in "*?[") else [word]
            inputs += [m for m in matches if m.lower().endswith(".pdf")]
        previous = word
    if "--merge" in words:
        inputs = []
    if folder_out:
        outputs += [os.path.join(folder_out, os.path.basename(name.split("@")[0])) for name in inputs]
    return outputs


def link_targets(path):
    """{page number from 1: [target of each link]} of a PDF, read with qpdf:
    a target is a page number from 1, or the name of a named destination."""
    result = subprocess.run(["qpdf", "--json=1", "--json-key=pages", "--json-key=objects", path],
                            capture_output=True, text=True, check=False)
    if result.returncode not in (0, 3):
        raise AssertionError("qpdf cannot read %s: %s" % (path, result.stderr.strip()))
    data = json.loads(result.stdout)
    objects = data["objects"]
    page_of = {page["object"]: number for number, page in enumerate(data["pages"], start=1)}

    def value(ref):
        return objects.get(ref, ref) if isinstance(ref, str) else ref

    targets = {}
    for number, page in enumerate(data["pages"], start=1):
        for annotation in value(value(page["object"]).get("/Annots", [])):
            annot = value(annotation)
            if annot.get("/Subtype") != "/Link":
                continue
            action = value(annot.get("/A", {}))
            destination = value(annot.get("/Dest", action.get("/D") if isinstance(action, dict) else None))
            if isinstance(destination, list) and destination:
                target = page_of.get(destination[0], destination[0])
            else:
                target = destination
            targets.setdefault(number, []).append(target)
    return targets


def claims(folder, outputs):
    """What the README's sentences say of its examples' outputs, checked on
    them; `outputs` maps a command's first words to what it printed. Answers
    the claims that do not hold."""
    def output_of(start):
        return next((text for command, text in outputs if command.startswith(start)), "")

    def pdftotext(path, *options):
        return subprocess.run(["pdftotext", *options, os.path.join(folder, path), "-"], capture_output=True,
                              text=True, check=False).stdout

    faults = []

    def claim(holds, sentence):
        if not holds:
            faults.append("the README says " + sentence)

    built = output_of("build/bin/orvindale-batch --command BuilderCmd")
    claim("handbook.pdf: done" in built and "Every word of page 8 is turned" in built,
          "the bookmark build finds no heading on page 8, shown turned, and says so (printed: %s)" % built.strip())
    menus = output_of("build/bin/orvindale-batch --list-menus")
    claim("Split <Tolvek::SMSplitMenuItemIName> (disabled)" in menus and
          "Undo <Tolvek::StamperUndoMenuItemIName> (disabled)" in menus,
          "--list-menus shows Split and the Stamps menu's Undo disabled without a front document")
    contents = pdftotext("handbook-toc.pdf", "-layout", "-l", "1")
    claim("Chapter 1: Getting Started" in contents and contents.rstrip().splitlines()[-1].startswith("Appendix"),
          "the contents page lists the chapters and ends with the dead bookmark's line \"Appendix\"")
    linked = link_targets(os.path.join(folder, "linked.pdf"))
    claim(list(linked) == [6] and sorted(linked[6]) == [1, 2, 2, 3, 4, 4, 5, 5],
          "page links put 8 links on the index page of indexed.pdf, each to the page its number names "
          "(found: %s)" % linked)
    before = link_targets(os.path.join(folder, "samples/handbook.pdf"))
    keyword = link_targets(os.path.join(folder, "keywords.pdf"))
    added = [target for page, targets in keyword.items() for target in targets[len(before.get(page, [])):]]
    claim(added == [23] * 5, "keyword links add 5 links, each to page 23 (found: %s)" % added)
    wide = subprocess.run(["pdfinfo", os.path.join(folder, "wide.pdf")], capture_output=True, text=True).stdout
    claim("Pages:           15" in wide and "1000 x 700 pts" in wide,
          "wide.pdf has 15 sheets of 1000 x 700 points")
    claim("alert" not in output_of("build/bin/orvindale-batch --exec Tolvek::IMPMenuItemIName --set kImposType:int=0"),
          "the first imposition example runs without an alert")
    booklet = subprocess.run(["pdfinfo", os.path.join(folder, "handbook-booklet.pdf")], capture_output=True,
                             text=True).stdout
    claim("Pages:           16" in booklet and "1296 x 864 pts" in booklet,
          "handbook-booklet.pdf has 16 sheet sides of 1296 x 864 points")
    return faults


def is_pdf(path):
    try:
        with open(path, "rb") as f:
            return f.read(5) == b"%PDF-"
    except OSError:
        return False


def documents(source):
    """(name, text) of README.md and of each Markdown file of docs/."""
    names = ["README.md"] + sorted("docs/" + name for name in os.listdir(os.path.join(source, "docs"))
                                   if name.endswith(".md"))
    for name in names:
        with open(os.path.join(source, name), encoding="utf-8") as f:
            yield name, f.read()


def reader_environment(folder):
    """The environment of a reader in `folder`: a fresh home folder there,
    no settings of this machine's (XDG_, ORVINDALE_), no display."""
    home = os.path.join(folder, "home")
    os.mkdir(home)
    env = {k: v for k, v in os.environ.items() if not k.startswith("XDG_") and not k.startswith("ORVINDALE_")}
    env.update(HOME=home, QT_QPA_PLATFORM="offscreen", TMPDIR=folder)
    return env


def run_command(command, place, folder, env, failures):
    """Runs `command` in `folder` as typed, printing how it ended; a failure
    is added to `failures`. Answers what it printed."""
    result = subprocess.run(["bash", "-c", command], cwd=folder, env=env, stdin=subprocess.DEVNULL,
                            stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                            errors="replace", timeout=300)
    print("%s: exit %d: %s" % (place, result.returncode, command))
    if result.returncode != 0:
        print(result.stdout[-3000:])
        failures.append("%s: %s exited %d" % (place, command, result.returncode))
    return result.stdout


def verdict(run, failures):
    """Prints how many commands ran and each failure; the exit status: 1
    when any failed or none ran."""
    print("%d commands run" % run)
    for failure in failures:
        print("FAILED " + failure)
    return 1 if failures or run == 0 else 0


def main():
    source, build = sys.argv[1], sys.argv[2]
    failures = []
    named = []  # (README line, command, output)
    outputs = []  # (command, what it printed)
    run = 0
    with tempfile.TemporaryDirectory(prefix="readme-") as folder:
        os.symlink(os.path.abspath(build), os.path.join(folder, "build"))
        shutil.copytree(os.path.join(source, "samples"), os.path.join(folder, "samples"))
        env = reader_environment(folder)
        for document, text in documents(source):
            for line, language, lines, skipped, file_name in blocks(text):
                if language not in ("sh", "text"):
                    failures.append("%s:%d: a block marked %r; examples are ```sh, other text ```text"
                                    % (document, line, language))
                    continue
                if file_name:
                    with open(os.path.join(folder, file_name), "w", encoding="utf-8") as f:
                        f.write("\n".join(lines) + "\n")
                if language != "sh" or skipped:
                    continue
                for command in commands(lines):
                    run += 1
                    named += [("%s:%d" % (document, line), command, output)
                              for output in named_outputs(command, folder)]
                    printed = run_command(command, "%s:%d" % (document, line), folder, env, failures)
                    outputs.append((command, printed))
        if not failures:
            for path in WRITTEN:
                if not os.path.isfile(os.path.join(folder, path)):
                    failures.append("%s, which the README says is written, is missing" % path)
            for place, command, output in named:
                if not is_pdf(os.path.join(folder, output)):
                    failures.append("%s: %s names %s, which is not there as a PDF file" % (place, command, output))
        if not failures:
            failures += claims(folder, outputs)
    return verdict(run, failures)


if __name__ == "__main__":
    sys.exit(main())
