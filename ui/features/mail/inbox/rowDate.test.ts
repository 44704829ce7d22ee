import { formatRowDate } from "./rowDate";

// Local noon on a Wednesday, so "days ago" never crosses a date-line surprise.
const now = new Date(2024, 4, 15, 12, 0).getTime();
const hoursAgo = (hours: number) => new Date(now - hours * 3_600_000).toISOString();

describe("formatRowDate", () => {
  it.each([
    ["today in Danish: hour and minute", hoursAgo(2), "da", /^10[.:]00$/],
    ["today in English", hoursAgo(2), "en", /^10:00\s?AM$/],
    ["23 hours is still today's rule", hoursAgo(23), "de", /^13:00$/],
    ["one whole day", hoursAgo(24), "da", /^I går$/],
    ["a weekday within a week (da)", hoursAgo(24 * 3), "da", /^søn\.?$/],
    ["a weekday within a week (sv)", hoursAgo(24 * 3), "sv", /^sön$/],
    ["a weekday within a week (de)", hoursAgo(24 * 3), "de", /^So\.?$/],
    ["day and month after a week (da)", hoursAgo(24 * 7), "da", /^8\. maj\.?$/],
    ["day and month after a week (en)", hoursAgo(24 * 40), "en", /^Apr 5$/],
    ["day and month after a week (no)", hoursAgo(24 * 40), "no", /^5\. apr\.?$/],
  ])("%s", (_name, receivedAt, language, expected) => {
    expect(formatRowDate(receivedAt, now, language, language === "da" ? "I går" : "Yesterday")).toMatch(expected);
  });

  it("an unreadable date shows nothing", () => {
    expect(formatRowDate("garbage", now, "da", "I går")).toBe("");
  });
});
