#!/usr/bin/env python3
"""Writes the sample documents of samples/ (run from the repository root).

The samples are plain PDF 1.6 files written object by object so that their
contents are known exactly: a handbook with chapters, bookmarks, links, named
destinations, an article thread and page marks (and a dead link and a dead
bookmark, to the appendix it no longer has); short letters to merge; and a
long document whose every page prints its number, to split; a short guide
with an index, to link its page numbers; a bookmark list
for the handbook and a merge control file for the letters; and a stamp
profile that Bates-numbers documents.

`make-samples.py --numbered PATH PAGES` writes only such a numbered document
(the split benchmark makes its large input this way).
"""
import os
import struct
import sys
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
SAMPLES = os.path.join(HERE, "..", "samples")


def pdf_string(text):
    data = text.encode("latin-1")
    return b"(" + data.replace(b"\\", b"\\\\").replace(b"(", b"\\(").replace(b")", b"\\)") + b")"


class Writer:
    def __init__(self):
        self.objects = []  # bytes or None until set

    def reserve(self):
        self.objects.append(None)
        return len(self.objects)

    def set(self, number, body):
        self.objects[number - 1] = body if isinstance(body, bytes) else body.encode("latin-1")

    def add(self, body):
        number = self.reserve()
        self.set(number, body)
        return number

    def stream(self, data, extra=""):
        packed = zlib.compress(data)
        return self.add(("<< /Length %d /Filter /FlateDecode %s>>\nstream\n" % (len(packed), extra)).encode() + packed + b"\nendstream")

    def write(self, path, root, info):
        out = bytearray(b"%PDF-1.6\n%\xe2\xe3\xcf\xd3\n")
        offsets = []
        for number, body in enumerate(self.objects, start=1):
            offsets.append(len(out))
            out += b"%d 0 obj\n" % number + body + b"\nendobj\n"
        xref = len(out)
        out += b"xref\n0 %d\n0000000000 65535 f \n" % (len(self.objects) + 1)
        for offset in offsets:
            out += b"%010d 00000 n \n" % offset
        out += b"trailer\n<< /Size %d /Root %d 0 R /Info %d 0 R >>\nstartxref\n%d\n%%%%EOF\n" % (
            len(self.objects) + 1, root, info, xref)
        with open(path, "wb") as f:
            f.write(out)


def text_content(lines):
    """lines: (x, y, size, text) in Helvetica."""
    parts = []
    for x, y, size, text in lines:
        parts.append(b"BT /F1 %d Tf %d %d Td " % (size, x, y) + pdf_string(text) + b" Tj ET")
    return b"\n".join(parts) + b"\n"


