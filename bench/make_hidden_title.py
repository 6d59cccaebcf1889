#!/usr/bin/env python3
"""Writes a one-page PDF whose first bookmark's title is a long text.

    python3 make_hidden_title.py OUT.pdf COUNT [KIND] [broken]

The outline holds two bookmarks to the page (with "broken", to a page of a
file that is not there, for the Bad Bookmarks report): the first titled
with COUNT characters of KIND, the second "Next". KIND is one of
  fillers  the Hangul fillers U+3164, U+115F and U+1160 in turn (the default)
  letters  the letter a
  mix      every kind of character that shows nothing in turn: joiners, the
           word joiner, a zero width space, the soft hyphen, a variation
           selector, the combining grapheme joiner, the byte order mark, the
           four Hangul fillers and the direction marks
  hebrew   a Hebrew letter, then nine fillers, in turn
A contents page of such a title should cost about what as many letters cost.
"""
import sys

from pdf_file import pdf_bytes

out = sys.argv[1]
count = int(sys.argv[2])
kind = sys.argv[3] if len(sys.argv) > 3 else "fillers"
target = b"/A << /S /GoToR /F (missing.pdf) /D [0 /Fit] >>" if "broken" in sys.argv[4:] else b"/Dest [3 0 R /Fit]"
patterns = {
    "fillers": "\u3164\u115f\u1160",
    "letters": "a",
    "mix": "\u200d\u200c\u2060\u200b\u00ad\ufe0f\u034f\ufeff\u3164\u115f\u1160\uffa0\u200e\u200f\u061c",
    "hebrew": "\u05e9" + "\u3164" * 9,
}
pattern = patterns[kind]
title = (pattern * (count // len(pattern) + 1))[:count]


def text_string(text):
    return b"<FEFF" + text.encode("utf-16-be").hex().upper().encode() + b">"


objects = [
    b"<< /Type /Catalog /Pages 2 0 R /Outlines 4 0 R >>",
    b"<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
    b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] >>",
    b"<< /Type /Outlines /First 5 0 R /Last 6 0 R /Count 2 >>",
    b"<< /Title " + text_string(title) + b" /Parent 4 0 R /Next 6 0 R " + target + b" >>",
    b"<< /Title (Next) /Parent 4 0 R /Prev 5 0 R " + target + b" >>",
]
with open(out, "wb") as f:
    f.write(pdf_bytes(objects))
