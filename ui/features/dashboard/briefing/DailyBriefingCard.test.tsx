import { act, render, screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { MemoryRouter } from "react-router-dom";
import { createQueryWrapper } from "@/core/testing/queryClient";
import { LanguageProvider } from "@/core/i18n";
import { dismissBriefingItem, getDailyBriefing, refreshDailyBriefing, undoDismissBriefingItem } from "../api";
import { DailyBriefingCard } from "./DailyBriefingCard";

vi.mock("../api", () => ({
  getDailyBriefing: vi.fn(),
  refreshDailyBriefing: vi.fn(),
  dismissBriefingItem: vi.fn(),
  undoDismissBriefingItem: vi.fn(async () => {}),
}));
vi.mock("@/core/session", async (original) => ({ ...(await original<object>()), getUserProfile: vi.fn(async () => ({ first_name: "Mette" })) }));
vi.mock("@/features/mail", () => ({ getDrafts: vi.fn(async () => []), getDraft: vi.fn(), getEmail: vi.fn() }));

const briefing = {
  briefing_date: "2026-12-15",
  priority_items: [
    { id: "p1", title: "Svar Anna om tilbud", priority: "high", email_id: "e1", action: { label: "Reply", type: "reply" } },
    { id: "p2", title: "Ring til Bo", type: "task", action: { label: "Open", type: "view_task" } },
  ],
  stats: { emails_waiting: 4, active_deals: 2 },
};

function renderCard(refreshKey = 0) {
  const { wrapper: Data } = createQueryWrapper();
  const onOpenEmail = vi.fn();
  const props = { onOpenEmail, onOpenDeal: vi.fn(), onReviewReadyDrafts: vi.fn(), onReviewDrafts: vi.fn() };
  const view = (key: number) => (
    <Data>
      <LanguageProvider rememberedLanguage="en">
        <MemoryRouter>
          <DailyBriefingCard refreshKey={key} {...props} />
        </MemoryRouter>
      </LanguageProvider>
    </Data>
  );
  const result = render(view(refreshKey));
  return { user: userEvent.setup(), onOpenEmail, rerender: (key: number) => result.rerender(view(key)) };
}

beforeEach(() => {
  vi.clearAllMocks();
  vi.mocked(getDailyBriefing).mockResolvedValue(briefing);
  vi.mocked(refreshDailyBriefing).mockResolvedValue(briefing);
});

describe("the daily briefing card", () => {
  it("greets by name and shows the counters and the first focus item", async () => {
    const { user, onOpenEmail } = renderCard();
    expect(await screen.findByText("Svar Anna om tilbud")).toBeInTheDocument();
    expect(screen.getByRole("heading", { level: 2 })).toHaveTextContent(/^Good (morning|afternoon|evening), Mette!$/);
    expect(document.querySelector("[data-counter=waiting]")).toHaveTextContent("4");
    expect(screen.queryByText("Ring til Bo")).not.toBeInTheDocument();
    await user.click(screen.getByRole("button", { name: "Reply" }));
    expect(onOpenEmail).toHaveBeenCalledWith("e1");
    await user.click(screen.getByRole("button", { name: "Show more (1)" }));
    expect(screen.getByText("Ring til Bo")).toBeInTheDocument();
  });

  it("an item whose dismissal fails comes back and its notice goes", async () => {
    let fail: (error: Error) => void = () => {};
    vi.mocked(dismissBriefingItem).mockReturnValue(new Promise((_, reject) => (fail = reject)));
    const { user } = renderCard();
    await user.click(await screen.findByRole("button", { name: "Hide" }));
    expect(screen.queryByText("Svar Anna om tilbud")).not.toBeInTheDocument();
    expect(screen.getByText("Hidden from briefing")).toBeInTheDocument();
    await act(async () => fail(new Error("down")));
    expect(await screen.findByText("Svar Anna om tilbud")).toBeInTheDocument();
    expect(screen.queryByText("Hidden from briefing")).not.toBeInTheDocument();
  });

  it("undo shows the item again and takes the dismissal back", async () => {
    vi.mocked(dismissBriefingItem).mockResolvedValue();
    const { user } = renderCard();
    await user.click(await screen.findByRole("button", { name: "Hide" }));
    await user.click(within(screen.getByRole("status")).getByRole("button", { name: "Undo" }));
    expect(screen.getByText("Svar Anna om tilbud")).toBeInTheDocument();
    expect(undoDismissBriefingItem).toHaveBeenCalledWith("e1");
  });

  it("a rising refresh key reloads with a forced refresh and keeps what it showed when that fails", async () => {
    const { rerender } = renderCard();
    await screen.findByText("Svar Anna om tilbud");
    expect(refreshDailyBriefing).not.toHaveBeenCalled();
    vi.mocked(refreshDailyBriefing).mockRejectedValueOnce(new Error("down"));
    rerender(1);
    await waitFor(() => expect(refreshDailyBriefing).toHaveBeenCalledTimes(1));
    expect(screen.getByText("Svar Anna om tilbud")).toBeInTheDocument();
  });
});