def handbook(path):
    chapters = [("Getting Started", 5), ("Working with Files", 6), ("Page Layout", 5),
                ("Links and Navigation", 6), ("Printing", 4), ("Reference", 4)]
    w = Writer()
    catalog, pages_root, outlines, info = w.reserve(), w.reserve(), w.reserve(), w.reserve()
    font = w.add("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>")
    resources = w.add("<< /Font << /F1 %d 0 R >> >>" % font)
    page_numbers = []  # object numbers
    chapter_first = []
    layout = []  # (chapter index, section index)
    for c, (title, count) in enumerate(chapters):
        chapter_first.append(len(layout))
        for s in range(count):
            layout.append((c, s))
    total = len(layout)
    page_objects = [w.reserve() for _ in range(total)]
    thread_pages = []
    for index, (c, s) in enumerate(layout):
        title, count = chapters[c]
        lines = [(72, 740, 10, "Orvindale Handbook - %s" % title)]
        if s == 0:
            lines.append((72, 690, 24, "Chapter %d: %s" % (c + 1, title)))
        else:
            lines.append((72, 690, 16, "Section %d.%d" % (c + 1, s)))
        for k in range(12):
            lines.append((72, 640 - 22 * k, 11, "Paragraph %d of section %d.%d explains one more detail of %s." % (k + 1, c + 1, s, title.lower())))
        lines.append((300, 40, 10, "Page %d" % (index + 1)))
        annots = []
        if index == 1:  # contents page links to every chapter
            for n, first in enumerate(chapter_first):
                y = 380 - 20 * n
                lines.append((90, y, 12, "Go to chapter %d" % (n + 1)))
                if n % 2 == 0:
                    annots.append(w.add("<< /Type /Annot /Subtype /Link /Rect [86 %d 260 %d] /Border [0 0 1] /Dest [%d 0 R /XYZ 0 792 0] >>" % (y - 4, y + 14, page_objects[first])))
                else:
                    annots.append(w.add("<< /Type /Annot /Subtype /Link /Rect [86 %d 260 %d] /Border [0 0 1] /A << /S /GoTo /D (chapter%d) >> >>" % (y - 4, y + 14, n + 1)))
            # The appendix was dropped from the handbook; its link was left
            # behind, a dead link to a destination the document lacks.
            y = 380 - 20 * len(chapter_first)
            lines.append((90, y, 12, "Go to the appendix"))
            annots.append(w.add("<< /Type /Annot /Subtype /Link /Rect [86 %d 260 %d] /Border [0 0 1] /A << /S /GoTo /D (appendix) >> >>" % (y - 4, y + 14)))
        if index == total - 1:
            lines.append((90, 100, 12, "Visit the project page"))
            annots.append(w.add("<< /Type /Annot /Subtype /Link /Rect [86 96 260 114] /Border [0 0 0] /A << /S /URI /URI (https://example.org/orvindale) >> >>"))
        if s == 0:  # a page mark where every chapter begins
            mark = "<< /Type /Annot /Subtype /QMPX:ASM /Rect [0 682 288 792] /F 4 /QMPX_FName (%s) /QMPX_FTitle (%s) /QMPX_FSubj (Handbook) /QMPX_FAuth (Orvindale Samples) /QMPX_FKeywd (handbook, chapter %d) >>" % (
                "chapter-%02d" % (c + 1), title, c + 1)
            annots.append(w.add(mark))
        content = w.stream(text_content(lines))
        entry = "<< /Type /Page /Parent %d 0 R /Contents %d 0 R" % (pages_root, content)
        if index == 7:
            entry += " /Rotate 90"
        if annots:
            entry += " /Annots [%s]" % " ".join("%d 0 R" % a for a in annots)
        if c == 3:
            thread_pages.append(index)
        w.set(page_objects[index], entry + " >>")
    w.set(pages_root, "<< /Type /Pages /Count %d /Kids [%s] /Resources %d 0 R /MediaBox [0 0 612 792] >>" % (
        total, " ".join("%d 0 R" % p for p in page_objects), resources))

    # Bookmarks: one per chapter, one per section below it, and the dropped
    # appendix's bookmark, dead as its link.
    chapter_items = [w.reserve() for _ in chapters]
    appendix_item = w.reserve()
    for c, (title, count) in enumerate(chapters):
        first = chapter_first[c]
        kids = [w.reserve() for _ in range(count - 1)]
        for s, kid in enumerate(kids, start=1):
            links = []
            if s > 1:
                links.append("/Prev %d 0 R" % kids[s - 2])
            if s < len(kids):
                links.append("/Next %d 0 R" % kids[s])
            w.set(kid, "<< /Title %s /Parent %d 0 R /Dest [%d 0 R /Fit] %s >>" % (
                pdf_string("Section %d.%d" % (c + 1, s)).decode("latin-1"), chapter_items[c], page_objects[first + s], " ".join(links)))
        entry = "<< /Title %s /Parent %d 0 R /A << /S /GoTo /D (chapter%d) >>" % (
            pdf_string("Chapter %d: %s" % (c + 1, title)).decode("latin-1"), outlines, c + 1)
        if kids:
            entry += " /First %d 0 R /Last %d 0 R /Count %d" % (kids[0], kids[-1], -len(kids) if c % 2 else len(kids))
        if c > 0:
            entry += " /Prev %d 0 R" % chapter_items[c - 1]
        entry += " /Next %d 0 R" % (chapter_items[c + 1] if c < len(chapters) - 1 else appendix_item)
        w.set(chapter_items[c], entry + " >>")
    w.set(appendix_item, "<< /Title (Appendix) /Parent %d 0 R /A << /S /GoTo /D (appendix) >> /Prev %d 0 R >>" % (
        outlines, chapter_items[-1]))
    w.set(outlines, "<< /Type /Outlines /First %d 0 R /Last %d 0 R /Count %d >>" % (chapter_items[0], appendix_item, len(chapters) + 1))

    names = " ".join("(chapter%d) [%d 0 R /XYZ 0 792 0]" % (c + 1, page_objects[chapter_first[c]]) for c in range(len(chapters)))
    dests = w.add("<< /Names [%s] >>" % names)

    # An article thread through the chapter on links.
    thread = w.reserve()
    beads = [w.reserve() for _ in thread_pages]
    for k, bead in enumerate(beads):
        entry = "<< /Type /Bead /T %d 0 R /N %d 0 R /V %d 0 R /P %d 0 R /R [72 300 540 700] >>" % (
            thread, beads[(k + 1) % len(beads)], beads[k - 1], page_objects[thread_pages[k]])
        w.set(bead, entry)
    w.set(thread, "<< /Type /Thread /F %d 0 R /I << /Title (Links in depth) >> >>" % beads[0])
    for k, index in enumerate(thread_pages):
        body = w.objects[page_objects[index] - 1].decode("latin-1")
        w.set(page_objects[index], body[:-3] + " /B [%d 0 R] >>" % beads[k])

    w.set(catalog, "<< /Type /Catalog /Pages %d 0 R /Outlines %d 0 R /Names << /Dests %d 0 R >> /Threads [%d 0 R] /PageMode /UseOutlines >>" % (
        pages_root, outlines, dests, thread))
    w.set(info, "<< /Title (Orvindale Handbook) /Author (Orvindale Samples) /Subject (A sample manual) /Keywords (sample, handbook) /Creator (make-samples.py) >>")
    w.write(path, catalog, info)


