"""The bytes of a PDF file made of whole objects, for the bench's generators."""


def pdf_bytes(objects, root=1, header=b"%PDF-1.7\n%\xe2\xe3\xcf\xd3\n"):
    """objects: the bodies of objects 1, 2, ... (bytes, or str written as Latin-1);
    root: the number of the catalog. Answers the file with its cross-reference table."""
    data = bytearray(header)
    offsets = []
    for number, body in enumerate(objects, 1):
        offsets.append(len(data))
        if isinstance(body, str):
            body = body.encode("latin-1")
        data += b"%d 0 obj\n" % number + body + b"\nendobj\n"
    xref = len(data)
    data += b"xref\n0 %d\n0000000000 65535 f \n" % (len(objects) + 1)
    for offset in offsets:
        data += b"%010d 00000 n \n" % offset
    data += b"trailer\n<< /Size %d /Root %d 0 R >>\nstartxref\n%d\n%%%%EOF\n" % (len(objects) + 1, root, xref)
    return bytes(data)
