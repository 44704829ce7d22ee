#!/usr/bin/env python3
"""Writes PDF documents of many pages for the knowledge benchmark: make_knowledge_docs.py DIR DOCS PAGES.

Each page is a handbook section (a heading and a few paragraphs) drawn from a fixed vocabulary with
a fixed seed, so every run indexes the same text.
"""
import io
import random
import sys

TOPICS = ["levering", "returnering", "faktura", "betaling", "hosting", "domæne", "backup", "adgangskode",
          "garanti", "reklamation", "abonnement", "support", "åbningstider", "fragt", "rabat", "tilbud",
          "delivery", "invoice", "payment", "warranty", "refund", "subscription", "password", "shipping"]
WORDS = ("kunde ordre pris kroner dage uge måned hverdage system konto bruger side vare lager pakke "
         "kurv mail telefon adresse aftale periode vilkår regler gebyr moms kort bank overførsel "
         "customer order price days week month account user page item stock parcel address terms "
         "fee card bank transfer service team request answer time week").split()


def sentence(rng, topic):
    words = [rng.choice(WORDS) for _ in range(rng.randint(8, 16))]
    words.insert(rng.randint(0, len(words)), topic)
    return " ".join(words).capitalize() + "."


def page_lines(rng, number):
    topic = rng.choice(TOPICS)
    lines = ["%s %d" % (topic.capitalize(), number)]
    for _ in range(rng.randint(3, 5)):
        text = " ".join(sentence(rng, topic) for _ in range(rng.randint(2, 4)))
        while text:
            lines.append(text[:90])
            text = text[90:]
        lines.append("")
    return lines


def pdf(pages):
    objects = [b"<< /Type /Catalog /Pages 2 0 R >>", None,
               b"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>"]
    kids = []
    for lines in pages:
        content = [b"BT /F1 10 Tf 60 760 Td 13 TL"]
        for line in lines:
            escaped = line.encode("cp1252", "replace").replace(b"\\", b"\\\\").replace(b"(", b"\\(").replace(b")", b"\\)")
            content.append(b"(" + escaped + b") Tj T*")
        content.append(b"ET")
        data = b"\n".join(content)
        objects.append(b"<< /Length %d >>\nstream\n" % len(data) + data + b"\nendstream")
        contents = len(objects)
        objects.append(b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents %d 0 R "
                       b"/Resources << /Font << /F1 3 0 R >> >> >>" % contents)
        kids.append(len(objects))
    objects[1] = b"<< /Type /Pages /Kids [" + b" ".join(b"%d 0 R" % k for k in kids) + b"] /Count %d >>" % len(kids)
    out = io.BytesIO()
    out.write(b"%PDF-1.4\n")
    offsets = []
    for number, body in enumerate(objects, start=1):
        offsets.append(out.tell())
        out.write(b"%d 0 obj\n" % number + body + b"\nendobj\n")
    xref = out.tell()
    out.write(b"xref\n0 %d\n0000000000 65535 f \n" % (len(objects) + 1))
    for offset in offsets:
        out.write(b"%010d 00000 n \n" % offset)
    out.write(b"trailer\n<< /Size %d /Root 1 0 R >>\nstartxref\n%d\n%%%%EOF\n" % (len(objects) + 1, xref))
    return out.getvalue()


def main():
    directory, documents, pages = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
    rng = random.Random(22)
    for document in range(documents):
        with open("%s/handbook-%02d.pdf" % (directory, document + 1), "wb") as handle:
            handle.write(pdf([page_lines(rng, document * pages + page + 1) for page in range(pages)]))


if __name__ == "__main__":
    main()
