#!/usr/bin/env python3
"""make_layered.py FOLDER COUNT [--field] [--no-list]: COUNT layered PDF files in FOLDER.

Each file (layered-0001.pdf ...) has 1 to 7 pages (a fixed pseudo-random
choice); every page draws its label in the layer "Text", which the default
view shows, and a red block in the layer "DRAFT", which it hides. With
--field the first page holds a text field "Name" (the merge then takes the
general way, as it does for forms). With --no-list the catalog lists no
layers (the same pages, for a merge to compare with). Written with the
standard library alone."""
import os
import random
import sys

from pdf_file import pdf_bytes


def layered(pages, field, listed):
    objects = []

    def add(body):
        objects.append(body)
        return len(objects)

    text = add("<< /Type /OCG /Name (Text) >>")
    draft = add("<< /Type /OCG /Name (DRAFT) >>")
    font = add("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>")
    tree = add(None)
    kids = []
    for k in range(1, pages + 1):
        content = (f"/OC /T BDC BT /F1 24 Tf 72 760 Td (Page {k}) Tj ET EMC\n"
                   "/OC /D BDC 1 0 0 rg 150 250 300 300 re f EMC\n")
        stream = add(f"<< /Length {len(content)} >>\nstream\n{content}\nendstream")
        kids.append(add(f"<< /Type /Page /Parent {tree} 0 R /MediaBox [0 0 595 842] /Contents {stream} 0 R "
                        f"/Resources << /Font << /F1 {font} 0 R >> /Properties << /T {text} 0 R /D {draft} 0 R >> >> >>"))
    form = ""
    if field:
        widget = add(f"<< /Type /Annot /Subtype /Widget /FT /Tx /T (Name) /Rect [72 700 372 724] "
                     f"/DA (/Helv 12 Tf 0 g) /F 4 /P {kids[0]} 0 R >>")
        objects[kids[0] - 1] = objects[kids[0] - 1][:-3] + f" /Annots [{widget} 0 R] >>"
        form = (f" /AcroForm << /Fields [{widget} 0 R] /DR << /Font << /Helv {font} 0 R >> >> "
                "/DA (/Helv 12 Tf 0 g) >>")
    objects[tree - 1] = f"<< /Type /Pages /Count {pages} /Kids [{' '.join(f'{n} 0 R' for n in kids)}] >>"
    layers = (f" /OCProperties << /OCGs [{text} 0 R {draft} 0 R] /D << /Name (Default) /Order [{text} 0 R {draft} 0 R] "
              f"/ON [{text} 0 R] /OFF [{draft} 0 R] >> >>") if listed else ""
    catalog = add(f"<< /Type /Catalog /Pages {tree} 0 R{form}{layers} >>")
    return pdf_bytes(objects, root=catalog, header=b"%PDF-1.7\n")


def main():
    folder, count = sys.argv[1], int(sys.argv[2])
    field = "--field" in sys.argv[3:]
    listed = "--no-list" not in sys.argv[3:]
    os.makedirs(folder, exist_ok=True)
    choice = random.Random(7)
    for index in range(1, count + 1):
        with open(os.path.join(folder, f"layered-{index:04d}.pdf"), "wb") as out:
            out.write(layered(choice.randint(1, 7), field, listed))


if __name__ == "__main__":
    main()
