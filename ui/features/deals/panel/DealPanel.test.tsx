import { act, render, screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { MemoryRouter, Route, Routes, useLocation } from "react-router-dom";
import { textsFor } from "@/core/i18n/textTable";
import { createQueryWrapper } from "@/core/testing/queryClient";
import { ToastService } from "@/frame/toast";
import {
  getDealActivities,
  getDealAnalysis,
  getDealEmails,
  getDealSignals,
  getMyOrganization,
  triggerDealAnalysis,
  updateDeal,
  type Deal,
} from "../api";
import { dealIntelligenceCache } from "./dealIntelligenceCache";
import { DealPanel, type DealPanelProps } from "./DealPanel";
import { panelTexts } from "./panelTexts";

vi.mock("../api", () => ({
  archiveDeal: vi.fn(),
  createDealActivity: vi.fn(),
  deleteDeal: vi.fn(),
  getDealActivities: vi.fn(),
  getDealAnalysis: vi.fn(),
  getDealEmails: vi.fn(),
  getDealSignals: vi.fn(),
  getMyOrganization: vi.fn(),
  triggerDealAnalysis: vi.fn(),
  updateActivityStatus: vi.fn(),
  updateDeal: vi.fn(),
  updateDealStage: vi.fn(),
}));

const texts = textsFor(panelTexts, "da");

function dealOf(id: string, change: Partial<Deal> = {}): Deal {
  return {
    id,
    title: `Deal ${id}`,
    description: null,
    value: 45000,
    stage: "forhandling",
    priority: "medium",
    probability: 50,
    probabilityManuallySet: false,
    winScore: null,
    lastAnalyzedAt: null,
    customer: { name: "Lene Holm", email: "lene@bageriet.dk" },
    customerId: "c1",
    organizationId: null,
    archivedAt: null,
    createdAt: "2026-03-01T10:00:00Z",
    expectedCloseDate: null,
    ...change,
  };
}

const analysis = { winScore: 71.6, healthScore: 45, riskFactors: [], recommendations: [], lastAnalysisAt: null, factors: [] };
const mails = Array.from({ length: 6 }, (_, index) => ({ id: `m${index}`, from_name: "Lene", subject: `Mail ${index}`, received_at: "2026-01-01T10:00:00Z" }));

function Location() {
  const location = useLocation();
  return <span data-testid="location">{location.pathname + location.search}</span>;
}

function renderPanel(deal: Deal, overrides: Partial<DealPanelProps> = {}) {
  const { wrapper: Data } = createQueryWrapper();
  const props: DealPanelProps = { deal, currency: "DKK", onClose: vi.fn(), onDealChanged: vi.fn(), onDealRemoved: vi.fn(), onBoardReload: vi.fn(), ...overrides };
  const view = (next: DealPanelProps) => (
    <ToastService>
      <Data>
        <MemoryRouter initialEntries={["/deals"]}>
          <Routes><Route path="*" element={<DealPanel {...next} />} /></Routes>
          <Location />
        </MemoryRouter>
      </Data>
    </ToastService>
  );
  const result = render(view(props));
  return { ...result, props, rerenderWith: (change: Partial<DealPanelProps>) => result.rerender(view({ ...props, ...change })), user: userEvent.setup() };
}

beforeEach(() => {
  vi.clearAllMocks();
  dealIntelligenceCache.clear();
  vi.mocked(getDealActivities).mockResolvedValue([]);
  vi.mocked(getDealEmails).mockResolvedValue({ notShared: false, emails: mails });
  vi.mocked(getDealAnalysis).mockResolvedValue(analysis);
  vi.mocked(getDealSignals).mockResolvedValue([
    { id: "s1", signalType: "budget_confirmed", signalStrength: 0.8, description: "Budget på plads", createdAt: "2026-03-02T09:00:00Z", emailId: "m 3" },
    { id: "s2", signalType: "ghosting", signalStrength: 0.39, description: "Svag", createdAt: "2026-03-02T09:00:00Z" },
  ]);
  vi.mocked(getMyOrganization).mockResolvedValue(null);
  vi.mocked(triggerDealAnalysis).mockResolvedValue(undefined);
  vi.mocked(updateDeal).mockResolvedValue(undefined);
});

describe("the analysis and its cache", () => {
  it("shows the score, the strong signals only, and opens a signal's mail in the inbox", async () => {
    const { user } = renderPanel(dealOf("a"));
    expect(await screen.findByText("72%")).toBeInTheDocument();
    expect(screen.getByText(texts.needsAttention)).toBeInTheDocument();
    expect(screen.getByText("Budget på plads")).toBeInTheDocument();
    expect(screen.queryByText("Svag")).not.toBeInTheDocument();
    expect(getDealSignals).toHaveBeenCalledWith("a", 10);
    await user.click(screen.getByRole("button", { name: new RegExp(texts.openMail) }));
    expect(screen.getByTestId("location")).toHaveTextContent("/inbox/m%203");
  });

  it("reopening within five minutes asks nothing; running the analysis always asks", async () => {
    const first = renderPanel(dealOf("a"));
    await screen.findByText("72%");
    first.unmount();
    const { user } = renderPanel(dealOf("a"));
    expect(screen.getByText("72%")).toBeInTheDocument();
    expect(getDealAnalysis).toHaveBeenCalledTimes(1);
    await user.click(screen.getByRole("button", { name: texts.updateAnalysis }));
    await waitFor(() => expect(getDealAnalysis).toHaveBeenCalledTimes(2));
    expect(triggerDealAnalysis).toHaveBeenCalledWith("a");
  });

  it("offers the first analysis when there is none, and a retry after a failure", async () => {
    vi.mocked(getDealAnalysis).mockResolvedValueOnce(undefined);
    const { user } = renderPanel(dealOf("a"));
    await user.click(await screen.findByRole("button", { name: texts.runAnalysis }));
    expect(await screen.findByText("72%")).toBeInTheDocument();
    dealIntelligenceCache.clear();
    vi.mocked(getDealSignals).mockRejectedValueOnce(new Error("offline"));
    const other = renderPanel(dealOf("b"));
    await other.user.click(await screen.findByRole("button", { name: texts.tryAgain }));
    await waitFor(() => expect(screen.getAllByText("72%")).toHaveLength(2));
  });
});

describe("the deal's fields and actions", () => {
  it("opening deal B after deal A fills the fields from B", async () => {
    const { rerenderWith } = renderPanel(dealOf("a"));
    rerenderWith({ deal: dealOf("b", { title: "Webshop", value: 9000, probability: 30 }) });
    expect(screen.getByLabelText(texts.titlePlaceholder)).toHaveValue("Webshop");
    expect(screen.getByDisplayValue("9000")).toBeInTheDocument();
    expect(screen.getByDisplayValue("30")).toBeInTheDocument();
  });

  it("keeps digits only in the value, and an emptied value brings the stored one back without saving", async () => {
    const { user, props } = renderPanel(dealOf("a"));
    const value = screen.getByDisplayValue("45000");
    await user.clear(value);
    await user.type(value, "1a2.3");
    expect(value).toHaveValue("123");
    await user.clear(value);
    await user.tab();
    expect(value).toHaveValue("45000");
    expect(updateDeal).not.toHaveBeenCalled();
    await user.clear(value);
    await user.type(value, "50000");
    await user.tab();
    expect(updateDeal).toHaveBeenCalledWith("a", { value: 50000 });
    expect(props.onDealChanged).toHaveBeenCalledWith("a", { value: 50000 });
  });

  it.each([
    { name: "a lost deal offers neither won nor lost", deal: dealOf("a", { stage: "tabt" }), hidden: [texts.markWon, texts.markLost], shown: [texts.archiveDeal] },
    { name: "an archived deal offers no archive", deal: dealOf("a", { archivedAt: "2026-03-01T00:00:00Z" }), hidden: [texts.archiveDeal], shown: [texts.markWon, texts.markLost] },
  ])("$name", ({ deal, hidden, shown }) => {
    renderPanel(deal);
    for (const name of hidden) expect(screen.queryByRole("button", { name })).not.toBeInTheDocument();
    for (const name of shown) expect(screen.getByRole("button", { name })).toBeInTheDocument();
  });

  it("rolls the stage back when the service refuses it", async () => {
    vi.mocked(updateDeal).mockRejectedValueOnce(new Error("offline"));
    const { user, props } = renderPanel(dealOf("a"));
    await user.selectOptions(screen.getByRole("combobox"), "aftale");
    await waitFor(() => expect(props.onDealChanged).toHaveBeenLastCalledWith("a", { stage: "forhandling" }));
    expect(props.onDealChanged).toHaveBeenCalledWith("a", { stage: "aftale" });
  });

  it("lists five of six mails and offers more, filtered by the customer", async () => {
    const { user } = renderPanel(dealOf("a"));
    const section = (await screen.findByText("Mail 0")).closest("section")!;
    expect(within(section).getAllByRole("button", { name: /Mail \d/ })).toHaveLength(5);
    expect(within(section).getByText("6 emails")).toBeInTheDocument();
    await user.click(within(section).getByRole("button", { name: texts.showMore }));
    expect(screen.getByTestId("location")).toHaveTextContent("/inbox?search=lene%40bageriet.dk");
  });

  it("shows the sharing switch off for a private deal and only with an organisation", async () => {
    vi.mocked(getMyOrganization).mockResolvedValue({ id: "o1", name: "Studio" });
    renderPanel(dealOf("a"));
    const toggle = await screen.findByRole("switch", { name: texts.shareWithOrganization });
    expect(toggle).not.toBeChecked();
    expect(screen.queryByText(texts.shared)).not.toBeInTheDocument();
    await act(async () => toggle.click());
    expect(updateDeal).toHaveBeenCalledWith("a", { organization_id: "o1" });
  });
});
