import { describe, expect, it } from "vitest";
import { languageFromSystem, localeForLanguage, normalizeLanguage } from "./languages";
import { fillPlaceholders, localizedText } from "./placeholders";
import { defineTexts, textsFor } from "./textTable";

describe("languages", () => {
  it.each([
    ["nb-NO", "no"],
    ["nn", "no"],
    ["no_NO", "no"],
    ["da-DK", "da"],
    ["SV-se", "sv"],
    ["de-AT", "de"],
    ["fr-FR", "en"],
    ["en-GB", "en"],
    ["", "en"],
  ])("system locale %j → %s", (locale, language) => {
    expect(languageFromSystem(locale)).toBe(language);
  });

  it.each([
    ["de", "de"],
    ["nb", "da"],
    ["", "da"],
    [undefined, "da"],
    ["EN", "da"],
  ])("normalizeLanguage(%j) → %s", (code, language) => {
    expect(normalizeLanguage(code)).toBe(language);
  });

  it("formats a Norwegian date with nb-NO and anything unknown with en-US", () => {
    expect(localeForLanguage("no")).toBe("nb-NO");
    expect(localeForLanguage("xx")).toBe("en-US");
    const date = new Date(Date.UTC(2025, 2, 9));
    const format = (language: string) =>
      date.toLocaleDateString(localeForLanguage(language), { day: "numeric", month: "long", timeZone: "UTC" });
    expect(format("no")).toBe("9. mars");
    expect(format("de")).toBe("9. März");
  });
});

describe("localizedText", () => {
  const onlyDanishAndEnglish = { da: "Indbakke", en: "Inbox" };
  it.each([
    ["a plain text unchanged", "Fast tekst", "de", "Fast tekst"],
    ["the language's entry", onlyDanishAndEnglish, "en", "Inbox"],
    ["Danish for a missing language", onlyDanishAndEnglish, "de", "Indbakke"],
    ["English when Danish is missing too", { en: "Inbox" }, "sv", "Inbox"],
    ["the empty text for an empty record", {}, "da", ""],
    ["the empty text for none", undefined, "da", ""],
  ])("gives %s", (_, value, language, expected) => {
    expect(localizedText(value, language)).toBe(expected);
  });
});

describe("fillPlaceholders", () => {
  it.each([
    ["{count} emails selected", { count: 3 }, "3 emails selected"],
    ["{count} of {count}", { count: 2 }, "2 of {count}"],
    ["{active}/{total} agents active", { active: 0, total: 7 }, "0/7 agents active"],
    ["{emails} mails, {emails} read; {customers} customers, {deals} deals", { emails: 40 }, "40 mails, 40 read; 0 customers, 0 deals"],
    ["{deals} deals and {deals} more", { emails: 1, deals: 5 }, "5 deals and 5 more"],
    ["Price {total}", { total: "$& 5" }, "Price $& 5"],
    ["Hello {name}", {}, "Hello {name}"],
  ])("%j with %j", (text, values, expected) => {
    expect(fillPlaceholders(text, values)).toBe(expected);
  });
});

describe("text tables", () => {
  const da = { title: "Opgaver", tabs: { open: "Åbne", done: "Færdige" } };
  const table = defineTexts({
    da,
    en: { title: "Tasks", tabs: { open: "Open", done: "Done" } },
    no: { title: "Oppgaver", tabs: { open: "Åpne", done: "Ferdige" } },
    sv: { title: "Uppgifter", tabs: { open: "Öppna", done: "Klara" } },
    de: { title: "Aufgaben", tabs: { open: "Offen", done: "Erledigt" } },
  });

  it("gives each language its record and a code outside the five the Danish one", () => {
    expect(textsFor(table, "sv").tabs.done).toBe("Klara");
    expect(textsFor(table, "xx")).toBe(table.da);
    expect(textsFor(table, "")).toBe(table.da);
  });

  it("refuses, at type-check time, a table with a gap or an invented key", () => {
    const complete = { en: table.en, no: table.no, sv: table.sv };
    // @ts-expect-error a language is missing
    defineTexts({ da, ...complete });
    // @ts-expect-error a key is missing in one language
    defineTexts({ da, ...complete, de: { tabs: { open: "Offen", done: "Erledigt" } } });
    // @ts-expect-error a key is missing inside a group
    defineTexts({ da, ...complete, de: { title: "Aufgaben", tabs: { open: "Offen" } } });
    // @ts-expect-error a key Danish does not have
    defineTexts({ da, ...complete, de: { ...table.de, extra: "Extra" } });
  });
});
