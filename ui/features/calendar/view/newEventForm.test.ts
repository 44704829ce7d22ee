import { describe, expect, it } from "vitest";
import type { ConnectedCalendar } from "../calendarRecords";
import { checkNewEvent, defaultProvider, type NewEventForm } from "./newEventForm";

const google: ConnectedCalendar = { id: "g-cal", name: "Arbejde", provider: "gmail", isPrimary: false };
const outlook: ConnectedCalendar = { id: "o-cal", name: "Outlook", provider: "outlook", isPrimary: true };
const form = (changes: Partial<NewEventForm> = {}): NewEventForm => ({
  title: "Møde med Lene",
  date: "2026-03-18",
  startTime: "10:00",
  endTime: "10:30",
  location: "",
  provider: "outlook",
  ...changes,
});

describe("new event checks", () => {
  it.each<[string, Partial<NewEventForm>, ConnectedCalendar[], string]>([
    ["blank title", { title: "   " }, [google], "addTitle"],
    ["missing date", { date: "" }, [google], "selectDateTime"],
    ["missing time", { startTime: "" }, [google], "selectDateTime"],
    ["no calendar", {}, [], "noCalendar"],
    ["end before start", { endTime: "09:30" }, [google], "endAfterStart"],
    ["end equal to start", { endTime: "10:00" }, [google], "endAfterStart"],
  ])("%s is refused with %s", (_, changes, calendars, problem) => {
    expect(checkNewEvent(form(changes), calendars)).toBe(problem);
  });

  it("sends the trimmed title to the calendar of the form's provider", () => {
    const request = checkNewEvent(form({ title: "  Møde  ", location: "Kontoret" }), [google, outlook]);
    expect(request).toMatchObject({ title: "Møde", provider: "outlook", calendar_id: "o-cal", location: "Kontoret", description: "" });
    expect(request).toMatchObject({ start: new Date(2026, 2, 18, 10).toISOString(), end: new Date(2026, 2, 18, 10, 30).toISOString() });
  });

  it("falls back to the first calendar when none has the form's provider", () => {
    expect(checkNewEvent(form({ provider: "gmail" }), [outlook])).toMatchObject({ calendar_id: "o-cal", provider: "outlook" });
  });

  it("reads an end of 00:00 as the midnight closing the day (the 23:00 hour cell)", () => {
    const request = checkNewEvent(form({ startTime: "23:00", endTime: "00:00" }), [google]);
    expect(request).toMatchObject({ end: new Date(2026, 2, 19, 0, 0).toISOString() });
  });
});

describe("provider of a new event", () => {
  it.each<[string, ConnectedCalendar[], boolean, string]>([
    ["primary wins", [google, outlook], false, "outlook"],
    ["Ny without a primary uses gmail", [{ ...google, provider: "outlook" }], false, "gmail"],
    ["hour cell without a primary uses the first", [{ ...google, provider: "outlook" }], true, "outlook"],
    ["nothing connected", [], true, "gmail"],
  ])("%s", (_, calendars, fromHourCell, provider) => {
    expect(defaultProvider(calendars, fromHourCell)).toBe(provider);
  });
});
