import { render, screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { MemoryRouter, Route, Routes } from "react-router-dom";
import { createQueryWrapper } from "@/core/testing/queryClient";
import { ToastService } from "@/frame/toast";
import { getFAQResolvedEmails } from "../api";
import { readFaqResolvedList } from "../knowledgeRecords";
import { draftReviewAvailable, loadReviewSources, type DraftReviewProps } from "./DraftReview";
import { FaqResolvedScreen } from "./FaqResolvedScreen";

vi.mock("../api", () => ({ getFAQResolvedEmails: vi.fn() }));
const shownReview = vi.fn();
vi.mock("./DraftReview", () => ({
  draftReviewAvailable: vi.fn(),
  loadReviewSources: vi.fn(),
  DraftReview: (props: DraftReviewProps) => {
    shownReview(props);
    return <div role="dialog" aria-label="review">{props.entries.map((entry) => entry.draft_id).join(",")}</div>;
  },
}));

const list = readFaqResolvedList({
  total: 3,
  emails: [
    { email_id: "e1", subject: "Levering?", from_email: "ann@kunde.dk", draft_id: "d1", draft_status: "draft", confidence_score: 0.874, resolved_at: "2026-05-01T08:30:00Z", faq: { id: "f1", question: "Hvad koster levering?", category: "Levering" } },
    { email_id: "e1", subject: "Levering?", from_email: "ann@kunde.dk", draft_id: "d1", draft_status: "draft" },
    { email_id: "e2", subject: "Åbent?", from_email: "bo@kunde.dk", draft_id: "d2", draft_status: "sent", resolved_at: "not a date" },
    { email_id: "e3", subject: "Retur", from_email: "cy@kunde.dk", draft_id: "d3", draft_status: "draft" },
  ],
});

beforeEach(() => {
  vi.clearAllMocks();
  vi.mocked(getFAQResolvedEmails).mockResolvedValue(list);
  vi.mocked(draftReviewAvailable).mockResolvedValue(true);
});

function renderScreen() {
  const { wrapper: Data } = createQueryWrapper();
  render(
    <Data><ToastService><MemoryRouter initialEntries={["/faq-resolved"]}>
      <Routes>
        <Route path="/faq-resolved" element={<FaqResolvedScreen />} />
        <Route path="/inbox/:id" element={<p>inbox page</p>} />
      </Routes>
    </MemoryRouter></ToastService></Data>,
  );
  return userEvent.setup();
}

describe("the FAQ-resolved page", () => {
  it("asks for 30 days and 100 rows, shows a shared draft once, the confidence and a missing date", async () => {
    renderScreen();
    const rows = await screen.findAllByRole("row");
    expect(getFAQResolvedEmails).toHaveBeenCalledWith({ days: 30, limit: 100, status: undefined }, expect.anything());
    expect(rows).toHaveLength(4);
    expect(within(rows[1]!).getByText("87%")).toBeInTheDocument();
    expect(within(rows[2]!).getByText("Ingen dato")).toBeInTheDocument();
    expect(within(rows[2]!).getByText("Ingen FAQ")).toBeInTheDocument();
  });

  it("reloads with the chosen filter", async () => {
    const user = renderScreen();
    await screen.findAllByRole("row");
    await user.click(screen.getByRole("tab", { name: "Sendt" }));
    await waitFor(() => expect(getFAQResolvedEmails).toHaveBeenLastCalledWith({ days: 30, limit: 100, status: "sent" }, expect.anything()));
  });

  it("opens the review over every waiting draft, starting at the clicked one", async () => {
    vi.mocked(loadReviewSources).mockResolvedValue({
      getDraft: async (id) => ({ id, text: `Svar ${id}` }),
      getEmail: async (id) => ({ id, from_email: "x@y.dk", subject: id, received_at: "2026-05-01T08:00:00Z" }),
    });
    const user = renderScreen();
    await user.click(await screen.findByText("Retur"));
    expect(await screen.findByRole("dialog", { name: "review" })).toHaveTextContent("d1,d3");
    expect(shownReview).toHaveBeenLastCalledWith(expect.objectContaining({ startIndex: 1, loading: false }));
  });

  it("opens the mail and says so when the clicked draft is gone", async () => {
    vi.mocked(loadReviewSources).mockResolvedValue({
      getDraft: async (id) => (id === "d3" ? undefined : { id, text: "x" }),
      getEmail: async (id) => ({ id, from_email: "x@y.dk", subject: id, received_at: "2026-05-01T08:00:00Z" }),
    });
    const user = renderScreen();
    await user.click(await screen.findByText("Retur"));
    expect(await screen.findByText("inbox page")).toBeInTheDocument();
    expect(screen.getByText("Kladde ikke fundet")).toBeInTheDocument();
  });

  it("opens a sent row's mail, and any draft's mail while the review dialog is not there", async () => {
    vi.mocked(draftReviewAvailable).mockResolvedValue(false);
    const user = renderScreen();
    await user.click(await screen.findByText("Åbent?"));
    expect(await screen.findByText("inbox page")).toBeInTheDocument();
  });
});
