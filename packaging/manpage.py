#!/usr/bin/env python3
"""Writes a section-1 manual page from a program's --help text.

Used by the build, so that the manual pages say what --help says:

    manpage.py PROGRAM NAME VERSION SUMMARY OUTPUT

runs PROGRAM --help and writes OUTPUT (roff). The help text is read as
the programs print it: a first line "usage: PROGRAM ARGUMENTS", then
headings (a line at the left margin ending in a colon, or "heading: text"
ending in one), entries (a term indented by two spaces, its description
after a gap of two or more spaces or on the deeper-indented lines below)
and plain paragraphs.
"""
import os
import re
import subprocess
import sys

OPTION = re.compile(r"(?<![\w\\])(--?[A-Za-z][\w-]*)")


def roff_text(text):
    text = text.replace("\\", "\\e")
    text = OPTION.sub(lambda match: match.group(1).replace("-", "\\-"), text)
    if text.startswith((".", "'")):
        text = "\\&" + text
    return text


def help_text(program):
    environment = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    result = subprocess.run([program, "--help"], capture_output=True, text=True, env=environment, check=False)
    if result.returncode != 0 or not result.stdout.strip():
        sys.exit(f"manpage.py: {program} --help failed ({result.returncode}): {result.stderr.strip()}")
    return result.stdout.splitlines()


def manual_page(lines, name, version, summary):
    usage = re.match(r"^[Uu]sage:\s+(\S+)\s*(.*)$", lines[0]) if lines else None
    if not usage:
        sys.exit(f"manpage.py: the help text of {name} does not start with a usage line")
    out = [
        f'.TH {name.upper()} 1 "" "Orvindale {version}" "User Commands"',
        ".SH NAME",
        f"{roff_text(name)} \\- {roff_text(summary)}",
        ".SH SYNOPSIS",
        f".B {roff_text(name)}",
        roff_text(usage.group(2)),
    ]
    section = None
    in_entry = False
    paragraph_open = False
    for line in lines[1:]:
        if not line.strip():
            in_entry = False
            paragraph_open = False
            continue
        heading = re.match(r"^(\w[\w ]*):\s*(.*?)\s*$", line)
        if heading and line.rstrip().endswith(":"):
            section = heading.group(1).upper()
            out.append(f".SH {section}")
            if heading.group(2):
                out += [".PP", roff_text(heading.group(2))]
            in_entry = False
            paragraph_open = False
            continue
        entry = re.match(r"^  (\S.*?)(?:\s{2,}(\S.*))?$", line)
        if entry:
            out += [".TP", f".B {roff_text(entry.group(1))}"]
            if entry.group(2):
                out.append(roff_text(entry.group(2)))
            in_entry = True
            paragraph_open = False
            continue
        if line.startswith("   ") and in_entry:
            out.append(roff_text(line.strip()))
            continue
        if section is None:
            section = "DESCRIPTION"
            out.append(".SH DESCRIPTION")
        # A line after one that ends a sentence starts a paragraph of its own.
        if not paragraph_open or out[-1].endswith("."):
            out.append(".PP")
            paragraph_open = True
        in_entry = False
        out.append(roff_text(line.strip()))
    return "\n".join(out) + "\n"


def main():
    if len(sys.argv) != 6:
        sys.exit("usage: manpage.py PROGRAM NAME VERSION SUMMARY OUTPUT")
    program, name, version, summary, output = sys.argv[1:]
    page = manual_page(help_text(program), name, version, summary)
    with open(output + ".part", "w", encoding="utf-8") as file:
        file.write(page)
    os.replace(output + ".part", output)


if __name__ == "__main__":
    main()
