import { act, render, screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { MemoryRouter } from "react-router-dom";
import { LanguageProvider } from "@/core/i18n";
import { createQueryWrapper } from "@/core/testing/queryClient";
import { addWebsiteSource, deleteWebsiteSource, getWebsiteCrawlProgress, getWebsiteSources } from "../api";
import { readCrawlProgress, readWebsiteSource } from "../knowledgeRecords";
import { WebsiteScreen } from "./WebsiteScreen";

vi.mock("../api", () => ({
  getWebsiteSources: vi.fn(),
  addWebsiteSource: vi.fn(),
  deleteWebsiteSource: vi.fn(),
  recrawlWebsite: vi.fn(),
  toggleWebsiteEnabled: vi.fn(),
  getWebsiteCrawlProgress: vi.fn(),
}));

const done = readWebsiteSource({ id: "s1", url: "https://firma.dk", domain: "firma.dk", status: "completed", enabled: true, pages_crawled: 12, total_chunks: 40 });
const stale = readWebsiteSource({ id: "s2", url: "https://gammel.dk", domain: "gammel.dk", status: "stale", enabled: true });
const crawling = readWebsiteSource({ id: "s3", url: "https://ny.dk", domain: "ny.dk", status: "crawling", enabled: true });

beforeEach(() => {
  vi.clearAllMocks();
  vi.mocked(getWebsiteSources).mockResolvedValue([done, stale]);
});

function renderScreen(language: "en" | "da" = "en") {
  const { wrapper: Data } = createQueryWrapper();
  render(<Data><LanguageProvider defaultLanguage={language} rememberedLanguage={language} syncWithService={false}><MemoryRouter><WebsiteScreen /></MemoryRouter></LanguageProvider></Data>);
}

describe("the website page", () => {
  it("adds nothing for an address of only spaces", async () => {
    renderScreen();
    const user = userEvent.setup();
    await screen.findByText("firma.dk");
    await user.type(screen.getByRole("textbox", { name: "Add website" }), "   ");
    await user.click(screen.getByRole("button", { name: "Add and start crawling" }));
    expect(addWebsiteSource).not.toHaveBeenCalled();
  });

  it("shows a stale source as Stale without the progress hint, and a busy one with it", async () => {
    vi.mocked(getWebsiteSources).mockResolvedValue([stale, { ...crawling, status: "pending" }]);
    renderScreen();
    const card = await screen.findByRole("listitem", { name: "gammel.dk" });
    expect(within(card).getByText("Stale")).toBeInTheDocument();
    expect(within(card).queryByText("Click to see crawl progress")).toBeNull();
    expect(within(screen.getByRole("button", { name: "ny.dk" })).getByText("Click to see crawl progress")).toBeInTheDocument();
  });

  it("adds a trimmed address, follows its crawl and shows the service's refusal", async () => {
    vi.mocked(addWebsiteSource).mockResolvedValueOnce(crawling).mockRejectedValueOnce(new Error("Only http and https addresses"));
    vi.mocked(getWebsiteCrawlProgress).mockResolvedValue(readCrawlProgress({ phase: "crawling", estimated_total: 20, pages_crawled: 5, progress_percent: 25,
      recent_pages: [{ url: "https://ny.dk/priser", title: "Priser", category: "Produkter", chunks: 3 }], categories_found: { Produkter: 4 } }));
    renderScreen();
    const user = userEvent.setup();
    await screen.findByText("firma.dk");
    await user.type(screen.getByRole("textbox", { name: "Add website" }), "  https://ny.dk  ");
    await user.click(screen.getByRole("button", { name: "Add and start crawling" }));
    expect(addWebsiteSource).toHaveBeenCalledWith("https://ny.dk");
    const dialog = await screen.findByRole("dialog");
    expect(await within(dialog).findByText("5 of ~20 pages")).toBeInTheDocument();
    expect(within(dialog).getByText("Priser")).toBeInTheDocument();
    expect(within(dialog).getByText("Produkter: 4")).toBeInTheDocument();
    await user.click(within(dialog).getByRole("button", { name: "Close" }));
    expect(screen.queryByRole("dialog")).toBeNull();

    await user.type(screen.getByRole("textbox", { name: "Add website" }), "ftp://ny.dk");
    await user.click(screen.getByRole("button", { name: "Add and start crawling" }));
    expect(await screen.findByRole("alert")).toHaveTextContent("Only http and https addresses");
  });

  it("deletes only on a second click within four seconds", async () => {
    vi.useFakeTimers({ shouldAdvanceTime: true });
    try {
      vi.mocked(deleteWebsiteSource).mockResolvedValue();
      renderScreen("da");
      const user = userEvent.setup({ advanceTimers: vi.advanceTimersByTime });
      const card = await screen.findByRole("listitem", { name: "firma.dk" });
      await user.click(within(card).getByRole("button", { name: "Slet website" }));
      expect(within(card).getByRole("button", { name: "Slet?" })).toHaveAttribute("title", "Er du sikker på, at du vil slette dette website og alt dets indhold?");
      await act(() => vi.advanceTimersByTimeAsync(5000));
      expect(within(card).getByRole("button", { name: "Slet website" })).toBeInTheDocument();
      expect(deleteWebsiteSource).not.toHaveBeenCalled();

      await user.click(within(card).getByRole("button", { name: "Slet website" }));
      await user.click(within(card).getByRole("button", { name: "Slet?" }));
      await waitFor(() => expect(screen.queryByText("firma.dk")).toBeNull());
      expect(deleteWebsiteSource).toHaveBeenCalledWith("s1");
    } finally {
      vi.useRealTimers();
    }
  });

  it("follows a crawl running at load, and shows the busy notice once it stays queued 15 seconds", async () => {
    vi.useFakeTimers({ shouldAdvanceTime: true });
    try {
      vi.mocked(getWebsiteSources).mockResolvedValue([crawling]);
      vi.mocked(getWebsiteCrawlProgress).mockResolvedValue(readCrawlProgress({ phase: "queued" }));
      renderScreen();
      const dialog = await screen.findByRole("dialog");
      expect(within(dialog).getByText("Queued...")).toBeInTheDocument();
      await act(() => vi.advanceTimersByTimeAsync(13_000));
      expect(within(dialog).queryByText(/still waiting to start/)).toBeNull();
      await act(() => vi.advanceTimersByTimeAsync(3_000));
      expect(within(dialog).getByText("Crawl is still waiting to start. The processing service may be busy.")).toBeInTheDocument();
    } finally {
      vi.useRealTimers();
    }
  });
});
