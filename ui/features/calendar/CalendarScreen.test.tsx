import { render, screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { MemoryRouter } from "react-router-dom";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { setUpTestClient } from "@/core/testing/apiClient";
import { installFakeNetwork, jsonResponse, type SeenRequest } from "@/core/testing/fakeNetwork";
import { createQueryWrapper } from "@/core/testing/queryClient";
import { CalendarScreen } from "./CalendarScreen";
import { calendarAlertTexts, calendarTexts as texts } from "./texts";

const alerts = calendarAlertTexts.da;

const at = (days: number, hour: number, minute = 0) => {
  const now = new Date();
  return new Date(now.getFullYear(), now.getMonth(), now.getDate() + days, hour, minute);
};

const calendars = [
  { id: "work", name: "Arbejde", provider: "gmail", isPrimary: true },
  { id: "home", name: "Privat", provider: "gmail", isPrimary: false, color: "#16a34a" },
];
const events = [
  { id: "e1", title: "Statusmøde", start: at(0, 9).toISOString(), end: at(0, 10).toISOString(), allDay: false, provider: "gmail", calendarId: "work", attendees: ["a@x.dk", "b@x.dk"], htmlLink: "https://calendar.example/e1" },
  { id: "e2", title: "Tandlæge", start: at(0, 9, 30).toISOString(), end: at(0, 10, 30).toISOString(), allDay: false, provider: "gmail", calendarId: "home" },
];

function serve({ connected = calendars, failCreate = false } = {}) {
  return installFakeNetwork((request: SeenRequest) => {
    const path = new URL(request.url).pathname.replace("/api", "");
    if (path === "/calendar/connected") return jsonResponse(connected);
    if (path === "/calendar/events" && request.method === "GET") return jsonResponse(events);
    if (path === "/calendar/events" && request.method === "POST") return failCreate ? jsonResponse({ detail: "no" }, 500) : jsonResponse({ success: true });
    if (path === "/calendar/suggest-times") {
      return jsonResponse({ suggestions: [{ start: at(2, 13).toISOString(), end: at(2, 13, 30).toISOString(), reasons: ["Ledig eftermiddag"] }] });
    }
    if (path.startsWith("/calendar/events/") && request.method === "DELETE") return jsonResponse({ success: true });
    return jsonResponse({ detail: `unexpected ${path}` }, 500);
  });
}

function renderScreen() {
  const { wrapper: Data } = createQueryWrapper();
  render(
    <Data>
      <MemoryRouter>
        <CalendarScreen />
      </MemoryRouter>
    </Data>,
  );
  return userEvent.setup();
}

const eventButton = (title: string) => screen.queryByRole("button", { name: new RegExp(title) });

beforeEach(async () => {
  await setUpTestClient({ token: "tok", tenant_id: "ten", user_id: "usr" });
  vi.spyOn(console, "warn").mockImplementation(() => {});
});
afterEach(() => {
  vi.restoreAllMocks();
  vi.unstubAllGlobals();
});

describe("calendar screen", () => {
  it("asks the week from Monday, shows overlapping events side by side and filters by calendar", async () => {
    const { requests } = serve();
    const user = renderScreen();
    await waitFor(() => expect(eventButton("Statusmøde")).toBeInTheDocument());
    const asked = new URL(requests.find((request) => request.url.includes("/calendar/events"))!.url).searchParams;
    const start = new Date(asked.get("start")!);
    expect(start.getDay()).toBe(1);
    expect([start.getHours(), start.getMinutes()]).toEqual([0, 0]);
    const end = new Date(asked.get("end")!);
    expect([end.getDay(), end.getHours(), end.getMinutes(), end.getSeconds(), end.getMilliseconds()]).toEqual([0, 23, 59, 59, 999]);
    expect(Math.round((end.getTime() - start.getTime()) / 86_400_000)).toBe(7);
    expect(eventButton("Statusmøde")!.style.width).toContain("50%");
    expect(screen.getByTestId("now-line")).toBeInTheDocument();

    await user.click(screen.getByRole("checkbox", { name: "Privat" }));
    expect(eventButton("Tandlæge")).not.toBeInTheDocument();
    await user.click(screen.getByRole("checkbox", { name: "Arbejde" }));
    // With nothing selected every event shows again.
    expect(eventButton("Tandlæge")).toBeInTheDocument();
    expect(eventButton("Statusmøde")).toBeInTheDocument();
  });

  it("switches views with the number keys and moves with the arrows, but not while typing", async () => {
    serve();
    const user = renderScreen();
    await screen.findByRole("tab", { name: /Uge/, selected: true });
    await user.keyboard("3");
    expect(screen.getByRole("tab", { name: /Måned/ })).toHaveAttribute("aria-selected", "true");
    const monthTitle = screen.getByRole("heading", { level: 1 }).textContent;
    await user.keyboard("{ArrowRight}");
    expect(screen.getByRole("heading", { level: 1 }).textContent).not.toBe(monthTitle);
    await user.keyboard("{Control>}t{/Control}");
    expect(screen.getByRole("heading", { level: 1 }).textContent).toBe(monthTitle);
    await user.keyboard("4");
    expect(screen.getByRole("heading", { level: 1 })).toHaveTextContent(texts.upcomingEvents);

    await user.keyboard("{Control>}n{/Control}");
    const title = await screen.findByRole("textbox", { name: texts.addTitle });
    expect(title).toHaveFocus();
    await user.keyboard("1");
    expect(screen.getByRole("tab", { name: /Agenda/ })).toHaveAttribute("aria-selected", "true");
    expect(title).toHaveValue("1");
    await user.keyboard("{Escape}");
    expect(screen.queryByRole("complementary", { name: texts.newEventTitle })).not.toBeInTheDocument();
  });

  it("creates an event from an AI suggestion, sending the primary calendar", async () => {
    const { requests } = serve();
    const user = renderScreen();
    await waitFor(() => expect(eventButton("Statusmøde")).toBeInTheDocument());
    await user.click(screen.getByRole("button", { name: /^Ny/ }));
    const panel = await screen.findByRole("complementary", { name: texts.newEventTitle });
    await user.type(within(panel).getByRole("textbox", { name: texts.addTitle }), "  Kaffe med Per ");
    await user.click(await within(panel).findByRole("button", { name: /Ledig eftermiddag/ }));
    expect(within(panel).getByLabelText(texts.startTime)).toHaveValue("13:00");
    await user.click(within(panel).getByRole("button", { name: texts.create }));
    await waitFor(() => expect(requests.some((request) => request.method === "POST" && request.url.endsWith("/calendar/events"))).toBe(true));
    const body = JSON.parse(String(requests.find((request) => request.method === "POST" && request.url.endsWith("/calendar/events"))!.body));
    expect(body).toMatchObject({ title: "Kaffe med Per", provider: "gmail", calendar_id: "work", start: at(2, 13).toISOString(), end: at(2, 13, 30).toISOString() });
    await waitFor(() => expect(screen.queryByRole("complementary", { name: texts.newEventTitle })).not.toBeInTheDocument());
  });

  it("keeps the form with an alert when the end is before the start, or the service refuses", async () => {
    serve({ failCreate: true });
    const user = renderScreen();
    await waitFor(() => expect(eventButton("Statusmøde")).toBeInTheDocument());
    await user.click(screen.getByRole("button", { name: /^Ny/ }));
    const panel = await screen.findByRole("complementary", { name: texts.newEventTitle });
    await user.type(within(panel).getByRole("textbox", { name: texts.addTitle }), "Frokost");
    const start = within(panel).getByLabelText(texts.startTime);
    await user.clear(start);
    await user.type(start, "14:00");
    const end = within(panel).getByLabelText(texts.endTime);
    await user.clear(end);
    await user.type(end, "13:00");
    await user.click(within(panel).getByRole("button", { name: texts.create }));
    expect(await within(panel).findByRole("alert")).toHaveTextContent(alerts.endAfterStart);
    await user.clear(end);
    await user.type(end, "15:00");
    await user.click(within(panel).getByRole("button", { name: texts.create }));
    expect(await within(panel).findByText(alerts.createFailed)).toBeInTheDocument();
    expect(within(panel).getByRole("textbox", { name: texts.addTitle })).toHaveValue("Frokost");
  });

  it("warns in the form when no calendar is connected", async () => {
    serve({ connected: [] });
    const user = renderScreen();
    await waitFor(() => expect(eventButton("Statusmøde")).toBeInTheDocument());
    await user.click(screen.getByRole("button", { name: /^Ny/ }));
    const panel = await screen.findByRole("complementary", { name: texts.newEventTitle });
    expect(within(panel).getByText(texts.noCalendarTitle)).toBeInTheDocument();
    await user.type(within(panel).getByRole("textbox", { name: texts.addTitle }), "Frokost");
    await user.click(within(panel).getByRole("button", { name: texts.create }));
    expect(await within(panel).findByRole("alert")).toHaveTextContent(alerts.noCalendar);
  });

  it("opens an event with its details and deletes it after asking", async () => {
    const { requests } = serve();
    const user = renderScreen();
    await waitFor(() => expect(eventButton("Statusmøde")).toBeInTheDocument());
    await user.keyboard("4");
    await user.click(await screen.findByRole("button", { name: /Statusmøde/ }));
    const panel = await screen.findByRole("complementary", { name: texts.event });
    expect(within(panel).getByText("2 deltagere")).toBeInTheDocument();
    expect(within(panel).getByRole("button", { name: "Åbn i Google" })).toBeInTheDocument();
    await user.click(within(panel).getByRole("button", { name: texts.delete }));
    const dialog = await screen.findByRole("alertdialog");
    expect(dialog).toHaveTextContent(alerts.confirmDelete);
    await user.click(within(dialog).getByRole("button", { name: texts.delete }));
    await waitFor(() => expect(requests.some((request) => request.method === "DELETE")).toBe(true));
    const asked = new URL(requests.find((request) => request.method === "DELETE")!.url);
    expect(asked.pathname).toBe("/api/calendar/events/e1");
    expect(Object.fromEntries(asked.searchParams)).toEqual({ provider: "gmail", calendar_id: "work", send_notifications: "true" });
  });
});
