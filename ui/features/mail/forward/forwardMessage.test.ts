import { describe, expect, it } from "vitest";
import { textsFor } from "@/core/i18n";
import { forwardBody, forwardRequest, forwardSubject, isValidAddress, plainTextOf, type ForwardSource } from "./forwardMessage";
import { forwardTexts } from "./texts";

const en = textsFor(forwardTexts, "en");
const da = textsFor(forwardTexts, "da");

const source: ForwardSource = {
  subject: "Tilbud på rugbrød",
  sender: "bager@bageriet.dk",
  received: "tirsdag den 15. december 2026 kl. 09.30",
  html: "<p>Hej</p>\r\n<p>Se   tilbuddet</p>",
};

describe("forward subject", () => {
  it.each([
    ["FW: Møde", "en", "FW: Møde"],
    ["fwd: Møde", "da", "fwd: Møde"],
    ["Vs: Møde", "en", "Vs: Møde"],
    ["Møde", "en", "Fwd: Møde"],
    ["Møde", "da", "Vs: Møde"],
    ["Møde", "sv", "Vs: Møde"],
    // Only a real prefix counts, not a word that starts the same way.
    ["Fwding plans", "en", "Fwd: Fwding plans"],
    ["", "en", "Fwd: "],
  ])("%j in %s becomes %j", (subject, language, expected) => {
    expect(forwardSubject(subject, textsFor(forwardTexts, language))).toBe(expected);
  });
});

describe("plain text of the original", () => {
  it.each([
    ["five blank lines in a row leave one", "<div>a\n\n\n\n\n\nb</div>", "a\n\nb"],
    ["windows line ends", "a\r\n\r\n\r\n\r\nb", "a\n\nb"],
    ["runs of spaces and tabs", "<p>a \t  b</p>", "a b"],
    ["tags and entities", "<b>Pris:</b> 10&nbsp;&amp;&lt;kr&gt;", "Pris: 10\u00a0&<kr>"],
    ["empty body", "   ", ""],
  ])("%s", (_name, html, expected) => {
    expect(plainTextOf(html)).toBe(expected);
  });
});

describe("forward body", () => {
  it("puts the header block in the panel's language above the original", () => {
    expect(forwardBody(source, "", en)).toBe(
      [
        "",
        "---------- Original message ----------",
        "From: bager@bageriet.dk",
        "Date: tirsdag den 15. december 2026 kl. 09.30",
        "Subject: Tilbud på rugbrød",
        "",
        "Hej\nSe tilbuddet",
      ].join("\n"),
    );
    expect(forwardBody(source, "", da).split("\n").slice(1, 5)).toEqual([
      "---------- Oprindelig besked ----------",
      "Fra: bager@bageriet.dk",
      "Dato: tirsdag den 15. december 2026 kl. 09.30",
      "Emne: Tilbud på rugbrød",
    ]);
  });

  it("starts with the written message and an empty line", () => {
    expect(forwardBody(source, "Se nedenfor", en)).toBe(`Se nedenfor\n\n${forwardBody(source, "", en)}`);
    expect(forwardBody(source, "  \n ", en)).toBe(forwardBody(source, "", en));
  });
});

describe("forward validation", () => {
  it.each([
    ["a@b.dk", true],
    ["anna.berg@firma.example.com", true],
    ["a@b", false],
    ["a b@c.dk", false],
    ["a@b@c.dk", false],
    ["a@b.dk, c@d.dk", false],
    ["a@b.dk,c@d.dk", false],
    ["", false],
  ])("%j valid: %s", (address, valid) => {
    expect(isValidAddress(address)).toBe(valid);
  });

  it.each([
    ["empty recipient", { to: "  ", cc: "" }],
    ["two recipients", { to: "a@b.dk, c@d.dk", cc: "" }],
    ["bad copy", { to: "a@b.dk", cc: "nope" }],
  ])("refuses %s with one message", (_name, input) => {
    expect(forwardRequest({ ...input, message: "" }, source, en)).toEqual({ error: "Enter a valid email" });
    expect(forwardRequest({ ...input, message: "" }, source, da)).toEqual({ error: "Indtast en gyldig email" });
  });

  it("trims the addresses and leaves out a copy field opened but left empty", () => {
    const outcome = forwardRequest({ to: " anna@firma.dk ", cc: "   ", message: "" }, source, en);
    expect(outcome).toEqual({
      request: { to: "anna@firma.dk", subject: "Fwd: Tilbud på rugbrød", body: forwardBody(source, "", en) },
    });
    expect("request" in outcome && "cc" in outcome.request).toBe(false);
    expect(forwardRequest({ to: "anna@firma.dk", cc: " bo@firma.dk ", message: "" }, source, en)).toMatchObject({
      request: { cc: "bo@firma.dk" },
    });
  });
});