def letter(path, number, pages):
    w = Writer()
    catalog, pages_root, info = w.reserve(), w.reserve(), w.reserve()
    font = w.add("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>")
    kids = []
    for p in range(pages):
        lines = [(72, 720, 18, "Letter %d" % number), (72, 690, 12, "Page %d of %d" % (p + 1, pages))]
        lines += [(72, 650 - 20 * k, 11, "Line %d of letter %d, page %d." % (k + 1, number, p + 1)) for k in range(8)]
        content = w.stream(text_content(lines))
        kids.append(w.add("<< /Type /Page /Parent %d 0 R /MediaBox [0 0 595 842] /Contents %d 0 R /Resources << /Font << /F1 %d 0 R >> >> >>" % (pages_root, content, font)))
    w.set(pages_root, "<< /Type /Pages /Count %d /Kids [%s] >>" % (pages, " ".join("%d 0 R" % k for k in kids)))
    w.set(catalog, "<< /Type /Catalog /Pages %d 0 R >>" % pages_root)
    w.set(info, "<< /Title (Letter %d) /Author (Orvindale Samples) >>" % number)
    w.write(path, catalog, info)


def indexed_guide(path):
    """A short guide whose last page is an index: its numbers, and no other
    numbers of the document, are page references (what page links are for)."""
    topics = [("Paper", "Choose a paper that suits the binding."),
              ("Glue", "Glue holds the pages of a perfect binding."),
              ("Covers", "A cover wraps the block of pages."),
              ("Stitching", "Saddle stitching holds folded sheets."),
              ("Trimming", "Trim the block after binding.")]
    index = [("Binding", "2, 4"), ("Covers", "3"), ("Glue", "2"), ("Paper", "1, 5"), ("Stitching", "4"),
             ("Trimming", "5")]
    w = Writer()
    catalog, pages_root, info = w.reserve(), w.reserve(), w.reserve()
    font = w.add("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>")
    contents = [text_content([(72, 720, 24, title), (72, 680, 12, text)]) for title, text in topics]
    contents.append(text_content([(72, 720, 24, "Index")] +
                                 [(72, 680 - 20 * k, 12, "%s, %s" % entry) for k, entry in enumerate(index)]))
    kids = [w.add("<< /Type /Page /Parent %d 0 R /Contents %d 0 R >>" % (pages_root, w.stream(content)))
            for content in contents]
    w.set(pages_root, "<< /Type /Pages /Count %d /Kids [%s] /MediaBox [0 0 612 792] /Resources << /Font << /F1 %d 0 R >> >> >>" % (
        len(kids), " ".join("%d 0 R" % k for k in kids), font))
    w.set(catalog, "<< /Type /Catalog /Pages %d 0 R >>" % pages_root)
    w.set(info, "<< /Title (Binding guide) /Author (Orvindale Samples) >>")
    w.write(path, catalog, info)


