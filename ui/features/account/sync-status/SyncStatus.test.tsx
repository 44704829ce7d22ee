import { act, render, screen, waitFor } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import type { Integration, LatestSync } from "./api";
import { getIntegrations, getLatestSync, getSyncWidgetState, updateSyncWidgetState } from "./api";
import { SyncStatusBanner } from "./SyncStatusBanner";
import { SyncSummaryCard } from "./SyncSummaryCard";
import { createQueryWrapper } from "@/core/testing/queryClient";

vi.mock("./api", async (importOriginal) => ({
  ...(await importOriginal<typeof import("./api")>()),
  getIntegrations: vi.fn(),
  getLatestSync: vi.fn(),
  getSyncWidgetState: vi.fn(),
  updateSyncWidgetState: vi.fn(),
}));

let showCRM = true;
vi.mock("@/frame/appMode", () => ({ useAppMode: () => ({ showCRM }) }));

// A tiny stand-in for the service's widget flag, shared by banner and card as on the service.
let hidden = false;
let latest: LatestSync | undefined;
const completed: LatestSync = {
  id: "s1",
  sync_status: "completed",
  emails_analyzed: 120,
  customers_found: 8,
  deals_found: 2,
  tone_profile_created: true,
  tone_profile_id: "tp1",
};

function running(metadata: Record<string, unknown>): Integration[] {
  return [{ type: "outlook", connected: true, metadata: { sync_status: "syncing", ...metadata } }];
}

/**
 * Waits until the widget's reads have answered and React has drawn what they said, so that a
 * check for "nothing shown" is made against the answer, not against the loading state.
 */
async function widgetAnswered(expectedReads = 1) {
  await waitFor(() => expect(getLatestSync).toHaveBeenCalledTimes(expectedReads));
  await act(async () => {
    await Promise.all(vi.mocked(getLatestSync).mock.results.map((result) => result.value));
    await new Promise((resolve) => setTimeout(resolve, 10));
  });
}

beforeEach(() => {
  vi.clearAllMocks();
  showCRM = true;
  hidden = false;
  latest = completed;
  vi.mocked(getSyncWidgetState).mockImplementation(async () => ({ is_hidden: hidden }));
  vi.mocked(getLatestSync).mockImplementation(async () => latest);
  vi.mocked(updateSyncWidgetState).mockImplementation(async (value) => {
    hidden = value;
  });
  vi.mocked(getIntegrations).mockReset();
});

describe("SyncStatusBanner while a sync runs", () => {
  it("shows the running counts, with emails sent as text", async () => {
    vi.mocked(getIntegrations).mockResolvedValue(running({ emails_analyzed: "37", customers_found: 5, deals_found: 1, tone_profile_id: "x" }));
    render(<SyncStatusBanner syncing />, { wrapper: createQueryWrapper().wrapper });
    expect(await screen.findByText("Analyserer emails fra den seneste måned. (37 analyseret, 5 kunder, 1 aftaler)")).toBeInTheDocument();
    expect(screen.getByText("Sætter din pipeline op...")).toBeInTheDocument();
  });

  it("leaves out customers and deals without the CRM, and switches to the style view once mail is analysed", async () => {
    showCRM = false;
    vi.mocked(getIntegrations).mockResolvedValueOnce(running({})).mockResolvedValue(running({ emails_analyzed: 12 }));
    vi.useFakeTimers({ shouldAdvanceTime: true });
    render(<SyncStatusBanner syncing />, { wrapper: createQueryWrapper().wrapper });
    expect(await screen.findByText("Analyserer emails fra den seneste måned. (0 analyseret)")).toBeInTheDocument();
    await act(async () => vi.advanceTimersByTime(2000));
    expect(await screen.findByText("Opretter din skrivestil...")).toBeInTheDocument();
    vi.useRealTimers();
  });

  it("shows the running view even when the widget was hidden", async () => {
    hidden = true;
    vi.mocked(getIntegrations).mockResolvedValue(running({}));
    render(<SyncStatusBanner syncing />, { wrapper: createQueryWrapper().wrapper });
    expect(await screen.findByTestId("sync-status-banner")).toBeInTheDocument();
  });
});

