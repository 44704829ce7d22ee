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
  const table = defineTexts({
    da: { title: "Opgaver", empty: "Ingen opgaver", tabs: { open: "Åbne", done: "Færdige" } },
    en: { title: "Tasks", tabs: { open: "Open" } },
  });

  it("fills missing keys and groups from Danish and gives a missing language the Danish record", () => {
    expect(textsFor(table, "en")).toEqual({ title: "Tasks", empty: "Ingen opgaver", tabs: { open: "Open", done: "Færdige" } });
    expect(textsFor(table, "sv")).toEqual(table.da);
    expect(textsFor(table, "xx")).toEqual(table.da);
  });

  it("resolves each language once", () => {
    expect(textsFor(table, "en")).toBe(textsFor(table, "en"));
  });
});