def outline_list(path):
    """A bookmark list for the handbook: level from 0, title, fit, page from
    1, zoom percent, one bookmark a line."""
    rows = [(0, "Contents", 0, 2, 100), (0, "Getting Started", 1, 1, 100), (1, "First steps", 0, 3, 100),
            (0, "Working with Files", 1, 6, 100), (0, "Printing", 1, 23, 100), (1, "Page setup", 0, 24, 100)]
    with open(path, "w", newline="\n") as f:
        for row in rows:
            f.write("%d,%s,%d,%d,%d\n" % row)


def merge_control(path):
    """A merge control file: two outputs, each after its "-f" line, made from
    the letters beside it; a page choice and a TAB may come before a path."""
    lines = ["-f letters-all.pdf", "letter-1.pdf", "2-3\tletter-2.pdf", "letter-3.pdf",
             "-f letters-odd.pdf", "odd\tletter-2.pdf", "1\tletter-1.pdf"]
    with open(path, "w", newline="\n") as f:
        f.write("\n".join(lines) + "\n")


def numbered(path, pages):
    """Every page prints "Page N of PAGES" large, so a split's outputs can be
    checked by their text."""
    w = Writer()
    catalog, pages_root, info = w.reserve(), w.reserve(), w.reserve()
    font = w.add("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>")
    kids = []
    for p in range(pages):
        content = w.stream(text_content([(72, 600, 48, "Page %d" % (p + 1)), (72, 560, 14, "of %d" % pages)]))
        kids.append(w.add("<< /Type /Page /Parent %d 0 R /Contents %d 0 R >>" % (pages_root, content)))
    w.set(pages_root, "<< /Type /Pages /Count %d /Kids [%s] /MediaBox [0 0 612 792] /Resources << /Font << /F1 %d 0 R >> >> >>" % (
        pages, " ".join("%d 0 R" % k for k in kids), font))
    w.set(catalog, "<< /Type /Catalog /Pages %d 0 R >>" % pages_root)
    w.set(info, "<< /Title (Numbered pages) /Author (Orvindale Samples) >>")
    w.write(path, catalog, info)


def cabinet(entries):
    """The bytes of a cabinet (docs/cabinet-format.md) of (key, kind, value)."""
    out = struct.pack(">I", len(entries))
    for key, kind, value in entries:
        k = key.encode("utf-8")
        out += struct.pack(">I", len(k)) + k + bytes([kind])
        if kind == 1:
            out += struct.pack(">i", value)
        elif kind == 2:
            out += bytes([1 if value else 0])
        elif kind == 3:
            out += struct.pack(">d", value)
        elif kind in (5, 6):
            b = value.encode("latin-1" if kind == 5 else "utf-8")
            out += struct.pack(">I", len(b)) + b
        elif kind == 8:
            out += value
    return out


def bates_profile(path):
    """A stamp profile with one text stamp: "ABC" and a six-digit Bates
    number, Helvetica 10 points, 36 points from the right edge and 24 above
    the bottom of every page."""
    stamp = cabinet([
        ("kStampType", 1, 0), ("kStampNameE", 5, "Bates"), ("kTextE", 5, "ABC$BatesNo[1]"),
        ("kStyleStandardC", 1, 4), ("kSizeE", 1, 10), ("kColorFontC", 1, 0), ("kUnitC", 1, 3),
        ("kHorizontalC", 1, 1), ("kHorizontalS", 3, 36.0), ("kVerticalC", 1, 1), ("kVerticalS", 3, 24.0),
        ("kOpacityS", 1, 100), ("kOverlay", 2, True),
    ])
    with open(path, "wb") as f:
        f.write(b"\x89CAB" + struct.pack(">I", 1) + cabinet([("kNumberOfStamps", 1, 1), ("kStamp0", 8, stamp)]))


