#!/usr/bin/env python3
"""Writes the small knowledge-document fixtures beside this script (standard library only).

Run again after changing it; the files are committed so the tests need no Python.
"""
import hashlib
import io
import os
import struct
import zipfile
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))


def pdf(objects, trailer_extra=b""):
    """A PDF from numbered object bodies (1-based), with a correct cross-reference table."""
    out = io.BytesIO()
    out.write(b"%PDF-1.4\n%\xe2\xe3\xcf\xd3\n")
    offsets = []
    for number, body in enumerate(objects, start=1):
        offsets.append(out.tell())
        out.write(b"%d 0 obj\n" % number + body + b"\nendobj\n")
    xref = out.tell()
    out.write(b"xref\n0 %d\n0000000000 65535 f \n" % (len(objects) + 1))
    for offset in offsets:
        out.write(b"%010d 00000 n \n" % offset)
    out.write(b"trailer\n<< /Size %d /Root 1 0 R " % (len(objects) + 1) + trailer_extra + b">>\n")
    out.write(b"startxref\n%d\n%%%%EOF\n" % xref)
    return out.getvalue()


def stream(data, extra=b""):
    return b"<< /Length %d " % len(data) + extra + b">>\nstream\n" + data + b"\nendstream"


def text_page_objects(lines, encrypt=None):
    content = [b"BT /F1 12 Tf 72 740 Td 16 TL"]
    for line in lines:
        escaped = line.encode("cp1252").replace(b"\\", b"\\\\").replace(b"(", b"\\(").replace(b")", b"\\)")
        content.append(b"(" + escaped + b") Tj T*")
    content.append(b"ET")
    data = b"\n".join(content)
    if encrypt:
        data = encrypt(4, data)
    return [
        b"<< /Type /Catalog /Pages 2 0 R >>",
        b"<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R "
        b"/Resources << /Font << /F1 5 0 R >> >> >>",
        stream(data),
        b"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>",
    ]


def rc4(key, data):
    s = list(range(256))
    j = 0
    for i in range(256):
        j = (j + s[i] + key[i % len(key)]) % 256
        s[i], s[j] = s[j], s[i]
    out = bytearray()
    i = j = 0
    for byte in data:
        i = (i + 1) % 256
        j = (j + s[i]) % 256
        s[i], s[j] = s[j], s[i]
        out.append(byte ^ s[(s[i] + s[j]) % 256])
    return bytes(out)


PADDING = bytes.fromhex("28BF4E5E4E758A4164004E56FFFA01082E2E00B6D0683E802F0CA9FE6453697A")

LINES = [
    "Leveringsbetingelser",
    "Vi sender alle ordrer med GLS inden for to hverdage.",
    "Levering koster 49 kr. og er gratis ved køb over 500 kr.",
    "Returnering",
    "Varer kan returneres inden for 30 dage i original emballage.",
]


def encrypted_pdf():
    """Standard security handler, revision 2 (40-bit RC4), with a user password."""
    file_id = hashlib.md5(b"norva-fixture").digest()
    user = (b"hemmelig" + PADDING)[:32]
    owner = (b"ejer" + PADDING)[:32]
    o_value = rc4(hashlib.md5(owner).digest()[:5], user)
    permissions = -44
    key = hashlib.md5(user + o_value + struct.pack("<i", permissions) + file_id).digest()[:5]
    u_value = rc4(key, PADDING)

    def encrypt(number, data):
        object_key = hashlib.md5(key + struct.pack("<i", number)[:3] + b"\x00\x00").digest()[:10]
        return rc4(object_key, data)

    objects = text_page_objects(LINES, encrypt)
    objects.append(
        b"<< /Filter /Standard /V 1 /R 2 /O <" + o_value.hex().encode() + b"> /U <" + u_value.hex().encode()
        + b"> /P %d >>" % permissions
    )
    trailer = b"/Encrypt 6 0 R /ID [<" + file_id.hex().encode() + b"> <" + file_id.hex().encode() + b">] "
    return pdf(objects, trailer)


