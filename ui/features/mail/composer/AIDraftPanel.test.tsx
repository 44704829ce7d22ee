import { act, configure, fireEvent, render, screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { MemoryRouter } from "react-router-dom";
import { ApiError } from "@/core/api";
import { textsFor } from "@/core/i18n";
import { getUserProfile } from "@/core/session";
import { createQueryWrapper } from "@/core/testing/queryClient";
import { getToneProfiles, type ToneProfile, type ToneProfileList } from "@/features/ai";
import * as api from "../api";
import type { DraftGeneration } from "../api";
import { AIDraftPanel, type AIDraftPanelProps } from "./AIDraftPanel";
import { composerTexts } from "./texts";

vi.mock("../api", async (importOriginal) => ({
  ...(await importOriginal<typeof import("../api")>()),
  generateEmailDraft: vi.fn(),
  regenerateDraftSectionStream: vi.fn(),
  refineDraftSectionStream: vi.fn(),
  createDraft: vi.fn(),
  sendDraft: vi.fn(),
  uploadAttachment: vi.fn(),
  removeUploadedAttachment: vi.fn(),
  getReplyLanguage: vi.fn(),
  updateReplyLanguage: vi.fn(),
  getQuickActions: vi.fn(),
}));
vi.mock("@/features/ai", async (importOriginal) => ({
  ...(await importOriginal<typeof import("@/features/ai")>()),
  getToneProfiles: vi.fn(),
}));
vi.mock("@/core/session", async (importOriginal) => ({
  ...(await importOriginal<typeof import("@/core/session")>()),
  getUserProfile: vi.fn(),
}));

// The composer reads five sources before it writes; a loaded machine needs more than a second.
configure({ asyncUtilTimeout: 5000 });

const mocked = vi.mocked(api);
const texts = textsFor(composerTexts, "da");

const style = (id: string, name: string, isDefault = false) => ({ id, name, is_default: isDefault }) as ToneProfile;
const withStyles: ToneProfileList = { shared: [style("g-da", "Dansk standard")], personal: [style("p1", "Min stil", true), style("p2", "Kort og direkte")] };

function generation(draftText: string, extra: Partial<DraftGeneration> = {}): DraftGeneration {
  return {
    draft_text: draftText, variations: [], faq_tool_used: false, calendar_tool_used: false, customer_tool_used: false,
    deal_tool_used: false, knowledge_tool_used: false, website_tool_used: false, ...extra,
  };
}

function deferred<T>() {
  let resolve!: (value: T) => void;
  const promise = new Promise<T>((done) => (resolve = done));
  return { promise, resolve };
}

function renderPanel(overrides: Partial<AIDraftPanelProps> = {}) {
  const props: AIDraftPanelProps = {
    email: { id: "e1", subject: "Tilbud på vinduer", from: "kunde@firma.dk", body: "Hej, hvad koster tre vinduer?" },
    replyContext: { from: "Kunde", content: "Hej, hvad koster tre vinduer?", emailId: "e1" },
    quickActions: [],
    faqMatches: [],
    knowledgeMatches: [],
    websiteMatches: [],
    contextEmails: [],
    startMode: "ai",
    showCrm: true,
    onPickContext: vi.fn(),
    onClose: vi.fn(),
    onSaved: vi.fn(),
    onSent: vi.fn(),
    ...overrides,
  };
  const { wrapper: Wrapper } = createQueryWrapper();
  render(
    <Wrapper>
      <MemoryRouter>
        <AIDraftPanel {...props} />
      </MemoryRouter>
    </Wrapper>,
  );
  return props;
}

const sectionButton = (text: string) => screen.getByRole("button", { name: new RegExp(text) });
const draftText = () =>
  Array.from(screen.getByRole("list", { name: texts.aiSuggestion }).querySelectorAll("li > button[aria-pressed]")).map((button) => button.textContent);

beforeEach(() => {
  vi.clearAllMocks();
  vi.mocked(getUserProfile).mockResolvedValue({ name: "Bo Hansen", email: "bo@firma.dk" });
  vi.mocked(getToneProfiles).mockResolvedValue(withStyles);
  mocked.getReplyLanguage.mockResolvedValue("da");
  mocked.updateReplyLanguage.mockResolvedValue();
  mocked.createDraft.mockResolvedValue("d1");
  mocked.sendDraft.mockResolvedValue();
  vi.spyOn(console, "warn").mockImplementation(() => undefined);
});

describe("the automatic reply", () => {
  it("is written in the default style and language with the reply context, once everything is read", async () => {
    mocked.generateEmailDraft.mockResolvedValue(generation("Hej Kunde,\n\nTre vinduer koster 9.000 kr.\n\nMvh Bo"));
    renderPanel();
    expect(await screen.findByText("Tre vinduer koster 9.000 kr.")).toBeInTheDocument();
    expect(mocked.generateEmailDraft).toHaveBeenCalledTimes(1);
    expect(mocked.generateEmailDraft).toHaveBeenCalledWith(
      "e1",
      "reply",
      "p1",
      {
        reply_language: "da",
        user_name: "Bo Hansen",
        user_email: "bo@firma.dk",
        reply_to_message: "Hej, hvad koster tre vinduer?",
        reply_to_sender: "Kunde",
      },
      expect.any(AbortSignal),
    );
    expect(screen.getByRole("button", { name: `${texts.writingStyle}: Min stil` })).toBeInTheDocument();
  });

  it("a user without writing styles gets nothing until asked, then the standard style (no tone)", async () => {
    vi.mocked(getToneProfiles).mockResolvedValue({ shared: [], personal: [] });
    mocked.generateEmailDraft.mockResolvedValue(generation("Hej"));
    renderPanel();
    await screen.findByText(texts.emptyDraft);
    await act(() => new Promise((resolve) => setTimeout(resolve, 20)));
    expect(mocked.generateEmailDraft).not.toHaveBeenCalled();
    fireEvent.keyDown(window, { key: "r", ctrlKey: true });
    await screen.findByText("Hej");
    expect(mocked.generateEmailDraft.mock.calls[0][2]).toBeUndefined();
  });

  it("opened with a stored draft shows it as the starting point with nothing to undo", async () => {
    renderPanel({ existingDraft: { id: "d9", text: "Gemt svar\n\nMvh Bo" } });
    expect(await screen.findByText("Gemt svar")).toBeInTheDocument();
    await act(() => new Promise((resolve) => setTimeout(resolve, 20)));
    expect(mocked.generateEmailDraft).not.toHaveBeenCalled();
    expect(screen.getByRole("button", { name: texts.undo })).toBeDisabled();
  });

  it("only the newest generation writes the draft: a slower older answer is dropped", async () => {
    const first = deferred<DraftGeneration>();
    mocked.generateEmailDraft.mockReturnValueOnce(first.promise).mockResolvedValueOnce(generation("Nyeste svar"));
    renderPanel();
    await waitFor(() => expect(mocked.generateEmailDraft).toHaveBeenCalledTimes(1));
    // "AI Auto" waits while a reply is being written; another style starts a newer one.
    expect(screen.getByRole("button", { name: texts.aiAuto })).toBeDisabled();
    await userEvent.click(screen.getByRole("button", { name: `${texts.writingStyle}: Min stil` }));
    await userEvent.click(await screen.findByRole("menuitem", { name: "Kort og direkte" }));
    await screen.findByText("Nyeste svar");
    expect((mocked.generateEmailDraft.mock.calls[0][4] as AbortSignal).aborted).toBe(true);
    await act(async () => first.resolve(generation("Gammelt svar")));
    expect(screen.queryByText("Gammelt svar")).toBeNull();
    expect(screen.getByText("Nyeste svar")).toBeInTheDocument();
  });

  it("a failed generation says so and offers to try again", async () => {
    mocked.generateEmailDraft.mockRejectedValueOnce(new ApiError("Serverfejl")).mockResolvedValueOnce(generation("Andet forsøg"));
    renderPanel();
    const alert = await screen.findByRole("alert");
    expect(alert).toHaveTextContent(texts.failedToGenerate);
    await userEvent.click(within(alert).getByRole("button", { name: texts.regenerate }));
    expect(await screen.findByText("Andet forsøg")).toBeInTheDocument();
  });
});

describe("writing styles and variations", () => {
  it("choosing a style with a variation shows it without a request; another style asks the service", async () => {
    mocked.generateEmailDraft
      .mockResolvedValueOnce(generation("Svar i min stil", { variations: [{ style: "p2", reply_text: "Kort svar" }] }))
      .mockResolvedValueOnce(generation("Svar i dansk standard"));
    renderPanel();
    await screen.findByText("Svar i min stil");
    await userEvent.click(screen.getByRole("button", { name: `${texts.writingStyle}: Min stil` }));
    await userEvent.click(await screen.findByRole("menuitem", { name: "Kort og direkte" }));
    expect(await screen.findByText("Kort svar")).toBeInTheDocument();
    expect(mocked.generateEmailDraft).toHaveBeenCalledTimes(1);

    await userEvent.click(screen.getByRole("button", { name: `${texts.writingStyle}: Kort og direkte` }));
    await userEvent.click(await screen.findByRole("menuitem", { name: "Dansk standard" }));
    expect(await screen.findByText("Svar i dansk standard")).toBeInTheDocument();
    expect(mocked.generateEmailDraft.mock.calls[1][2]).toBe("g-da");
  });

  it("a notes generation with three variations shows the second", async () => {
    mocked.generateEmailDraft.mockResolvedValue(
      generation("hoved", { variations: [{ style: "a", reply_text: "første" }, { style: "b", reply_text: "anden" }, { style: "c", reply_text: "tredje" }] }),
    );
    renderPanel({ startMode: "notes" });
    const notes = await screen.findByLabelText(texts.yourNotes);
    expect(screen.getByRole("button", { name: texts.generateFromNotes })).toBeDisabled();
    await userEvent.type(notes, "  pris 9000, levering uge 12  ");
    await userEvent.click(screen.getByRole("button", { name: texts.generateFromNotes }));
    expect(await screen.findByText("anden")).toBeInTheDocument();
    const [, action, , context] = mocked.generateEmailDraft.mock.calls[0];
    expect(action).toBe("reply_from_notes");
    expect(context).toMatchObject({ notes: "pris 9000, levering uge 12", additional_info: "pris 9000, levering uge 12" });
    expect(screen.getByRole("button", { name: texts.editNotes })).toBeInTheDocument();
  });
});

describe("paragraphs", () => {
  const draft = "Hej Kunde,\n\nTre vinduer koster 9.000 kr. inklusive montering og bortskaffelse.\n\nMvh Bo";

  it("a refined paragraph streams into its place, and undo and redo step over it", async () => {
    mocked.generateEmailDraft.mockResolvedValue(generation(draft));
    mocked.refineDraftSectionStream.mockImplementation(async (_id, _request, onToken) => {
      onToken("Tre vinduer: ");
      onToken("9.000 kr.\n\n\nAlt inklusive.");
    });
    renderPanel();
    await userEvent.click(await screen.findByText(/Tre vinduer koster/));
    await userEvent.click(screen.getByRole("button", { name: texts.refine }));
    await userEvent.type(screen.getByPlaceholderText(texts.refinePlaceholder), " kortere {Enter}");
    await waitFor(() => expect(draftText()).toEqual(["Hej Kunde,", "Tre vinduer: 9.000 kr.\nAlt inklusive.", "Mvh Bo"]));
    expect(mocked.refineDraftSectionStream).toHaveBeenCalledWith(
      "e1",
      {
        before: "Hej Kunde,",
        after: "Mvh Bo",
        old_section: "Tre vinduer koster 9.000 kr. inklusive montering og bortskaffelse.",
        instruction: "kortere",
        context: { reply_language: "da" },
      },
      expect.any(Function),
      expect.any(AbortSignal),
    );
    expect(screen.queryByPlaceholderText(texts.refinePlaceholder)).toBeNull();

    fireEvent.keyDown(window, { key: "z", ctrlKey: true });
    expect(draftText()[1]).toBe("Tre vinduer koster 9.000 kr. inklusive montering og bortskaffelse.");
    fireEvent.keyDown(window, { key: "Z", ctrlKey: true, shiftKey: true });
    expect(draftText()[1]).toBe("Tre vinduer: 9.000 kr.\nAlt inklusive.");
  });

  it.each([
    ["keeps the partial text when the stream breaks after some tokens", ["Ny start"], "Ny start"],
    ["leaves the paragraph as it was when nothing arrived", [], "Tre vinduer koster 9.000 kr. inklusive montering og bortskaffelse."],
  ])("regenerating %s", async (_name, tokens, shown) => {
    mocked.generateEmailDraft.mockResolvedValue(generation(draft));
    mocked.regenerateDraftSectionStream.mockImplementation(async (_id, _request, onToken) => {
      for (const token of tokens) onToken(token);
      throw new Error("forbindelsen blev afbrudt");
    });
    renderPanel();
    await userEvent.click(await screen.findByText(/Tre vinduer koster/));
    await userEvent.click(within(screen.getByRole("list", { name: texts.aiSuggestion })).getByRole("button", { name: texts.regenerate }));
    await waitFor(() => expect(screen.queryByText(texts.regenerating)).toBeNull());
    expect(draftText()).toEqual(["Hej Kunde,", shown, "Mvh Bo"]);
    expect(screen.queryByRole("alert")).toBeNull();
  });

  it("deletes a selected paragraph, but never the only one", async () => {
    mocked.generateEmailDraft.mockResolvedValue(generation("Første\n\nAnden"));
    renderPanel();
    await userEvent.click(await screen.findByText("Første"));
    await userEvent.click(screen.getByRole("button", { name: texts.deleteSection }));
    expect(draftText()).toEqual(["Anden"]);
    await userEvent.click(sectionButton("Anden"));
    expect(screen.queryByRole("button", { name: texts.deleteSection })).toBeNull();
  });
});

describe("attachments, saving and sending", () => {
  it("refuses a 30 MB file without uploading it", async () => {
    mocked.generateEmailDraft.mockResolvedValue(generation("Hej"));
    renderPanel();
    await screen.findByText("Hej");
    const big = new File(["x"], "video.mp4");
    Object.defineProperty(big, "size", { value: 30 * 1024 * 1024 });
    fireEvent.change(screen.getByTestId("composer-file-input"), { target: { files: [big] } });
    expect(await screen.findByRole("alert")).toHaveTextContent(`video.mp4${texts.fileTooLarge}`);
    expect(mocked.uploadAttachment).not.toHaveBeenCalled();
  });

  it("sends without a file that is still uploading and raises draft-sent with the draft's id", async () => {
    mocked.generateEmailDraft.mockResolvedValue(generation("Hej Kunde", { faq_tool_used: true }));
    mocked.uploadAttachment.mockResolvedValueOnce({ attachment_id: "a1", filename: "tilbud.pdf", size: 2048 }).mockReturnValueOnce(new Promise(() => undefined));
    const sent = vi.fn();
    window.addEventListener("draft-sent", sent);
    const props = renderPanel();
    await screen.findByText("Hej Kunde");
    fireEvent.change(screen.getByTestId("composer-file-input"), { target: { files: [new File(["pdf"], "tilbud.pdf"), new File(["zip"], "stor.zip")] } });
    await screen.findByText("stor.zip");
    await userEvent.click(screen.getByRole("button", { name: texts.send }));
    await waitFor(() => expect(props.onSent).toHaveBeenCalledWith("d1"));
    expect(mocked.createDraft).toHaveBeenCalledWith("e1", "Hej Kunde", 0.85, expect.objectContaining({ faq_tool_used: true }));
    expect(mocked.sendDraft).toHaveBeenCalledWith("d1", ["a1"]);
    expect((sent.mock.calls[0][0] as CustomEvent).detail).toBe("d1");
    window.removeEventListener("draft-sent", sent);
  });

  it("a send failure keeps the composer and the draft open", async () => {
    mocked.generateEmailDraft.mockResolvedValue(generation("Hej Kunde"));
    mocked.sendDraft.mockRejectedValue(new ApiError("Gmail svarer ikke"));
    const props = renderPanel();
    await screen.findByText("Hej Kunde");
    await userEvent.click(screen.getByRole("button", { name: texts.send }));
    expect(await screen.findByRole("alert")).toHaveTextContent(texts.failedToSend);
    expect(screen.getByText("Hej Kunde")).toBeInTheDocument();
    expect(props.onSent).not.toHaveBeenCalled();
  });

  it.each([
    ["a server error shows the general sentence", "Internal server error", texts.failedToSave],
    ["another message is shown as it is", "Kladdemappen er fuld", "Kladdemappen er fuld"],
  ])("saving: %s", async (_name, message, shown) => {
    mocked.generateEmailDraft.mockResolvedValue(generation("Hej Kunde"));
    mocked.createDraft.mockRejectedValue(new ApiError(message));
    const props = renderPanel();
    await screen.findByText("Hej Kunde");
    await userEvent.click(screen.getByRole("button", { name: texts.saveDraft }));
    expect(await screen.findByText(shown)).toBeInTheDocument();
    expect(props.onSaved).not.toHaveBeenCalled();
  });
});