def mail_merge_form(path, text_fields=None):
    """A one-page form to fill from a data file: text fields Name, Street,
    City and Note (Note checks its value with a script that alerts), a check
    box Member (on-state Yes), a radio group Size (S, M, L) and a combo box
    Colour. With text_fields, only that many text fields F1, F2, ...
    instead."""
    w = Writer()
    catalog, pages_root, page, info = w.reserve(), w.reserve(), w.reserve(), w.reserve()
    font = w.add("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>")
    dingbats = w.add("<< /Type /Font /Subtype /Type1 /BaseFont /ZapfDingbats >>")
    da = "/DA (/Helv 10 Tf 0 g)"
    fields, annots, lines = [], [], [(72, 780, 16, "Membership form")]

    def widget(extra, rect):
        return "/Type /Annot /Subtype /Widget /F 4 /P %d 0 R /Rect [%d %d %d %d] /MK << /BC [0 0 0] >> %s" % ((page,) + rect + (extra,))

    def text_field(name, y, script=None):
        lines.append((72, y + 5, 10, name + ":"))
        aa = ""
        if script:
            aa = " /AA << /V << /S /JavaScript /JS %s >> >>" % pdf_string(script).decode("latin-1")
        number = w.add("<< %s /FT /Tx /T %s%s >>" % (widget(da, (180, y, 500, y + 18)), pdf_string(name).decode("latin-1"), aa))
        fields.append(number)
        annots.append(number)

    if text_fields:
        for k in range(text_fields):
            text_field("F%d" % (k + 1), 740 - 32 * k)
    else:
        for k, name in enumerate(["Name", "Street", "City"]):
            text_field(name, 740 - 36 * k)
        text_field("Note", 632, 'if (event.value.length > 200) app.alert("Note is too long");')
        check_on = w.stream(b"q 0 g BT /ZaDb 12 Tf 2 3 Td (4) Tj ET Q\n", "/Type /XObject /Subtype /Form /BBox [0 0 16 16] /Resources << /Font << /ZaDb %d 0 R >> >> " % dingbats)
        check_off = w.stream(b"\n", "/Type /XObject /Subtype /Form /BBox [0 0 16 16] ")
        lines.append((72, 601, 10, "Member:"))
        member = w.add("<< %s /FT /Btn /T (Member) /V /Off /AS /Off /AP << /N << /Yes %d 0 R /Off %d 0 R >> >> >>" % (
            widget("", (180, 596, 196, 612)), check_on, check_off))
        fields.append(member)
        annots.append(member)
        lines.append((72, 565, 10, "Size:"))
        size = w.reserve()
        kids = []
        for k, state in enumerate(["S", "M", "L"]):
            dot = w.stream(b"q 0 g BT /ZaDb 10 Tf 3 4 Td (l) Tj ET Q\n", "/Type /XObject /Subtype /Form /BBox [0 0 16 16] /Resources << /Font << /ZaDb %d 0 R >> >> " % dingbats)
            off = w.stream(b"\n", "/Type /XObject /Subtype /Form /BBox [0 0 16 16] ")
            x = 180 + 60 * k
            lines.append((x + 20, 565, 10, state))
            kid = w.add("<< %s /Parent %d 0 R /AS /Off /AP << /N << /%s %d 0 R /Off %d 0 R >> >> >>" % (
                widget("", (x, 560, x + 16, 576)), size, state, dot, off))
            kids.append(kid)
            annots.append(kid)
        w.set(size, "<< /FT /Btn /Ff 49152 /T (Size) /V /Off /Kids [%s] >>" % " ".join("%d 0 R" % k for k in kids))
        fields.append(size)
        lines.append((72, 529, 10, "Colour:"))
        colour = w.add("<< %s /FT /Ch /Ff 131072 /T (Colour) /Opt [(Red) (Green) (Blue)] >>" % (
            widget(da, (180, 524, 300, 542)),))
        fields.append(colour)
        annots.append(colour)
    content = w.stream(text_content(lines))
    w.set(page, "<< /Type /Page /Parent %d 0 R /MediaBox [0 0 595 842] /Contents %d 0 R /Resources << /Font << /F1 %d 0 R >> >> /Annots [%s] >>" % (
        pages_root, content, font, " ".join("%d 0 R" % a for a in annots)))
    w.set(pages_root, "<< /Type /Pages /Count 1 /Kids [%d 0 R] >>" % page)
    form = "<< /Fields [%s] /DA (/Helv 10 Tf 0 g) /DR << /Font << /Helv %d 0 R /ZaDb %d 0 R >> >> >>" % (
        " ".join("%d 0 R" % f for f in fields), font, dingbats)
    w.set(catalog, "<< /Type /Catalog /Pages %d 0 R /AcroForm %s >>" % (pages_root, form))
    w.set(info, "<< /Title (Membership form) /Author (Orvindale Samples) >>")
    w.write(path, catalog, info)