describe("SyncStatusBanner after a sync", () => {
  it.each([
    [true, completed, "Synkronisering færdig! 120 emails analyseret, 8 kunder fundet, 2 aftaler opdateret."],
    [false, completed, "Synkronisering færdig! 120 emails analyseret."],
    [
      true,
      { ...completed, tone_profile_created: false, insufficient_emails_for_tone_profile: true, emails_created_new: 3 },
      "Opsætningen er færdig, men der var ikke nok sendte emails (3 analyseret) til at træne en skrivestil.",
    ],
    [true, { ...completed, tone_profile_created: false }, "Opsætningen er færdig, men vi kunne ikke oprette en skrivestil. (120 emails analyseret)"],
  ])("with CRM %s shows the result", async (crm, sync, text) => {
    showCRM = crm;
    latest = sync;
    render(<SyncStatusBanner syncing={false} />, { wrapper: createQueryWrapper().wrapper });
    expect(await screen.findByText(text)).toBeInTheDocument();
    expect(screen.getByText("Opsætning færdig")).toBeInTheDocument();
  });

  it("shows nothing without a latest sync", async () => {
    latest = undefined;
    render(<SyncStatusBanner syncing={false} />, { wrapper: createQueryWrapper().wrapper });
    await widgetAnswered();
    expect(screen.queryByTestId("sync-status-banner")).not.toBeInTheDocument();
  });

  it("reads the result again when the running sync ends", async () => {
    latest = undefined;
    vi.mocked(getIntegrations).mockResolvedValue(running({}));
    const { rerender } = render(<SyncStatusBanner syncing />, { wrapper: createQueryWrapper().wrapper });
    await screen.findByText("Sætter din pipeline op...");
    latest = completed;
    rerender(<SyncStatusBanner syncing={false} />);
    expect(await screen.findByText("Opsætning færdig")).toBeInTheDocument();
  });

  it("once closed, the dashboard card no longer shows either", async () => {
    const user = userEvent.setup();
    const { unmount } = render(<SyncStatusBanner syncing={false} />, { wrapper: createQueryWrapper().wrapper });
    await user.click(await screen.findByRole("button", { name: "Luk" }));
    expect(screen.queryByTestId("sync-status-banner")).not.toBeInTheDocument();
    expect(updateSyncWidgetState).toHaveBeenCalledWith(true);
    unmount();

    render(<SyncSummaryCard />, { wrapper: createQueryWrapper().wrapper });
    await widgetAnswered(2);
    expect(screen.queryByTestId("sync-summary-card")).not.toBeInTheDocument();
  });
});

describe("SyncSummaryCard", () => {
  it("shows the created counts, the total beside a zero, the industry and the style", async () => {
    latest = { ...completed, emails_created_new: 0, customers_created_new: 8, industry_category_detected: "legal", industry_category_previous: "retail", integration_email: "ann@firma.dk" };
    render(<SyncSummaryCard industryName={(key) => (key === "legal" ? "Advokat & jura" : key)} />, { wrapper: createQueryWrapper().wrapper });
    expect(await screen.findByRole("heading", { name: "Alt er klar!" })).toBeInTheDocument();
    expect(screen.getByTestId("tile-emails")).toHaveTextContent("0(120 i alt)Emails oprettet");
    expect(screen.getByTestId("tile-customers")).toHaveTextContent(/^8Kunder oprettet$/);
    expect(screen.getByText("Norva fandt en ny branche: Advokat & jura")).toBeInTheDocument();
    expect(screen.getByText("ann@firma.dk")).toBeInTheDocument();
  });

  it("shows nothing for a sync that is not completed", async () => {
    latest = { ...completed, sync_status: "failed" };
    render(<SyncSummaryCard />, { wrapper: createQueryWrapper().wrapper });
    await widgetAnswered();
    expect(screen.queryByTestId("sync-summary-card")).not.toBeInTheDocument();
  });

  it("'Got it' fades out, stores the hidden flag and tells the dashboard", async () => {
    const onDismissed = vi.fn();
    const user = userEvent.setup();
    render(<SyncSummaryCard onDismissed={onDismissed} />, { wrapper: createQueryWrapper().wrapper });
    await user.click(await screen.findByRole("button", { name: "Forstået" }));
    expect(updateSyncWidgetState).not.toHaveBeenCalled();
    await waitFor(() => expect(onDismissed).toHaveBeenCalled());
    expect(updateSyncWidgetState).toHaveBeenCalledWith(true);
    expect(screen.queryByTestId("sync-summary-card")).not.toBeInTheDocument();
  });
});
