import { configure, fireEvent, render, screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { MemoryRouter } from "react-router-dom";
import { ApiError } from "@/core/api";
import { textsFor } from "@/core/i18n";
import { createQueryWrapper } from "@/core/testing/queryClient";
import * as api from "../api";
import { DraftReviewModal, type DraftReviewModalProps } from "./DraftReviewModal";
import type { ReviewEntry } from "./reviewModel";
import { reviewTexts } from "./texts";

vi.mock("../api", async (importOriginal) => ({
  ...(await importOriginal<typeof import("../api")>()),
  generateEmailDraft: vi.fn(),
  createDraft: vi.fn(),
  sendDraft: vi.fn(),
  submitDraftFeedback: vi.fn(),
  deleteAllDrafts: vi.fn(),
  getQuickActions: vi.fn(),
  matchFAQs: vi.fn(),
  matchKnowledgeDocuments: vi.fn(),
  matchWebsitePages: vi.fn(),
  getReplyLanguage: vi.fn(),
  updateReplyLanguage: vi.fn(),
}));

configure({ asyncUtilTimeout: 5000 });

const mocked = vi.mocked(api);
const texts = textsFor(reviewTexts, "da");

function entry(id: string, extra: Partial<ReviewEntry> = {}): ReviewEntry {
  return {
    email_id: id,
    email: { id, from_email: `${id}@kunde.dk`, subject: `Emne ${id}`, received_at: "2026-12-01T10:00:00Z", body_text: `Hej fra ${id}` },
    draft_id: `d-${id}`,
    draft_text: `Kære ${id},\n\nTak for din mail.\n\nMvh Bo`,
    action: "review",
    ...extra,
  };
}

function renderModal(overrides: Partial<DraftReviewModalProps> = {}) {
  const props: DraftReviewModalProps = {
    open: true,
    entries: ["a", "b", "c"].map((id) => entry(id)),
    onClose: vi.fn(),
    onCompleted: vi.fn(),
    ...overrides,
  };
  const { wrapper: Wrapper } = createQueryWrapper();
  render(
    <Wrapper>
      <MemoryRouter>
        <DraftReviewModal {...props} />
      </MemoryRouter>
    </Wrapper>,
  );
  return props;
}

const position = () => screen.getByTestId("review-position").textContent;
const button = (name: string | RegExp) => screen.getByRole("button", { name });
const dotStatuses = () => screen.getAllByRole("button", { name: /^Kladde \d/ }).map((dot) => dot.dataset.status);

async function confirmSendAll(expectedCount: string) {
  await userEvent.click(button(/^Send alle \(/));
  const confirm = await screen.findByRole("alertdialog");
  expect(within(confirm).getByTestId("send-all-count")).toHaveTextContent(expectedCount);
  await userEvent.click(within(confirm).getByRole("button", { name: texts.confirm }));
}

beforeEach(() => {
  vi.clearAllMocks();
  mocked.getReplyLanguage.mockResolvedValue("da");
  mocked.getQuickActions.mockResolvedValue([]);
  mocked.matchFAQs.mockResolvedValue([]);
  mocked.matchKnowledgeDocuments.mockResolvedValue([]);
  mocked.matchWebsitePages.mockResolvedValue([]);
  mocked.sendDraft.mockResolvedValue();
  mocked.submitDraftFeedback.mockResolvedValue();
  mocked.deleteAllDrafts.mockResolvedValue();
  let stored = 0;
  mocked.createDraft.mockImplementation(async () => `stored-${++stored}`);
  vi.spyOn(console, "warn").mockImplementation(() => undefined);
});

describe("stepping through the drafts", () => {
  it("shows only the loading state while the caller gathers the entries", () => {
    renderModal({ loading: true });
    expect(screen.getByText(texts.loadingDrafts)).toBeInTheDocument();
    expect(screen.queryByTestId("review-position")).toBeNull();
  });

  it("clamps the start index to the list", async () => {
    renderModal({ startIndex: 7 });
    expect(position()).toBe("3 af 3");
    expect(button(texts.next)).toBeDisabled();
  });

  it("sends, skips and deletes, each moving on, and counts what remains", async () => {
    const sent = vi.fn();
    window.addEventListener("draft-sent", sent);
    const props = renderModal();
    expect(button("Send alle (3 tilbage)")).toBeInTheDocument();

    await userEvent.click(button(texts.send));
    await waitFor(() => expect(position()).toBe("2 af 3"));
    expect(mocked.createDraft).not.toHaveBeenCalled();
    expect(mocked.sendDraft).toHaveBeenCalledWith("d-a");
    expect((sent.mock.calls[0][0] as CustomEvent).detail).toBe("d-a");

    await userEvent.click(button(texts.skip));
    expect(position()).toBe("3 af 3");
    await userEvent.click(button(texts.delete));
    await userEvent.click(within(await screen.findByRole("alertdialog")).getByRole("button", { name: texts.delete }));
    expect(mocked.submitDraftFeedback).toHaveBeenCalledWith("d-c", { thumbs_down: true, feedback_text: texts.deletedByUser });
    // Deleting the last entry stays on it and does not complete.
    expect(position()).toBe("3 af 3");
    expect(screen.getByText(texts.deleted)).toBeInTheDocument();
    expect(dotStatuses()).toEqual(["sent", "skipped", "deleted"]);
    expect(button(/^Send alle \(0 tilbage\)/)).toBeDisabled();

    fireEvent.keyDown(window, { key: "ArrowLeft" });
    expect(screen.getByText(texts.skipped)).toBeInTheDocument();
    expect(props.onCompleted).not.toHaveBeenCalled();
    window.removeEventListener("draft-sent", sent);
  });

  it("stores an edited draft before sending it, and completes half a second after the last send", async () => {
    const props = renderModal({ entries: [entry("a")] });
    await userEvent.click(button(texts.edit));
    const editor = screen.getByRole("textbox", { name: texts.writeYourReply });
    await userEvent.clear(editor);
    await userEvent.type(editor, "Hej a, det kan vi godt.");
    await userEvent.click(button(texts.send));
    await waitFor(() => expect(mocked.sendDraft).toHaveBeenCalledWith("stored-1"));
    expect(mocked.createDraft).toHaveBeenCalledWith("a", "Hej a, det kan vi godt.", 0.85);
    expect(props.onCompleted).not.toHaveBeenCalled();
    await waitFor(() => expect(props.onCompleted).toHaveBeenCalledTimes(1));
    expect(screen.getByText(texts.sentDone)).toBeInTheDocument();
  });

  it("keeps a failed send's entry undecided with the error's message", async () => {
    mocked.sendDraft.mockRejectedValueOnce(new ApiError("Mailboksen svarer ikke"));
    renderModal();
    await userEvent.click(button(texts.send));
    expect(await screen.findByRole("alert")).toHaveTextContent("Mailboksen svarer ikke");
    expect(position()).toBe("1 af 3");
    expect(dotStatuses()[0]).toBe("none");
    await userEvent.click(button(texts.dismissError));
    expect(screen.queryByRole("alert")).toBeNull();
  });

  it("keeps its decisions when the caller passes the same entries anew, and starts over on new ones", async () => {
    const { wrapper: Wrapper } = createQueryWrapper();
    const view = (ids: string[]) => (
      <Wrapper>
        <MemoryRouter>
          <DraftReviewModal open entries={ids.map((id) => entry(id))} onClose={vi.fn()} onCompleted={vi.fn()} />
        </MemoryRouter>
      </Wrapper>
    );
    const { rerender } = render(view(["a", "b"]));
    await userEvent.click(button(texts.skip));
    rerender(view(["a", "b"]));
    expect(position()).toBe("2 af 2");
    expect(dotStatuses()).toEqual(["skipped", "none"]);
    rerender(view(["c", "d"]));
    expect(position()).toBe("1 af 2");
    expect(dotStatuses()).toEqual(["none", "none"]);
    expect(screen.getByText("Kære c,")).toBeInTheDocument();
  });

  it("keeps each entry's edit when moving between entries", async () => {
    renderModal();
    await userEvent.click(button(texts.edit));
    const editor = screen.getByRole("textbox", { name: texts.writeYourReply });
    await userEvent.type(editor, " Ekstra linje.");
    await userEvent.click(button(texts.next));
    expect(screen.getByRole("textbox", { name: texts.writeYourReply })).toHaveValue(entry("b").draft_text);
    await userEvent.click(button(texts.previous));
    expect(screen.getByRole("textbox", { name: texts.writeYourReply })).toHaveValue(`${entry("a").draft_text} Ekstra linje.`);
  });
});

describe("send all", () => {
  it("sends each undecided entry on its own, goes on past a failure and, pressed again, sends only the unsent", async () => {
    mocked.sendDraft.mockImplementation(async (id) => {
      if (id === "d-b") throw new ApiError("Timeout");
    });
    const props = renderModal();
    await confirmSendAll("3 af 3");

    expect(await screen.findByRole("alert")).toHaveTextContent("1 af 3 kladder blev ikke sendt");
    expect(mocked.sendDraft.mock.calls.map(([id]) => id)).toEqual(["d-a", "d-b", "d-c"]);
    expect(dotStatuses()).toEqual(["sent", "failed", "sent"]);
    // The review shows the failed one and stays open.
    expect(position()).toBe("2 af 3");
    expect(props.onCompleted).not.toHaveBeenCalled();

    mocked.sendDraft.mockResolvedValue();
    await confirmSendAll("1 af 3");
    await waitFor(() => expect(props.onCompleted).toHaveBeenCalledTimes(1));
    expect(mocked.sendDraft.mock.calls.map(([id]) => id)).toEqual(["d-a", "d-b", "d-c", "d-b"]);
  });

  it("with one of five saved and one deleted, sends the other three", async () => {
    const entries = ["a", "b", "c", "d", "e"].map((id) => entry(id, id === "e" ? { draft_id: "temp" } : {}));
    renderModal({ entries });
    await userEvent.click(button(texts.save));
    await waitFor(() => expect(position()).toBe("2 af 5"));
    await userEvent.click(button(texts.delete));
    await userEvent.click(within(await screen.findByRole("alertdialog")).getByRole("button", { name: texts.delete }));
    await confirmSendAll("3 af 5");
    await waitFor(() => expect(dotStatuses()).toEqual(["saved", "deleted", "sent", "sent", "sent"]));
    // The never-stored draft was stored before it was sent.
    expect(mocked.sendDraft.mock.calls.map(([id]) => id)).toEqual(["d-c", "d-d", "stored-2"]);
    expect(mocked.createDraft).toHaveBeenLastCalledWith("e", entry("e").draft_text, 0.85);
  });
});

describe("delete all", () => {
  it("marks every undecided entry deleted and completes", async () => {
    const props = renderModal();
    await userEvent.click(button(texts.skip));
    await userEvent.click(button(texts.deleteAll));
    await userEvent.click(within(await screen.findByRole("alertdialog")).getByRole("button", { name: texts.deleteAll }));
    await waitFor(() => expect(props.onCompleted).toHaveBeenCalledTimes(1));
    expect(dotStatuses()).toEqual(["skipped", "deleted", "deleted"]);
  });

  it("shows the failure and decides nothing", async () => {
    mocked.deleteAllDrafts.mockRejectedValueOnce(new Error(""));
    const props = renderModal();
    await userEvent.click(button(texts.deleteAll));
    await userEvent.click(within(await screen.findByRole("alertdialog")).getByRole("button", { name: texts.deleteAll }));
    expect(await screen.findByRole("alert")).toHaveTextContent(texts.failedToDeleteAll);
    expect(dotStatuses()).toEqual(["none", "none", "none"]);
    expect(props.onCompleted).not.toHaveBeenCalled();
  });
});

describe("the side column", () => {
  it("names the action when the draft used no tools, and the tools in their order when it did", () => {
    renderModal({ entries: [entry("a"), entry("b", { website_tool_used: true, faq_template_id: "t1" })] });
    expect(within(screen.getByTestId("review-tools")).getByText("review")).toBeInTheDocument();
    fireEvent.keyDown(window, { key: "ArrowRight" });
    expect(within(screen.getByTestId("review-tools")).getAllByText(/./).map((badge) => badge.textContent)).toEqual([texts.tools.faq, texts.tools.website]);
  });

  it("asks for the entry's own action again on regenerate, with the reply language and no style", async () => {
    mocked.generateEmailDraft.mockResolvedValue({ draft_text: "Ny tekst", variations: [], faq_tool_used: false, calendar_tool_used: false, customer_tool_used: false, deal_tool_used: false, knowledge_tool_used: false, website_tool_used: false });
    renderModal({ entries: [entry("a", { action: "acknowledge" })] });
    await screen.findByText(/Prøv et andet svar/);
    await userEvent.click(button(texts.regenerate));
    expect(await screen.findByText("Ny tekst")).toBeInTheDocument();
    expect(mocked.generateEmailDraft).toHaveBeenCalledWith("a", "acknowledge", undefined, { reply_language: "da" }, expect.any(AbortSignal));
  });
});
