import { render, screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { MemoryRouter } from "react-router-dom";
import { createQueryWrapper } from "@/core/testing/queryClient";
import { LanguageProvider } from "@/core/i18n";
import { ToastService } from "@/frame/toast";
import { createDraft, generateEmailDraft, getQuickActions } from "@/features/mail";
import { getHandledEmails, getMorningReady, markEmailsHandled } from "../api";
import type { ReviewEntry } from "../review/reviewEntries";
import { ReplyAssistantWidget } from "./ReplyAssistantWidget";
import { readMorningReady } from "./waitingModel";

vi.mock("../api", () => ({
  getMorningReady: vi.fn(),
  getHandledEmails: vi.fn(),
  markEmailsHandled: vi.fn(async () => {}),
  getMorningReadySettings: vi.fn(),
  getDraftSyncPreference: vi.fn(),
}));
vi.mock("@/core/session", async (original) => ({ ...(await original<object>()), getUserProfile: vi.fn(async () => ({ name: "Mette Hansen", email: "mette@firma.dk" })) }));
vi.mock("@/features/mail", () => ({
  getQuickActions: vi.fn(),
  generateEmailDraft: vi.fn(),
  createDraft: vi.fn(),
  getDraft: vi.fn(),
  getReplyLanguage: vi.fn(async () => "da"),
}));
vi.mock("../review/DraftReview", () => ({
  DraftReview: ({ open, entries, onClose }: { open: boolean; entries: ReviewEntry[]; onClose: () => void }) =>
    open ? (
      <div role="dialog" aria-label="review">
        {entries.map((entry) => <p key={entry.email_id}>{`${entry.email_id}:${entry.draft_id}:${entry.draft_text}`}</p>)}
        <button type="button" onClick={onClose}>close review</button>
      </div>
    ) : null,
}));

const waiting = (count: number, extra: object = {}) =>
  readMorningReady({
    emails: Array.from({ length: count }, (_, index) => ({
      id: `e${index + 1}`,
      from_email: `kunde${index + 1}@firma.dk`,
      from_name: `Kunde ${index + 1}`,
      subject: `Emne ${index + 1}`,
      received_at: `2026-12-1${index}T08:00:00Z`,
      hours_waiting: 30,
    })),
    settings: { enabled: true },
    ...extra,
  });

function renderWidget(onHandled = vi.fn()) {
  const { wrapper: Data } = createQueryWrapper();
  render(
    <Data>
      <LanguageProvider rememberedLanguage="en">
        <ToastService>
          <MemoryRouter>
            <ReplyAssistantWidget onOpenEmail={vi.fn()} onHandled={onHandled} />
          </MemoryRouter>
        </ToastService>
      </LanguageProvider>
    </Data>,
  );
  return userEvent.setup();
}

beforeEach(() => {
  vi.clearAllMocks();
  vi.mocked(getHandledEmails).mockResolvedValue([]);
  vi.mocked(getQuickActions).mockResolvedValue([]);
});

const cards = () => screen.getAllByRole("listitem").filter((item) => item.hasAttribute("data-email-id"));

describe("the waiting list", () => {
  it.each([
    [4, 4, false],
    [6, 5, true],
  ])("%i waiting e-mails show %i, with 'Show all' offered: %s", async (count, shown, offered) => {
    vi.mocked(getMorningReady).mockResolvedValue(waiting(count));
    const user = renderWidget();
    await screen.findByText(`${count} conversations waiting`);
    expect(cards()).toHaveLength(shown);
    expect(screen.queryByRole("button", { name: "Show all" }) !== null).toBe(offered);
    if (offered) {
      await user.click(screen.getByRole("button", { name: "Show all" }));
      expect(cards()).toHaveLength(count);
    }
  });

  it("shows the compact state when the assistant is disabled, even with mail waiting", async () => {
    vi.mocked(getMorningReady).mockResolvedValue(waiting(3, { settings: { enabled: false } }));
    vi.mocked(getHandledEmails).mockResolvedValue(["x1", "x2"]);
    renderWidget();
    expect(await screen.findByText("All caught up")).toBeInTheDocument();
    expect(screen.getByText("2 emails handled today")).toBeInTheDocument();
  });

  it("leaves out handled e-mails, marks a reply in the mailbox, and ignoring marks the e-mail handled", async () => {
    const data = waiting(3);
    data.emails[1].replied_externally = true;
    vi.mocked(getMorningReady).mockResolvedValue(data);
    vi.mocked(getHandledEmails).mockResolvedValue(["e3"]);
    const user = renderWidget();
    await screen.findByText("2 conversations waiting");
    expect(screen.getByText("Replied in mailbox")).toBeInTheDocument();
    // Newest first: e2 leads.
    await user.click(within(cards()[0]).getByRole("button", { name: "Ignore" }));
    expect(markEmailsHandled).toHaveBeenCalledWith(["e2"], "handled");
    expect(await screen.findByText("1 conversation waiting")).toBeInTheDocument();
  });
});

describe("choosing and generating", () => {
  it("choosing the same pill twice removes the choice", async () => {
    vi.mocked(getMorningReady).mockResolvedValue(waiting(1));
    const user = renderWidget();
    const pill = await screen.findByRole("button", { name: "Reply" });
    await user.click(pill);
    expect(screen.getByRole("button", { name: "Generate 1 drafts" })).toBeEnabled();
    await user.click(pill);
    expect(screen.getByRole("button", { name: "Select actions" })).toBeDisabled();
  });

  it("generates the chosen drafts, skips the failing one, reviews the rest and marks them handled afterwards", async () => {
    vi.mocked(getMorningReady).mockResolvedValue(waiting(3));
    vi.mocked(getQuickActions).mockImplementation(async (id) => (id === "e1" ? [{ action: "quote", label: "Send quote", icon: "x" }] : []));
    vi.mocked(generateEmailDraft).mockImplementation(async (id) => {
      if (id === "e2") throw new Error("down");
      return { draft_text: `Svar til ${id}`, draft_id: id === "e1" ? "temp" : "d3", variations: [], faq_tool_used: false, calendar_tool_used: false, customer_tool_used: false, deal_tool_used: false, knowledge_tool_used: false, website_tool_used: false };
    });
    vi.mocked(createDraft).mockResolvedValue("stored-1");
    const onHandled = vi.fn();
    const user = renderWidget(onHandled);
    await user.click(await screen.findByRole("button", { name: "Send quote" }));
    const card = (id: string) => cards().find((item) => item.dataset.emailId === id)!;
    await user.click(within(card("e2")).getByRole("button", { name: "Reply" }));
    await user.click(within(card("e3")).getByRole("button", { name: "Reply" }));
    await user.click(screen.getByRole("button", { name: "Generate 3 drafts" }));

    const review = await screen.findByRole("dialog", { name: "review" });
    expect(within(review).getAllByText(/Svar til/).map((line) => line.textContent)).toEqual(["e1:stored-1:Svar til e1", "e3:d3:Svar til e3"]);
    expect(generateEmailDraft).toHaveBeenCalledWith("e1", "quote", undefined, { reply_language: "da", user_name: "Mette Hansen", user_email: "mette@firma.dk" });

    await user.click(within(review).getByRole("button", { name: "close review" }));
    await waitFor(() => expect(onHandled).toHaveBeenCalledTimes(1));
    expect(markEmailsHandled).toHaveBeenCalledWith(["e1", "e3"], "handled");
    expect(await screen.findByText("1 conversation waiting")).toBeInTheDocument();
  });
});
