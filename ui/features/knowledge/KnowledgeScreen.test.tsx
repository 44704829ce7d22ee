import { act, fireEvent, render, screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { MemoryRouter } from "react-router-dom";
import { createQueryWrapper } from "@/core/testing/queryClient";
import {
  deleteKnowledgeDocument, getFAQTemplates, getKnowledgeDocuments, getKnowledgeUploadStatus, getOrganization, searchKnowledgeDocuments,
  updateFAQTemplate, uploadKnowledgeSmartAsync,
} from "./api";
import { KnowledgeScreen } from "./KnowledgeScreen";
import { readFaqTemplate, readKnowledgeDocument, readUploadJobStatus } from "./knowledgeRecords";

vi.mock("./api", () => ({
  getKnowledgeDocuments: vi.fn(),
  getFAQTemplates: vi.fn(),
  getOrganization: vi.fn(),
  getKnowledgeDocument: vi.fn(async () => { throw new Error("gone"); }),
  deleteKnowledgeDocument: vi.fn(),
  updateKnowledgeDocumentSharing: vi.fn(),
  updateKnowledgeDocumentEnabled: vi.fn(),
  uploadKnowledgeSmartAsync: vi.fn(),
  getKnowledgeUploadStatus: vi.fn(),
  searchKnowledgeDocuments: vi.fn(),
  createFAQTemplate: vi.fn(),
  updateFAQTemplate: vi.fn(),
  deleteFAQTemplate: vi.fn(),
}));

beforeEach(() => {
  vi.clearAllMocks();
  vi.mocked(getKnowledgeDocuments).mockResolvedValue([
    readKnowledgeDocument({ id: "d1", filename: "Prisliste.pdf", file_type: "pdf", chunk_count: 4 }),
    readKnowledgeDocument({ id: "d2", filename: "Kollegas guide.docx", file_type: "docx", is_organization_shared: true, shared_by_name: "Mette" }),
  ]);
  vi.mocked(getFAQTemplates).mockResolvedValue([
    readFaqTemplate({ id: "f1", question: "Hvad koster levering?", answer_template: "49 kr.", usage_count: 3, keywords: ["levering", "fragt", "pris", "porto", "gebyr"] }),
  ]);
  vi.mocked(getOrganization).mockResolvedValue({ id: "org-1", name: "Firma" });
});

function renderScreen() {
  const { wrapper: Data } = createQueryWrapper();
  render(<Data><MemoryRouter><KnowledgeScreen /></MemoryRouter></Data>);
  return userEvent.setup();
}

async function openDocuments(user: ReturnType<typeof userEvent.setup>) {
  await screen.findByText("Hvad koster levering?");
  await user.click(screen.getByRole("tab", { name: "Dokumenter (2)" }));
}

describe("the lists", () => {
  it("opens on the FAQ tab with counts, the first three keywords and the rest as +n", async () => {
    renderScreen();
    const card = await screen.findByRole("button", { name: "Hvad koster levering?" });
    expect(screen.getByRole("tab", { name: "FAQ'er (1)" })).toHaveAttribute("aria-selected", "true");
    expect(within(card).getByText("+2")).toBeInTheDocument();
    expect(within(card).queryByText("porto")).toBeNull();
  });

  it("offers sharing only on the user's own documents", async () => {
    const user = renderScreen();
    await openDocuments(user);
    const own = screen.getByRole("button", { name: "Prisliste.pdf" });
    const colleagues = screen.getByRole("button", { name: "Kollegas guide.docx" });
    expect(within(own).getByRole("button", { name: "Del med organisationen" })).toBeInTheDocument();
    expect(within(colleagues).queryByRole("button", { name: "Del med organisationen" })).toBeNull();
    expect(within(colleagues).getByText("Fra Mette")).toBeInTheDocument();
  });

  it("removes a deleted document at once and keeps it removed when the request fails", async () => {
    vi.mocked(deleteKnowledgeDocument).mockRejectedValue(new Error("Serverfejl"));
    const user = renderScreen();
    await openDocuments(user);
    await user.click(within(screen.getByRole("button", { name: "Prisliste.pdf" })).getByRole("button", { name: "Slet" }));
    expect(screen.queryByRole("button", { name: "Prisliste.pdf" })).toBeNull();
    await waitFor(() => expect(deleteKnowledgeDocument).toHaveBeenCalledWith("d1"));
    await act(async () => {});
    expect(screen.queryByRole("button", { name: "Prisliste.pdf" })).toBeNull();
    expect(screen.getByRole("tab", { name: "Dokumenter (1)" })).toBeInTheDocument();
  });

  it("keeps the card's data and says so when the details cannot be loaded", async () => {
    const user = renderScreen();
    await openDocuments(user);
    screen.getByRole("button", { name: "Prisliste.pdf" }).focus();
    await user.keyboard("{Enter}");
    const dialog = await screen.findByRole("dialog");
    expect(await within(dialog).findByText("Kunne ikke indlæse dokumentdetaljer")).toBeInTheDocument();
    expect(within(dialog).getByText("pdf")).toBeInTheDocument();
    expect(within(dialog).getByText("Intet resumé tilgængeligt.")).toBeInTheDocument();
  });

  it("flips a FAQ's enabled state at once", async () => {
    vi.mocked(updateFAQTemplate).mockResolvedValue(null);
    const user = renderScreen();
    const card = await screen.findByRole("button", { name: "Hvad koster levering?" });
    await user.click(within(card).getByRole("button", { name: "Deaktiver" }));
    expect(card.className).toContain("opacity-50");
    expect(updateFAQTemplate).toHaveBeenCalledWith("f1", { enabled: false });
  });
});

describe("the search tester", () => {
  it("sends nothing for a query of only spaces and shows the empty-query message", async () => {
    const user = renderScreen();
    await user.click(await screen.findByRole("button", { name: "Test søgning" }));
    await user.type(screen.getByLabelText("Test hvad AI finder"), "   {Enter}");
    expect(await screen.findByText("Indtast en søgeforespørgsel")).toBeInTheDocument();
    expect(searchKnowledgeDocuments).not.toHaveBeenCalled();
  });

  it("shows a result's type, snippet and source, and a failure's message", async () => {
    vi.mocked(searchKnowledgeDocuments)
      .mockResolvedValueOnce([{ id: "c1", type: "pdf", title: "Prisliste", snippet: "Levering koster 49 kr.", sourceName: "Prisliste.pdf", sourceId: "d1", chunkIndex: 2, faqTemplateId: null }])
      .mockRejectedValueOnce(new Error(""));
    const user = renderScreen();
    await user.click(await screen.findByRole("button", { name: "Test søgning" }));
    await user.type(screen.getByLabelText("Test hvad AI finder"), "levering{Enter}");
    expect(await screen.findByText("Levering koster 49 kr.")).toBeInTheDocument();
    expect(screen.getByText("Vidensdokument")).toBeInTheDocument();
    expect(screen.getByText(/Prisliste\.pdf · d1 · Segment 2/)).toBeInTheDocument();
    await user.click(screen.getByRole("button", { name: "Kør søgning" }));
    expect(await screen.findByText("Kunne ikke gennemføre søgningen")).toBeInTheDocument();
    expect(screen.queryByText("Levering koster 49 kr.")).toBeNull();
  });
});

describe("uploading", () => {
  it("uploads several dropped files, follows the job through a failed status request and reloads the lists when done", async () => {
    vi.useFakeTimers({ shouldAdvanceTime: true });
    try {
      vi.mocked(uploadKnowledgeSmartAsync).mockImplementation(async (_files, options) => {
        options.onProgress?.(50, 100);
        return "job-1";
      });
      vi.mocked(getKnowledgeUploadStatus)
        .mockResolvedValueOnce(readUploadJobStatus({ status: "analyzing", progress_percent: 40 }))
        .mockRejectedValueOnce(new Error("offline"))
        .mockResolvedValueOnce(readUploadJobStatus({ status: "completed", result: { faq_count: 2, total_chunks: 7, document_count: 2 } }));
      renderScreen();
      await screen.findByText("Hvad koster levering?");
      const files = [new File(["%PDF"], "a.pdf", { type: "application/pdf" }), new File(["PK"], "b.docx")];
      fireEvent.drop(screen.getByTestId("knowledge-drop-zone"), { dataTransfer: { files, types: ["Files"] } });

      const dialog = await screen.findByRole("dialog");
      expect(within(dialog).getByText("a.pdf, b.docx")).toBeInTheDocument();
      expect(vi.mocked(uploadKnowledgeSmartAsync).mock.calls[0]![0].map((file) => file.name)).toEqual(["a.pdf", "b.docx"]);
      expect(await within(dialog).findByText("40%")).toBeInTheDocument();
      expect(within(dialog).getByText("Du kan lukke dette vindue - filerne dukker op, når de er klar")).toBeInTheDocument();

      await act(() => vi.advanceTimersByTimeAsync(2000));
      await act(() => vi.advanceTimersByTimeAsync(2000));
      expect(await within(dialog).findByText("Behandler begge veje...")).toBeInTheDocument();
      await act(() => vi.advanceTimersByTimeAsync(500));
      expect(await within(dialog).findByText("Upload fuldført!")).toBeInTheDocument();
      expect(within(dialog).getAllByText("Færdig")).toHaveLength(2);
      expect(getKnowledgeUploadStatus).toHaveBeenCalledTimes(3);
      await waitFor(() => expect(getKnowledgeDocuments).toHaveBeenCalledTimes(2));
      expect(getFAQTemplates).toHaveBeenCalledTimes(2);
      await act(() => vi.advanceTimersByTimeAsync(6000));
      expect(getKnowledgeUploadStatus).toHaveBeenCalledTimes(3);
    } finally {
      vi.useRealTimers();
    }
  });

  it("shows the upload's failure on every file and a try-again button that closes", async () => {
    vi.mocked(uploadKnowledgeSmartAsync).mockRejectedValue(new Error("Ikke logget ind"));
    const user = renderScreen();
    await screen.findByText("Hvad koster levering?");
    await user.upload(screen.getByLabelText("Upload filer"), [new File(["x"], "a.txt", { type: "text/plain" })]);
    const dialog = await screen.findByRole("dialog");
    expect(await within(dialog).findByRole("alert")).toHaveTextContent("Ikke logget ind");
    expect(within(dialog).getByText("Fejlede")).toBeInTheDocument();
    await user.click(within(dialog).getByRole("button", { name: "Prøv igen" }));
    expect(screen.queryByRole("dialog")).toBeNull();
    expect(getKnowledgeUploadStatus).not.toHaveBeenCalled();
  });
});

describe("links into the page", () => {
  it("opens the documents tab and the linked document's details", async () => {
    const { wrapper: Data } = createQueryWrapper();
    render(<Data><MemoryRouter initialEntries={["/knowledge?doc=d1"]}><KnowledgeScreen /></MemoryRouter></Data>);
    const dialog = await screen.findByRole("dialog");
    expect(within(dialog).getByText(/Prisliste\.pdf/)).toBeInTheDocument();
    expect(screen.getByRole("tab", { name: "Dokumenter (2)", hidden: true })).toHaveAttribute("aria-selected", "true");
  });
});
