#!/usr/bin/env python3
"""Writes a one-page PDF whose links go to files with very long names.

    python3 make_long_names.py OUT.pdf [LINKS] [BYTES]

LINKS go-to-file links (5 by default), each naming a file of BYTES bytes
(1 MB by default) of accented letters, decomposed accents, emoji sequences
and Devanagari conjuncts, none of which exists: the link reports show each
name cut between whole characters.
"""
import sys

from pdf_file import pdf_bytes

out = sys.argv[1]
links = int(sys.argv[2]) if len(sys.argv) > 2 else 5
size = int(sys.argv[3]) if len(sys.argv) > 3 else 1 << 20

piece = "caf\u00e9 e\u0301t\u00e9 \U0001F469\u200D\U0001F4BB \u0915\u094D\u0937 ".encode()
objects = [
    b"<< /Type /Catalog /Pages 2 0 R >>",
    b"<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
    b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Annots ["
    + b" ".join(b"%d 0 R" % (4 + i) for i in range(links)) + b"] >>",
]
for i in range(links):
    name = (b"folder%d/" % i) + piece * (size // len(piece)) + b".pdf"
    escaped = name.replace(b"\\", b"\\\\").replace(b"(", b"\\(").replace(b")", b"\\)")
    objects.append(b"<< /Type /Annot /Subtype /Link /Rect [72 %d 300 %d] /Border [0 0 0] "
                   b"/A << /S /GoToR /D [0 /Fit] /F (" % (700 - 30 * i, 715 - 30 * i) + escaped + b") >> >>")

with open(out, "wb") as f:
    f.write(pdf_bytes(objects))
