import { render, screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { MemoryRouter } from "react-router-dom";
import { createQueryWrapper } from "@/core/testing/queryClient";
import { LanguageProvider } from "@/core/i18n";
import { localStore } from "@/core/session";
import { ToastService } from "@/frame/toast";
import { getDrafts } from "@/features/mail";
import type { ReviewEntry } from "./review/reviewEntries";
import { DashboardScreen } from "./DashboardScreen";
import { DASHBOARD_WIDGETS_KEY } from "./widgets/widgetPreferences";

const briefingBehaviour = vi.hoisted(() => ({ throws: false, onReviewReadyDrafts: undefined as undefined | (() => void) }));

vi.mock("./briefing/DailyBriefingCard", () => ({
  DailyBriefingCard: ({ onReviewReadyDrafts }: { onReviewReadyDrafts: () => void }) => {
    if (briefingBehaviour.throws) throw new Error("briefing broke");
    briefingBehaviour.onReviewReadyDrafts = onReviewReadyDrafts;
    return <p>briefing widget</p>;
  },
}));
vi.mock("./replyAssistant/ReplyAssistantWidget", () => ({ ReplyAssistantWidget: () => <p>reply widget</p> }));
vi.mock("./cards/CalendarBookingCard", () => ({ CalendarBookingCard: () => <p>calendar widget</p> }));
vi.mock("@/features/account", () => ({ SyncSummaryCard: () => null }));
vi.mock("@/features/deals", () => ({ DealActivityWidget: () => <p>deal activity widget</p>, dealKeys: { activityFeed: ["deals", "activity-feed"] } }));
vi.mock("@/features/knowledge", () => ({
  KnowledgeSummaryCard: () => <p>knowledge card</p>,
  FaqResolvedSummaryCard: () => <p>faq card</p>,
  WebsiteSummaryCard: () => <p>website card</p>,
}));
vi.mock("@/features/mail", () => ({ getDrafts: vi.fn(), getEmail: vi.fn() }));
vi.mock("./review/DraftReview", () => ({
  DraftReview: ({ open, loading, entries }: { open: boolean; loading?: boolean; entries: ReviewEntry[] }) =>
    open ? <div role="dialog" aria-label="review">{loading ? "Loading drafts..." : entries.length}</div> : null,
}));

function renderDashboard() {
  const { wrapper: Data } = createQueryWrapper();
  const view = (
    <Data>
      <LanguageProvider rememberedLanguage="en">
        <ToastService>
          <MemoryRouter>
            <DashboardScreen />
          </MemoryRouter>
        </ToastService>
      </LanguageProvider>
    </Data>
  );
  const result = render(view);
  return { user: userEvent.setup(), remount: () => { result.unmount(); render(view); } };
}

const shownWidgets = () => [...document.querySelectorAll("[data-widget]")].map((element) => element.getAttribute("data-widget"));

beforeEach(async () => {
  vi.clearAllMocks();
  briefingBehaviour.throws = false;
  await localStore.removeItem(DASHBOARD_WIDGETS_KEY);
});

describe("the dashboard", () => {
  it("a widget that throws shows its own error box while the rest of the screen stays", async () => {
    briefingBehaviour.throws = true;
    vi.spyOn(console, "error").mockImplementation(() => {});
    renderDashboard();
    expect(await screen.findByText("reply widget")).toBeInTheDocument();
    expect(screen.getByText("calendar widget")).toBeInTheDocument();
    expect(screen.getByRole("heading", { name: "Your Overview" })).toBeInTheDocument();
    expect(screen.getByText("This widget could not be shown.")).toBeInTheDocument();
    expect(screen.getByRole("button", { name: "Contact support" })).toBeInTheDocument();
  });

  it("moving and hiding a widget in the customise dialog is kept across a new start", async () => {
    const { user, remount } = renderDashboard();
    await screen.findByText("calendar widget");
    expect(shownWidgets()).toEqual(["daily-briefing", "reply-assistant", "faq-resolved", "calendar-booking", "deal-activity"]);
    expect(screen.getByText("deal activity widget")).toBeInTheDocument();
    expect(screen.getByText("faq card")).toBeInTheDocument();

    await user.click(screen.getByRole("button", { name: "Customize dashboard" }));
    const dialog = await screen.findByRole("dialog");
    expect(within(dialog).getByRole("button", { name: "Save changes" })).toBeDisabled();
    for (let step = 0; step < 3; step += 1) await user.click(within(dialog).getByRole("button", { name: "Move up: Calendar & Booking" }));
    await user.click(within(dialog).getByRole("button", { name: "Reply Assistant: Visible" }));
    await user.click(within(dialog).getByRole("button", { name: "FAQ-resolved Emails: Visible" }));
    await user.click(within(dialog).getByRole("button", { name: "Save changes" }));

    await waitFor(() => expect(shownWidgets()).toEqual(["daily-briefing", "calendar-booking", "deal-activity"]));
    const stored = JSON.parse((await localStore.getItem(DASHBOARD_WIDGETS_KEY))!) as { id: string; enabled: boolean; order: number }[];
    expect(stored.map(({ id, enabled, order }) => `${id}:${enabled}:${order}`)).toEqual([
      "daily-briefing:true:0",
      "calendar-booking:true:1",
      "reply-assistant:false:2",
      "faq-resolved:false:3",
      "website-tool:true:4",
      "deal-activity:true:5",
    ]);
    // The three summary cards go together with their slot.
    expect(screen.queryByText("knowledge card")).not.toBeInTheDocument();

    remount();
    await screen.findByText("calendar widget");
    expect(shownWidgets()).toEqual(["daily-briefing", "calendar-booking", "deal-activity"]);
  });

  it("with no stored drafts the ready-drafts review opens loading and closes again", async () => {
    let answer: (drafts: []) => void = () => {};
    vi.mocked(getDrafts).mockReturnValue(new Promise((resolve) => (answer = resolve)));
    renderDashboard();
    await screen.findByText("briefing widget");
    briefingBehaviour.onReviewReadyDrafts?.();
    expect(await screen.findByRole("dialog", { name: "review" })).toHaveTextContent("Loading drafts...");
    answer([]);
    await waitFor(() => expect(screen.queryByRole("dialog", { name: "review" })).not.toBeInTheDocument());
  });
});
