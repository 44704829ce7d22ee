import { act, render, screen, waitFor } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { MemoryRouter, Route, Routes, useLocation } from "react-router-dom";
import { textsFor } from "@/core/i18n/textTable";
import { getDealByCustomerEmail, type Deal } from "@/features/deals";
import { useAppMode } from "@/frame/appMode";
import { FrameData } from "@/frame/FrameData";
import { ToastService } from "@/frame/toast";
import * as api from "../api";
import type { Email } from "../api";
import { detailTexts } from "../texts";
import { EmailDetailPane } from "./EmailDetailPane";

vi.mock("../api", async (importOriginal) => ({
  ...(await importOriginal<typeof import("../api")>()),
  getEmail: vi.fn(),
  getEmailThread: vi.fn(),
  getQuickActions: vi.fn(),
  getAttachments: vi.fn(),
  matchFAQs: vi.fn(),
  matchKnowledgeDocuments: vi.fn(),
  matchWebsitePages: vi.fn(),
}));
vi.mock("@/features/deals", async (importOriginal) => ({
  ...(await importOriginal<typeof import("@/features/deals")>()),
  getDealByCustomerEmail: vi.fn(),
  SuggestedDealsCard: () => null,
}));
vi.mock("@/frame/appMode", async (importOriginal) => ({
  ...(await importOriginal<typeof import("@/frame/appMode")>()),
  useAppMode: vi.fn(),
}));

const mocked = vi.mocked(api);
const texts = textsFor(detailTexts, "da");

const row: Email = {
  id: "e1", subject: "Tilbud på vinduer", from_email: "kunde@firma.dk", from_name: "Kunde", received_at: "2024-05-01T10:00:00Z",
  is_read: true, has_draft: false, is_replied: false, labels: [],
};
const deal = { id: "d 7", title: "Nye vinduer", winScore: 72.6 } as Deal;

function LocationProbe() {
  const location = useLocation();
  return <span data-testid="location">{location.pathname + location.search}</span>;
}

function renderPane() {
  return render(
    <ToastService>
      <FrameData>
        <MemoryRouter initialEntries={["/inbox"]}>
          <Routes>
            <Route path="/inbox" element={<EmailDetailPane email={row} openedEmailId="e1" onDetailLoaded={vi.fn()} onNotFound={vi.fn()} />} />
            <Route path="*" element={null} />
          </Routes>
          <LocationProbe />
        </MemoryRouter>
      </FrameData>
    </ToastService>,
  );
}

const dealButton = () => screen.queryByRole("button", { name: new RegExp(texts.linkedToDeal) });

beforeEach(() => {
  vi.clearAllMocks();
  mocked.getEmail.mockResolvedValue({ ...row, body_text: "Hej, kan I give et tilbud?" });
  mocked.getQuickActions.mockResolvedValue([]);
  mocked.getAttachments.mockResolvedValue([]);
  for (const match of [mocked.matchFAQs, mocked.matchKnowledgeDocuments, mocked.matchWebsitePages]) match.mockResolvedValue([]);
});

describe("the linked deal in the toolbar", () => {
  it("shows the sender's deal with its rounded win score and opens it on the board", async () => {
    vi.mocked(useAppMode).mockReturnValue({ showCRM: true } as ReturnType<typeof useAppMode>);
    vi.mocked(getDealByCustomerEmail).mockResolvedValue(deal);
    renderPane();
    const button = await screen.findByRole("button", { name: new RegExp(texts.linkedToDeal) });
    expect(button).toHaveTextContent(`${texts.linkedToDeal} · Nye vinduer73${texts.percentWin}`);
    expect(getDealByCustomerEmail).toHaveBeenCalledWith("kunde@firma.dk", expect.anything());
    await userEvent.click(button);
    expect(screen.getByTestId("location")).toHaveTextContent("/deals?id=d%207");
  });

  it.each([
    ["no deal exists for the sender", true, () => vi.mocked(getDealByCustomerEmail).mockResolvedValue(undefined)],
    ["the lookup fails", true, () => vi.mocked(getDealByCustomerEmail).mockRejectedValue(new Error("Serverfejl"))],
    ["CRM features are hidden", false, () => vi.mocked(getDealByCustomerEmail).mockResolvedValue(deal)],
  ])("shows no deal when %s", async (_case, showCRM, arrange) => {
    vi.spyOn(console, "warn").mockImplementation(() => undefined);
    vi.mocked(useAppMode).mockReturnValue({ showCRM } as ReturnType<typeof useAppMode>);
    arrange();
    renderPane();
    await waitFor(() => expect(mocked.matchFAQs).toHaveBeenCalled());
    if (showCRM) await waitFor(() => expect(getDealByCustomerEmail).toHaveBeenCalled());
    else expect(getDealByCustomerEmail).not.toHaveBeenCalled();
    // Let the cache hand the settled answer to the pane before looking.
    await act(() => new Promise((resolve) => setTimeout(resolve, 20)));
    expect(dealButton()).toBeNull();
    expect(screen.getByRole("button", { name: texts.context })).toBeInTheDocument();
  });
});
