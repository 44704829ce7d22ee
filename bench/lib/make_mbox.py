#!/usr/bin/env python3
"""Writes a generated mbox of small-business mail for the import benchmark: customers asking and
answering in threads (Message-ID, In-Reply-To, References), the owner's replies, newsletters with
list headers, invoices with a PDF, Danish and English, plain and multipart/alternative."""
import base64
import random
import sys
from datetime import datetime, timedelta, timezone
from email.utils import format_datetime

OWNER = "anna@nordlys-studio.dk"
PEOPLE = [(f"{first} {last}", f"{first.lower()}.{last.lower()}@{domain}")
          for first in ["Søren", "Mette", "James", "Lise", "Peter", "Emma", "Jonas", "Sarah"]
          for last in ["Holm", "Berg", "Smith", "Kjær"]
          for domain in ["kunde.dk", "example.com"]]
SUBJECTS_DA = ["Tilbud på ny hjemmeside", "Spørgsmål til fakturaen", "Møde om kampagnen",
               "Ændringer til logoet", "Adgang til CMS", "Leveringsdato"]
SUBJECTS_EN = ["Quote for the new website", "Question about the invoice", "Meeting about the campaign",
               "Changes to the logo", "Access to the CMS", "Delivery date"]
BODY_DA = ("Hej Anna,\n\nTak for sidst. Kan I sende et opdateret tilbud inden fredag? Vi vil gerne i gang "
           "med projektet i næste måned, og budgettet er godkendt.\n\n>From vores side er alt klar.\n\n"
           "Venlig hilsen\n{name}\n")
BODY_EN = ("Hi Anna,\n\nThanks for the call. Could you send the updated quote by Friday? We would like to "
           "start next month and the budget is approved.\n\nBest regards,\n{name}\n")
PDF = base64.encodebytes(b"%PDF-1.4\n" + b"0" * 3000 + b"\n%%EOF\n").decode()


def message(index, when, sender, to, subject, body, parent, html, attach, newsletter):
    mid = f"<bench-{index}@{sender[1].split('@')[1]}>"
    lines = [f"From {sender[1]} {when.strftime('%a %b %d %H:%M:%S %Y')}",
             f"From: {sender[0]} <{sender[1]}>", f"To: {to}", f"Subject: {subject}",
             f"Date: {format_datetime(when)}", f"Message-ID: {mid}", "MIME-Version: 1.0"]
    if parent:
        lines += [f"In-Reply-To: {parent}", f"References: {parent}"]
    if newsletter:
        lines += ["List-Unsubscribe: <https://news.example.com/u/123>", "Precedence: bulk"]
    text = "\n".join(l if not l.startswith("From ") else ">" + l for l in body.split("\n"))
    if not (html or attach):
        lines += ["Content-Type: text/plain; charset=utf-8", "Content-Transfer-Encoding: 8bit", "", text]
    else:
        lines += ['Content-Type: multipart/mixed; boundary="b1"', "", "--b1",
                  'Content-Type: multipart/alternative; boundary="b2"', "", "--b2",
                  "Content-Type: text/plain; charset=utf-8", "", text, "--b2",
                  "Content-Type: text/html; charset=utf-8", "",
                  "<html><body>" + "".join(f"<p>{p}</p>" for p in body.split("\n\n")) + "</body></html>",
                  "--b2--"]
        if attach:
            lines += ["--b1", 'Content-Type: application/pdf; name="faktura.pdf"',
                      "Content-Transfer-Encoding: base64", 'Content-Disposition: attachment; filename="faktura.pdf"',
                      "", PDF.rstrip("\n")]
        lines += ["--b1--"]
    return "\n".join(lines) + "\n\n", mid


def main():
    path, count = sys.argv[1], int(sys.argv[2])
    rng = random.Random(7)
    start = datetime(2025, 1, 1, 8, 0, tzinfo=timezone.utc)
    open_threads = []
    with open(path, "w", encoding="utf-8") as out:
        for index in range(count):
            when = start + timedelta(minutes=5 * index)
            roll = rng.random()
            if roll < 0.3 and open_threads:
                parent_mid, subject, person = open_threads.pop(rng.randrange(len(open_threads)))
                sender = ("Anna Jensen", OWNER) if rng.random() < 0.6 else person
                to = person[1] if sender[1] == OWNER else OWNER
                text, mid = message(index, when, sender, to, "Re: " + subject,
                                    BODY_DA.format(name=sender[0]), parent_mid, False, False, False)
            elif roll < 0.4:
                text, mid = message(index, when, ("Nyhedsbrev", "news@news.example.com"), OWNER,
                                    f"Ugens nyheder nr. {index}", BODY_EN.format(name="The team"), None, True, False, True)
            else:
                person = rng.choice(PEOPLE)
                danish = person[1].endswith(".dk")
                subject = rng.choice(SUBJECTS_DA if danish else SUBJECTS_EN) + f" #{index}"
                body = (BODY_DA if danish else BODY_EN).format(name=person[0])
                text, mid = message(index, when, person, OWNER, subject, body, None,
                                    rng.random() < 0.5, rng.random() < 0.1, False)
                open_threads.append((mid, subject, person))
                if len(open_threads) > 200:
                    open_threads.pop(0)
            out.write(text)


if __name__ == "__main__":
    main()
