import { render, screen } from "@testing-library/react";
import { MemoryRouter } from "react-router-dom";
import { LanguageProvider } from "@/core/i18n";
import { createQueryWrapper } from "@/core/testing/queryClient";
import { getDealNotifications } from "../api";
import { emptyCounts } from "../dealRecords";
import { DealUpdatesPanel } from "./DealUpdatesPanel";

vi.mock("../api", () => ({
  getDealNotifications: vi.fn(),
  acceptStageSuggestion: vi.fn(),
  batchNotificationAction: vi.fn(),
  dismissNotification: vi.fn(),
}));

describe("the deal updates panel's first view", () => {
  it.each([
    ["/deals", false],
    ["/deals?view=suggestions", true],
    ["/deals?view=board", false],
  ])("at %s it starts expanded=%s", async (entry, expanded) => {
    vi.mocked(getDealNotifications).mockResolvedValue({ notifications: [], counts: { ...emptyCounts, stageSuggestions: 2, total: 2 } });
    const { wrapper: Data } = createQueryWrapper();
    render(
      <Data>
        <LanguageProvider rememberedLanguage="en">
          <MemoryRouter initialEntries={[entry]}>
            <DealUpdatesPanel onOpenDeal={vi.fn()} onBoardReload={vi.fn()} />
          </MemoryRouter>
        </LanguageProvider>
      </Data>,
    );
    await screen.findByText("2 suggestions pending");
    expect(screen.getByRole("button", { name: /Deal Updates/ })).toHaveAttribute("aria-expanded", String(expanded));
    // Opened from the dashboard's suggestion counter, it shows the suggestions straight away.
    if (expanded) expect(screen.getByRole("tab", { selected: true })).toHaveTextContent("Suggestions");
  });
});