def scanned_pdf():
    """One page holding only an image, as a scanner writes it: no text at all."""
    width, height = 8, 8
    pixels = bytes((x * 31 + y * 17) % 256 for y in range(height) for x in range(width))
    image = zlib.compress(pixels)
    content = b"q 200 0 0 200 72 500 cm /Im1 Do Q"
    return pdf([
        b"<< /Type /Catalog /Pages 2 0 R >>",
        b"<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R "
        b"/Resources << /XObject << /Im1 5 0 R >> >> >>",
        stream(content),
        stream(image, b"/Type /XObject /Subtype /Image /Width %d /Height %d /ColorSpace /DeviceGray "
               b"/BitsPerComponent 8 /Filter /FlateDecode " % (width, height)),
    ])


def docx(paragraphs):
    """A Word document: (style or None, text) paragraphs."""
    body = []
    for style, text in paragraphs:
        props = '<w:pPr><w:pStyle w:val="%s"/></w:pPr>' % style if style else ""
        runs = "".join('<w:r><w:t xml:space="preserve">%s</w:t></w:r>' % part for part in text.split("|"))
        body.append("<w:p>%s%s</w:p>" % (props, runs))
    document = (
        '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>'
        '<w:document xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"><w:body>'
        + "".join(body) + "<w:sectPr/></w:body></w:document>"
    )
    content_types = (
        '<?xml version="1.0" encoding="UTF-8"?>'
        '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
        '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
        '<Default Extension="xml" ContentType="application/xml"/>'
        '<Override PartName="/word/document.xml" '
        'ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"/></Types>'
    )
    rels = (
        '<?xml version="1.0" encoding="UTF-8"?>'
        '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
        '<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/'
        'officeDocument" Target="word/document.xml"/></Relationships>'
    )
    out = io.BytesIO()
    with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as archive:
        for name, data in (("[Content_Types].xml", content_types), ("_rels/.rels", rels),
                           ("word/document.xml", document)):
            info = zipfile.ZipInfo(name, date_time=(2026, 1, 1, 0, 0, 0))
            info.compress_type = zipfile.ZIP_DEFLATED
            archive.writestr(info, data)
    return out.getvalue()


GOOD_DOCX = [
    ("Heading1", "Ofte stillede spørgsmål"),
    (None, "Her er svarene på det, kunderne oftest spørger om."),
    ("Heading2", "Hvad koster hosting?"),
    (None, "Hosting koster 149 kr. om måneden inklusive SSL-certifikat og daglig backup."),
    ("Heading2", "Hvordan nulstiller jeg min adgangskode?"),
    (None, "Klik på |\u201dGlemt adgangskode\u201d| på login-siden, så sender vi et link til din mail."),
    ("Heading2", "Hvornår har I åbent?"),
    (None, "Supporten har åbent hverdage fra 8 til 16."),
]


def write(name, data):
    with open(os.path.join(HERE, name), "wb") as handle:
        handle.write(data)


def main():
    write("delivery-terms.pdf", pdf(text_page_objects(LINES)))
    write("scanned.pdf", scanned_pdf())
    write("encrypted.pdf", encrypted_pdf())
    good = docx(GOOD_DOCX)
    write("faq.docx", good)
    # A Word file cut off in the middle: the zip's directory at the end is gone.
    write("corrupt.docx", good[: len(good) // 2])
    write("opening-hours.html",
          "<!doctype html><html><head><title>Åbningstider</title><style>p{color:red}</style></head><body>"
          "<h1>Åbningstider</h1><p>Butikken har åbent mandag til fredag 10&ndash;18.</p>"
          "<h2>Lørdag</h2><p>Lørdag har vi åbent 10&ndash;14.</p><script>alert(1)</script></body></html>"
          .encode("utf-8"))
    write("guide.md", "# Guide\n\nIntro text.\n\n## Backup\n\nWe take a backup every night at 02:00.\n".encode())
    write("empty.txt", b"")


if __name__ == "__main__":
    main()