def mail_merge_csv(path, count, columns=None):
    """Records for the membership form: a header, then `count` records with
    quoted commas, doubled quotes, line breaks inside quotes and names
    beyond ASCII. With columns, F1..Fn filled with "r<row>c<column>"."""
    first = ["Zoë", "Åsa", "Jürgen", "Ana, Maria", "O'Neil", "Łukasz", "Chloé", "Mátyás", "Søren", "Ren"]
    last = ["Brontë", "Ström", "Müller", "Ruiz", "Dwyer", "Wałęsa", "Dubois", "Kovács", "Kierkegaard", "Li"]
    sizes = ["S", "M", "L"]
    colours = ["Red", "Green", "Blue"]

    def quoted(text):
        return '"' + text.replace('"', '""') + '"'

    with open(path, "w", encoding="utf-8", newline="\n") as f:
        if columns:
            f.write(",".join("F%d" % (c + 1) for c in range(columns)) + "\n")
            for r in range(1, count + 1):
                f.write(",".join("r%dc%d" % (r, c + 1) for c in range(columns)) + "\n")
            return
        f.write("Name,Street,City,Note,Member,Size,Colour\n")
        for r in range(1, count + 1):
            name = "%s %s %d" % (first[r % 10], last[(r // 10) % 10], r)
            street = '%d "Old" Mill Road, Unit %d' % (r, r % 7 + 1)
            note = "Joined in %d.\nSecond line of record %d." % (2000 + r % 25, r) if r % 4 == 0 else "Record %d" % r
            member = "Yes" if r % 2 else "Off"
            f.write(",".join([quoted(name), quoted(street), "Vienna" if r % 3 else quoted("Graz, Styria"),
                              quoted(note), member, sizes[r % 3], colours[r % 3]]) + "\n")


if __name__ == "__main__":
    if len(sys.argv) == 4 and sys.argv[1] == "--numbered":
        numbered(sys.argv[2], int(sys.argv[3]))
        sys.exit(0)
    if len(sys.argv) == 5 and sys.argv[1] == "--merge-bench":
        # --merge-bench FORM CSV RECORDS: a form of 20 text fields and its data.
        mail_merge_form(sys.argv[2], text_fields=20)
        mail_merge_csv(sys.argv[3], int(sys.argv[4]), columns=20)
        sys.exit(0)
    os.makedirs(SAMPLES, exist_ok=True)
    handbook(os.path.join(SAMPLES, "handbook.pdf"))
    for number, pages in ((1, 2), (2, 3), (3, 1)):
        letter(os.path.join(SAMPLES, "letter-%d.pdf" % number), number, pages)
    numbered(os.path.join(SAMPLES, "numbered.pdf"), 300)
    indexed_guide(os.path.join(SAMPLES, "indexed.pdf"))
    outline_list(os.path.join(SAMPLES, "outline.csv"))
    merge_control(os.path.join(SAMPLES, "merge-control.txt"))
    bates_profile(os.path.join(SAMPLES, "bates.nxp"))
    mail_merge_form(os.path.join(SAMPLES, "membership-form.pdf"))
    mail_merge_csv(os.path.join(SAMPLES, "members.csv"), 100)
