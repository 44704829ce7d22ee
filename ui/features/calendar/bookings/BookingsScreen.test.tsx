import { render, screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { MemoryRouter } from "react-router-dom";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { setUpTestClient } from "@/core/testing/apiClient";
import { installFakeNetwork, jsonResponse, type SeenRequest } from "@/core/testing/fakeNetwork";
import { createQueryWrapper } from "@/core/testing/queryClient";
import { bookingTexts as texts } from "../texts";
import { BookingsScreen } from "./BookingsScreen";

const inDays = (days: number) => new Date(Date.now() + days * 86_400_000).toISOString();
const links = [
  { id: "l1", name: "Intromøde", slug: "intro", duration_minutes: 30, is_active: true, booking_url: "http://127.0.0.1:8080/book/anna-jensen/intro", created_at: "2026-01-01T10:00:00Z", description: "Et kort møde" },
  { id: "l2", name: "Workshop", slug: "workshop", duration_minutes: 90, is_active: false, booking_url: "http://127.0.0.1:8080/book/anna-jensen/workshop", created_at: "2026-01-02T10:00:00Z" },
];

function serve({ linkList = links as unknown[] } = {}) {
  return installFakeNetwork((request: SeenRequest) => {
    const path = new URL(request.url).pathname.replace("/api", "");
    if (path === "/booking-links" && request.method === "GET") return jsonResponse(linkList);
    if (path === "/booking-links" && request.method === "POST") return jsonResponse({ id: "l3" });
    if (path === "/calendar/integrations") return jsonResponse([{ id: "int-1", label: "anna@firma.dk (Google)" }]);
    if (path === "/booking-links/l1/bookings") return jsonResponse([{ id: "b1", scheduled_start: inDays(2), guest_name: "Lene Holm", guest_email: "lene@kunde.dk", status: "confirmed" }]);
    if (path === "/booking-links/l2/bookings") return jsonResponse([{ id: "b2", scheduled_start: inDays(-2), guest_name: "Gammel", guest_email: "g@kunde.dk", status: "confirmed" }]);
    if (path === "/booking-links/l1" && request.method === "DELETE") return jsonResponse({ success: true });
    if (path === "/agents") return jsonResponse([]);
    if (path === "/user/activity-preferences") return jsonResponse({});
    return jsonResponse({ detail: `unexpected ${path}` }, 500);
  });
}

function renderScreen(path = "/bookings") {
  const { wrapper: Data } = createQueryWrapper();
  render(
    <Data>
      <MemoryRouter initialEntries={[path]}>
        <BookingsScreen />
      </MemoryRouter>
    </Data>,
  );
  return userEvent.setup();
}

beforeEach(async () => {
  await setUpTestClient({ token: "tok", tenant_id: "ten", user_id: "usr" });
  vi.spyOn(console, "warn").mockImplementation(() => {});
});
afterEach(() => {
  vi.restoreAllMocks();
  vi.unstubAllGlobals();
});

describe("bookings screen", () => {
  it("shows the links with their state, the coming meetings only, and the counters", async () => {
    serve();
    renderScreen();
    expect(screen.getByText(texts.loading)).toBeInTheDocument();
    const intro = await screen.findByRole("listitem", { name: "Intromøde" });
    expect(intro).toHaveTextContent("30 min");
    expect(intro).toHaveTextContent(texts.isActive);
    expect(intro).toHaveTextContent("/book/anna-jensen/intro");
    expect(screen.getByRole("listitem", { name: "Workshop" })).toHaveTextContent("1t 30m");
    expect(screen.getByText("Lene Holm")).toBeInTheDocument();
    expect(screen.queryByText("Gammel")).not.toBeInTheDocument();
    const counter = (label: string) => screen.getByText(label, { selector: "p" }).nextElementSibling?.textContent;
    expect([counter(texts.linksCount), counter(texts.active), counter(texts.upcoming)]).toEqual(["2", "1", "1"]);
    // The assistant's settings stay hidden while the assistant does not book.
    expect(screen.queryByText(texts.assistantTitle)).not.toBeInTheDocument();
  });

  it("creates a link with a cleaned slug under the owner's name, leaving empty fields out", async () => {
    const { requests } = serve();
    const user = renderScreen();
    await screen.findByRole("listitem", { name: "Intromøde" });
    await user.click(screen.getByRole("button", { name: texts.newLink }));
    const dialog = await screen.findByRole("dialog");
    expect(dialog).toHaveTextContent("/book/anna-jensen/");
    const submit = within(dialog).getByRole("button", { name: texts.create });
    expect(submit).toBeDisabled();
    await user.type(within(dialog).getByPlaceholderText(texts.namePlaceholder), "Kaffe");
    await user.type(within(dialog).getByPlaceholderText(texts.slugPlaceholder), "Kaffe Møde");
    await user.selectOptions(within(dialog).getByLabelText(texts.duration), "45");
    await user.selectOptions(within(dialog).getByLabelText(new RegExp(texts.calendar)), "int-1");
    await user.click(submit);
    await waitFor(() => expect(screen.queryByRole("dialog")).not.toBeInTheDocument());
    const post = requests.find((request) => request.method === "POST");
    expect(JSON.parse(String(post?.body))).toEqual({ name: "Kaffe", slug: "kaffe-m-de", duration_minutes: 45, calendar_integration_id: "int-1" });
  });

  it("asks before deleting a link and reloads after", async () => {
    const { requests } = serve();
    const user = renderScreen();
    const intro = await screen.findByRole("listitem", { name: "Intromøde" });
    await user.click(within(intro).getByRole("button", { name: texts.deleteLink }));
    const dialog = await screen.findByRole("alertdialog");
    expect(dialog).toHaveTextContent(`${texts.deleteQuestion}Intromøde?`);
    await user.click(within(dialog).getByRole("button", { name: texts.deleteLink }));
    await waitFor(() => expect(requests.some((request) => request.method === "DELETE" && request.url.endsWith("/booking-links/l1"))).toBe(true));
    await waitFor(() => expect(screen.queryByRole("alertdialog")).not.toBeInTheDocument());
    expect(requests.filter((request) => request.method === "GET" && new URL(request.url).pathname === "/api/booking-links")).toHaveLength(2);
  });

  it("marks the link the booking activity screen opened it for", async () => {
    serve();
    renderScreen("/bookings?link=l2");
    expect(await screen.findByRole("listitem", { name: "Workshop" })).toHaveAttribute("aria-current", "true");
    expect(screen.getByRole("listitem", { name: "Intromøde" })).not.toHaveAttribute("aria-current");
  });

  it("shows the empty states without links", async () => {
    serve({ linkList: [] });
    renderScreen();
    expect(await screen.findByText(texts.noLinks)).toBeInTheDocument();
    expect(screen.getByText(texts.noMeetings)).toBeInTheDocument();
    expect(screen.getByRole("button", { name: texts.createLink })).toBeInTheDocument();
  });
});
