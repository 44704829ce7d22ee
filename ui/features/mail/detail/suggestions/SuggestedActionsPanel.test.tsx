import { render, screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { setUpTestClient } from "@/core/testing/apiClient";
import { installFakeNetwork, jsonResponse, type SeenRequest } from "@/core/testing/fakeNetwork";
import { createQueryWrapper } from "@/core/testing/queryClient";
import { ToastService } from "@/frame/toast";
import { suggestionTexts } from "../../texts";
import { SuggestedActionsPanel } from "./SuggestedActionsPanel";

const texts = suggestionTexts.da;

interface Mailbox {
  autoExtract?: boolean;
  tasks?: unknown[];
  deals?: unknown[];
  bookings?: unknown[];
  fail?: string[];
}

function serve(mailbox: Mailbox) {
  return installFakeNetwork((request: SeenRequest) => {
    const path = new URL(request.url).pathname.replace("/api", "");
    if ((mailbox.fail ?? []).includes(path)) return jsonResponse({ detail: "nope" }, 500);
    if (path === "/task-extraction/settings") return jsonResponse(mailbox.autoExtract === undefined ? {} : { auto_extract_tasks: mailbox.autoExtract });
    if (path === "/emails/m1/suggested-tasks") return jsonResponse({ suggested_tasks: mailbox.tasks ?? [] });
    if (path === "/emails/m1/suggested-deals") return jsonResponse({ suggested_deals: mailbox.deals ?? [] });
    if (path === "/emails/m1/suggested-bookings") return jsonResponse({ suggested_bookings: mailbox.bookings ?? [] });
    if (request.method === "POST") return jsonResponse({ success: true });
    return jsonResponse({ detail: `unexpected ${path}` }, 500);
  });
}

const paths = (requests: SeenRequest[]) => requests.map((request) => `${request.method} ${new URL(request.url).pathname.replace("/api", "")}`);

function renderPanel({ showCrm = true } = {}) {
  const onChanged = vi.fn();
  const { wrapper: Data } = createQueryWrapper();
  render(
    <Data>
      <ToastService>
        <SuggestedActionsPanel emailId="m1" showCrm={showCrm} language="da" onChanged={onChanged} />
      </ToastService>
    </Data>,
  );
  return { onChanged, user: userEvent.setup() };
}

const dayAfter = (days: number, hour = 12) => {
  const date = new Date();
  return new Date(date.getFullYear(), date.getMonth(), date.getDate() + days, hour).toISOString();
};

beforeEach(async () => {
  await setUpTestClient({ token: "tok", tenant_id: "ten", user_id: "usr" });
  vi.spyOn(console, "warn").mockImplementation(() => {});
});
afterEach(() => {
  vi.restoreAllMocks();
  vi.unstubAllGlobals();
});

describe("suggested actions panel", () => {
  it("offers the manual card while automatic extraction is off, without reading the held tasks, and lists what extraction finds", async () => {
    const { requests } = serve({ autoExtract: false, tasks: [{ id: "t1", task_description: "Send tilbud til Lene", priority: "high" }] });
    const { onChanged, user } = renderPanel();
    const button = await screen.findByRole("button", { name: texts.extractButton });
    expect(screen.getByText(texts.extractText)).toBeInTheDocument();
    expect(paths(requests)).toEqual(["GET /task-extraction/settings"]);

    await user.click(button);
    await screen.findByRole("button", { name: /Send tilbud til Lene/ });
    expect(paths(requests)).toContain("POST /tasks/extract");
    expect(JSON.parse(String(requests.find((request) => request.method === "POST")?.body))).toEqual({ email_id: "m1" });
    expect(await screen.findByText("Opgaver udtrukket")).toBeInTheDocument();
    expect(onChanged).toHaveBeenCalledTimes(1);
  });

  it("tells when the manual extraction fails and keeps the card", async () => {
    serve({ autoExtract: false, fail: ["/tasks/extract"] });
    const { onChanged, user } = renderPanel();
    await user.click(await screen.findByRole("button", { name: texts.extractButton }));
    expect(await screen.findByText(texts.extractFailed)).toBeInTheDocument();
    expect(screen.getByRole("button", { name: texts.extractButton })).toBeEnabled();
    expect(onChanged).not.toHaveBeenCalled();
  });

  it("writes due days as today, tomorrow or a date, and priorities in words", async () => {
    serve({
      tasks: [
        { id: "t1", task_description: "Ring til Lene", due_date: dayAfter(0), priority: "high" },
        { id: "t2", task_description: "Send faktura", due_date: dayAfter(1), priority: "low" },
        { id: "t3", task_description: "Book møde", due_date: dayAfter(2), priority: "urgent" },
      ],
    });
    renderPanel();
    const row = (name: RegExp) => screen.findByRole("button", { name });
    expect(await row(/Ring til Lene/)).toHaveTextContent(`Ring til Lene${texts.today}${texts.high}`);
    expect(await row(/Send faktura/)).toHaveTextContent(`${texts.tomorrow}${texts.low}`);
    const inTwoDays = new Intl.DateTimeFormat("da-DK", { day: "numeric", month: "short" }).format(new Date(dayAfter(2)));
    // Values outside the three are shown as they come.
    expect(await row(/Book møde/)).toHaveTextContent(`${inTwoDays}urgent`);
  });

  it("adds all three listed tasks with a notice that counts them, and empties the list", async () => {
    const { requests } = serve({ tasks: ["a", "b", "c"].map((id) => ({ id, task_description: `Opgave ${id}`, priority: "medium" })) });
    const { onChanged, user } = renderPanel();
    await user.click(await screen.findByRole("button", { name: texts.addAll }));
    expect(await screen.findByText(`3 ${texts.actionsAdded}`)).toBeInTheDocument();
    expect(paths(requests)).toContain("POST /emails/m1/suggested-tasks/accept-all");
    expect(screen.queryByRole("button", { name: /Opgave a/ })).not.toBeInTheDocument();
    expect(onChanged).toHaveBeenCalledTimes(1);
  });

  it("keeps a task whose accept fails and says so in Danish", async () => {
    serve({ tasks: [{ id: "t1", task_description: "Ring til Lene", priority: "high" }], fail: ["/emails/m1/suggested-tasks/t1/accept"] });
    const { onChanged, user } = renderPanel();
    await user.click(await screen.findByRole("button", { name: /Ring til Lene/ }));
    expect(await screen.findByText("Kunne ikke tilføje handling")).toBeInTheDocument();
    expect(screen.getByRole("button", { name: /Ring til Lene/ })).toBeEnabled();
    expect(onChanged).not.toHaveBeenCalled();
  });

  it("does not ask for deals while the CRM features are hidden", async () => {
    const { requests } = serve({ bookings: [{ id: "b1", title: "Opstartsmøde", start_time: dayAfter(1, 10), end_time: dayAfter(1, 11), attendees: [] }] });
    renderPanel({ showCrm: false });
    await screen.findByText("Opstartsmøde");
    expect(paths(requests).some((path) => path.includes("suggested-deals"))).toBe(false);
  });

  it("shows a deal without value without an amount, and one with value in whole kroner", async () => {
    serve({
      deals: [
        { id: "d1", title: "Ny webshop", value: 45000, currency: "DKK", customer_name: "Bageriet", stage: "kontakt", reason: "Kunden beder om et tilbud" },
        { id: "d2", title: "Support-aftale", customer_name: "Cykelsmeden" },
      ],
    });
    renderPanel();
    const withValue = await screen.findByRole("listitem", { name: "Ny webshop" });
    expect(withValue.textContent).toContain(new Intl.NumberFormat("da-DK", { style: "currency", currency: "DKK", maximumFractionDigits: 0 }).format(45000));
    expect(withValue.textContent).not.toContain(",00");
    expect(withValue).toHaveTextContent("Kunden beder om et tilbud");
    const withoutValue = screen.getByRole("listitem", { name: "Support-aftale" });
    expect(withoutValue.textContent).not.toMatch(/kr|DKK|\d/);
  });

  it("shows a meeting tomorrow 10-11 with its attendees, and accepting it removes it with a notice", async () => {
    const { requests } = serve({
      bookings: [{ id: "b1", title: "Opstartsmøde", start_time: dayAfter(1, 10), end_time: dayAfter(1, 11), location: "Kontoret", attendees: ["lene@kunde.dk", "per@kunde.dk"] }],
    });
    const { onChanged, user } = renderPanel();
    const item = await screen.findByRole("listitem", { name: "Opstartsmøde" });
    const clock = new Intl.DateTimeFormat("da-DK", { hour: "2-digit", minute: "2-digit" });
    expect(item).toHaveTextContent(`${texts.tomorrow}, ${clock.format(new Date(dayAfter(1, 10)))} - ${clock.format(new Date(dayAfter(1, 11)))}`);
    expect(item).toHaveTextContent(`${texts.attendees}: lene@kunde.dk, per@kunde.dk`);
    await user.click(within(item).getByRole("button", { name: texts.add }));
    expect(await screen.findByText(texts.eventAdded)).toBeInTheDocument();
    expect(paths(requests)).toContain("POST /bookings/b1/accept");
    await waitFor(() => expect(screen.queryByRole("listitem", { name: "Opstartsmøde" })).not.toBeInTheDocument());
    expect(onChanged).toHaveBeenCalledTimes(1);
  });

  it("falls back to empty lists on read failures and counts a failed settings read as on", async () => {
    serve({ fail: ["/task-extraction/settings", "/emails/m1/suggested-tasks"], bookings: [{ id: "b1", title: "Opstartsmøde", start_time: dayAfter(3, 10), end_time: dayAfter(3, 11), attendees: [] }] });
    renderPanel();
    expect(await screen.findByText("Opstartsmøde")).toBeInTheDocument();
    expect(screen.queryByRole("button", { name: texts.extractButton })).not.toBeInTheDocument();
  });
});
