import { describe, expect, it, vi } from "vitest";
import type { Booking, BookingLink } from "../calendarRecords";
import { addressPath, durationText, loadUpcomingMeetings, normalizeSlug, ownerName, sortLinkUse } from "./bookingRules";

const link = (id: string, extra: Partial<BookingLink> = {}): BookingLink => ({
  id,
  name: `Link ${id}`,
  slug: id,
  duration_minutes: 30,
  is_active: true,
  booking_url: `http://127.0.0.1:8080/book/anna/${id}`,
  created_at: "2026-01-01T10:00:00Z",
  ...extra,
});
const booking = (id: string, start: string): Booking => ({ id, scheduled_start: start, guest_name: id, guest_email: `${id}@kunde.dk`, status: "confirmed" });

describe("slug", () => {
  it.each([
    ["Mit Møde", "mit-m-de"],
    ["Kaffe-Snak 30", "kaffe-snak-30"],
    ["ÆØÅ", "---"],
    ["intro/call?x=1", "intro-call-x-1"],
  ])("%s becomes %s", (typed, slug) => {
    expect(normalizeSlug(typed)).toBe(slug);
  });
});

describe("duration text", () => {
  it.each([
    [15, "15 min"],
    [45, "45 min"],
    [60, "1 time"],
    [90, "1t 30m"],
    [120, "2 timer"],
    [150, "2t 30m"],
  ])("%i minutes read %s", (minutes, text) => {
    expect(durationText(minutes)).toBe(text);
  });
});

describe("owner name and address", () => {
  it("reads the booking name from the first link and falls back without links", () => {
    expect(ownerName([link("a", { booking_url: "https://norva.dk/book/anna-jensen/intro" }), link("b")], "dit-navn")).toBe("anna-jensen");
    expect(ownerName([], "dit-navn")).toBe("dit-navn");
  });

  it("shows the address without scheme and host", () => {
    expect(addressPath("https://norva.dk/book/anna/intro")).toBe("/book/anna/intro");
  });
});

describe("upcoming meetings", () => {
  const now = new Date("2026-03-18T12:00:00Z");

  it("skips a link whose bookings fail and keeps the other links' future bookings, earliest first", async () => {
    const bookingsOf = vi.fn(async (id: string) => {
      if (id === "second") throw new Error("boom");
      if (id === "first") return [booking("late", "2026-03-25T09:00:00Z"), booking("past", "2026-03-17T09:00:00Z")];
      return [booking("early", "2026-03-19T09:00:00Z")];
    });
    const warn = vi.spyOn(console, "warn").mockImplementation(() => {});
    const meetings = await loadUpcomingMeetings([link("first"), link("second"), link("third")], bookingsOf, now);
    expect(meetings.map((meeting) => [meeting.id, meeting.linkName])).toEqual([
      ["early", "Link third"],
      ["late", "Link first"],
    ]);
    // One link after the other, in list order.
    expect(bookingsOf.mock.calls.map(([id]) => id)).toEqual(["first", "second", "third"]);
    warn.mockRestore();
  });

  it("lists the ten earliest of twelve future bookings and never one in the past", async () => {
    const future = Array.from({ length: 12 }, (_, index) => booking(`b${index}`, new Date(now.getTime() + (12 - index) * 3_600_000).toISOString()));
    const meetings = await loadUpcomingMeetings([link("only")], async () => [...future, booking("gone", "2026-03-18T11:59:00Z")], now);
    expect(meetings).toHaveLength(10);
    expect(meetings[0].id).toBe("b11");
    expect(meetings.map((meeting) => meeting.id)).not.toContain("b0");
    expect(meetings.map((meeting) => meeting.id)).not.toContain("gone");
  });
});

describe("booking activity order", () => {
  const entries = [
    { link: link("old", { created_at: "2026-01-01T10:00:00Z" }), count: 9 },
    { link: link("new", { created_at: "2026-03-01T10:00:00Z" }), count: 1 },
    { link: link("mid", { created_at: "2026-02-01T10:00:00Z" }), count: 4 },
  ];
  it.each([
    ["most-used", ["old", "mid", "new"]],
    ["recent", ["new", "mid", "old"]],
  ] as const)("%s", (sort, ids) => {
    expect(sortLinkUse(entries, sort).map((entry) => entry.link.id)).toEqual(ids);
  });
});
