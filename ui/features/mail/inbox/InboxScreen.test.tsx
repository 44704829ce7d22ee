import { act, render, screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { MemoryRouter, Route, Routes, useLocation } from "react-router-dom";
import { FrameData } from "@/frame/FrameData";
import { ToastService } from "@/frame/toast";
import { dispatchGlobalRefresh } from "@/frame/globalRefresh";
import { getIntegrations, type Integration } from "@/features/account";
import * as api from "../api";
import type { Email } from "../api";
import { InboxScreen } from "./InboxScreen";

vi.mock("../api", () => ({
  getEmails: vi.fn(),
  getEmail: vi.fn(),
  getEmailLabels: vi.fn(),
  getEmailFolders: vi.fn(),
  getFolderEmails: vi.fn(),
  smartSearchEmails: vi.fn(),
  markEmailAsRead: vi.fn(),
  archiveEmail: vi.fn(),
  deleteEmail: vi.fn(),
  getEmailThread: vi.fn(),
  getQuickActions: vi.fn(),
  getAttachments: vi.fn(),
  matchFAQs: vi.fn(),
  matchKnowledgeDocuments: vi.fn(),
  matchWebsitePages: vi.fn(),
  getDrafts: vi.fn(),
  getReplyLanguage: vi.fn(),
}));
vi.mock("@/features/account", async (importOriginal) => ({
  ...(await importOriginal<typeof import("@/features/account")>()),
  getIntegrations: vi.fn(),
  SyncStatusBanner: ({ syncing }: { syncing: boolean }) => <div data-testid="sync-banner">{String(syncing)}</div>,
}));

const mocked = vi.mocked(api);
const connected: Integration[] = [{ type: "outlook", connected: true, metadata: { sync_status: "completed" } }];

function email(index: number, extra: Partial<Email> = {}): Email {
  return {
    id: `e${index}`,
    subject: `Emne ${index}`,
    from_email: `afsender${index}@firma.dk`,
    from_name: `Afsender ${index}`,
    received_at: new Date(Date.UTC(2024, 4, 1, 12) - index * 3_600_000).toISOString(),
    is_read: true,
    has_draft: false,
    is_replied: false,
    labels: [],
    ...extra,
  };
}

function LocationProbe() {
  return <span data-testid="location">{useLocation().pathname}</span>;
}

function renderInbox(path = "/inbox") {
  return render(
    <ToastService>
      <FrameData>
        <MemoryRouter initialEntries={[path]}>
          <Routes>
            <Route path="/inbox" element={<InboxScreen />} />
            <Route path="/inbox/:id" element={<InboxScreen />} />
            <Route path="*" element={null} />
          </Routes>
          <LocationProbe />
        </MemoryRouter>
      </FrameData>
    </ToastService>,
  );
}

const list = () => screen.getByRole("listbox", { name: "Emails" });
const findInList = async (text: string) => within(await screen.findByRole("listbox", { name: "Emails" })).findByText(text);
const rowOf = (subject: string) => within(list()).getByText(subject).closest("[role=option]") as HTMLElement;
const focusedRow = () => document.querySelector("[data-focused]");
/** The opened body: it is shown in the mail frame, whose document the test reads. */
const findBody = (text: string) =>
  waitFor(() => {
    const frame = screen.getByTitle("Emailens indhold");
    expect(frame.getAttribute("srcdoc")).toContain(text);
    return frame;
  });

beforeEach(() => {
  vi.clearAllMocks();
  vi.mocked(getIntegrations).mockResolvedValue(connected);
  mocked.getEmails.mockResolvedValue([email(1), email(2, { is_read: false }), email(3)]);
  mocked.getEmail.mockImplementation(async (id) => ({ ...email(Number(id.slice(1))), body_text: `Brødtekst for ${id}` }));
  mocked.getEmailLabels.mockResolvedValue({ labels: [], tags: [] });
  mocked.getEmailFolders.mockResolvedValue([]);
  mocked.markEmailAsRead.mockResolvedValue();
  mocked.archiveEmail.mockResolvedValue();
  mocked.deleteEmail.mockResolvedValue();
  mocked.getQuickActions.mockResolvedValue([]);
  mocked.getAttachments.mockResolvedValue([]);
  for (const match of [mocked.matchFAQs, mocked.matchKnowledgeDocuments, mocked.matchWebsitePages]) match.mockResolvedValue([]);
  mocked.getDrafts.mockResolvedValue([]);
  mocked.getReplyLanguage.mockResolvedValue("da");
});

describe("the review of ready drafts", () => {
  const draft = (id: string, emailId: string) => ({ id, status: "draft", incoming_email_id: emailId, text: `Svar ${id}`, created_at: "", metadata: {} });

  it("is offered with the number of e-mails whose draft waits, and opens on them", async () => {
    mocked.getDrafts.mockResolvedValue([draft("d3", "e1"), draft("d2", "e2"), draft("d1", "e1")]);
    renderInbox();
    await userEvent.click(await screen.findByRole("button", { name: "Gennemgå kladder (2)" }));
    const dialog = await screen.findByRole("dialog", { name: "Gennemgå kladder" });
    expect(await within(dialog).findByTestId("review-position")).toHaveTextContent("1 af 2");
    expect(within(dialog).getByText("Svar d3")).toBeInTheDocument();
  });

  it("opens from the palette's address, or says that nothing waits", async () => {
    renderInbox("/inbox?review");
    expect(await screen.findByText("Ingen kladder er klar til gennemgang")).toBeInTheDocument();
    expect(screen.queryByRole("button", { name: /Gennemgå kladder/ })).toBeNull();
    expect(screen.queryByRole("dialog")).toBeNull();
  });
});

describe("the list", () => {
  it("groups a thread under its newest message and selects the first row without opening it", async () => {
    mocked.getEmails.mockResolvedValue([
      email(1, { thread_id: "t", subject: "Ældre i tråden", received_at: "2024-05-01T10:00:00Z" }),
      email(2, { subject: "Enkeltstående", received_at: "2024-05-01T09:00:00Z" }),
      email(3, { thread_id: "t", subject: "Nyeste i tråden", received_at: "2024-05-01T11:00:00Z" }),
    ]);
    renderInbox();
    const rows = await screen.findAllByRole("option");
    expect(rows.map((row) => within(row).getByText(/^(Nyeste|Enkeltstående)/).textContent)).toEqual([
      "Nyeste i tråden",
      "Enkeltstående",
    ]);
    expect(within(rows[0]).getByRole("button", { name: "Vis tråd" })).toHaveTextContent("2");
    expect(rows[0]).toHaveAttribute("aria-selected", "true");
    expect(mocked.getEmail).not.toHaveBeenCalled();
    expect(mocked.markEmailAsRead).not.toHaveBeenCalled();
  });

  it("asks for page 1 of 50 with marketing and the other irrelevant labels hidden", async () => {
    renderInbox();
    await findInList("Emne 1");
    expect(mocked.getEmails).toHaveBeenCalledWith(1, 50, expect.objectContaining({ excludeLabels: ["Marketing", "Newsletter", "Spam", "Phishing"], folder: "inbox" }));
  });

  it("shows the error panel and loads again on Try again", async () => {
    mocked.getEmails.mockRejectedValueOnce(new Error("Der opstod en serverfejl."));
    renderInbox();
    expect(await screen.findByText("Kunne ikke indlæse emails")).toBeInTheDocument();
    await userEvent.click(screen.getByRole("button", { name: "Prøv igen" }));
    expect(await findInList("Emne 1")).toBeInTheDocument();
  });

  it("reloads on the program-wide refresh signal", async () => {
    renderInbox();
    await findInList("Emne 1");
    act(() => dispatchGlobalRefresh("test"));
    await waitFor(() => expect(mocked.getEmails).toHaveBeenCalledTimes(2));
  });
});

describe("keyboard and row actions", () => {
  it("moves with the arrows, opens with Enter without marking read, archives with A", async () => {
    const user = userEvent.setup();
    renderInbox();
    await findInList("Emne 1");
    await user.keyboard("{ArrowDown}");
    expect(focusedRow()).toBe(rowOf("Emne 2"));
    await user.keyboard("{ArrowDown}{ArrowDown}{ArrowDown}");
    expect(focusedRow()).toBe(rowOf("Emne 3"));
    await user.keyboard("{ArrowUp}{Enter}");
    await findBody("Brødtekst for e2");
    expect(mocked.markEmailAsRead).not.toHaveBeenCalled();

    await user.click(rowOf("Emne 2"));
    expect(mocked.markEmailAsRead).toHaveBeenCalledWith("e2");
    expect(rowOf("Emne 2")).not.toHaveAttribute("data-unread");

    await user.keyboard("a");
    expect(within(list()).queryByText("Emne 2")).not.toBeInTheDocument();
    expect(mocked.archiveEmail).toHaveBeenCalledWith("e2");
    expect(await screen.findByText("Email arkiveret")).toBeInTheDocument();
    expect(screen.getByText("Vælg en email")).toBeInTheDocument();
  });

  it("deletes with D, and ignores keys typed into the search field", async () => {
    const user = userEvent.setup();
    renderInbox();
    await findInList("Emne 1");
    await user.click(screen.getByRole("combobox", { name: "Søg i emails" }));
    await user.keyboard("d");
    expect(mocked.deleteEmail).not.toHaveBeenCalled();
    await user.keyboard("{Escape}{Escape}");
    await user.keyboard("d");
    expect(mocked.deleteEmail).toHaveBeenCalledWith("e1");
    expect(within(list()).queryByText("Emne 1")).not.toBeInTheDocument();
  });

  it("asks once before deleting for good from the trash; elsewhere a delete is one key", async () => {
    mocked.getEmailFolders.mockResolvedValue([{ id: "t", name: "Trash", type: "trash", provider: "outlook", isSystem: true, unreadCount: 0 }]);
    const user = userEvent.setup();
    renderInbox();
    await findInList("Emne 1");
    await user.click(screen.getByRole("button", { name: "Mapper" }));
    await user.click(screen.getByRole("button", { name: /^Papirkurv/ }));
    await findInList("Emne 1");

    await user.keyboard("d");
    const question = await screen.findByRole("alertdialog", { name: "Slet permanent?" });
    await user.click(within(question).getByRole("button", { name: "Annuller" }));
    expect(mocked.deleteEmail).not.toHaveBeenCalled();
    expect(within(list()).getByText("Emne 1")).toBeInTheDocument();

    await user.keyboard("d");
    await user.click(within(await screen.findByRole("alertdialog")).getByRole("button", { name: "Slet permanent" }));
    expect(mocked.deleteEmail).toHaveBeenCalledTimes(1);
    expect(mocked.deleteEmail).toHaveBeenCalledWith("e1");
    expect(within(list()).queryByText("Emne 1")).not.toBeInTheDocument();
  });

  it("'/' puts the focus into the search without typing it there; Ctrl+K is left to the command palette", async () => {
    const user = userEvent.setup();
    renderInbox();
    await findInList("Emne 1");
    const search = screen.getByRole("combobox", { name: "Søg i emails" });
    await user.keyboard("{Control>}k{/Control}");
    expect(search).not.toHaveFocus();
    await user.keyboard("/");
    expect(search).toHaveFocus();
    expect(search).toHaveValue("");
    await user.keyboard("/");
    expect(search).toHaveValue("/");
  });

  it("keeps the row removed when the service fails to archive it", async () => {
    vi.spyOn(console, "warn").mockImplementation(() => {});
    mocked.archiveEmail.mockRejectedValue(new Error("offline"));
    const user = userEvent.setup();
    renderInbox();
    await user.hover(await findInList("Emne 3"));
    await user.click(within(rowOf("Emne 3")).getByRole("button", { name: "Arkivér" }));
    await waitFor(() => expect(mocked.archiveEmail).toHaveBeenCalledWith("e3"));
    expect(within(list()).queryByText("Emne 3")).not.toBeInTheDocument();
  });

  it("offers the context menu at the row; snooze only tells it is coming", async () => {
    const user = userEvent.setup();
    renderInbox();
    await user.pointer({ keys: "[MouseRight]", target: await findInList("Emne 3") });
    const menu = screen.getByRole("menu");
    expect(within(menu).getAllByRole("menuitem").map((item) => item.textContent)).toEqual([
      "Svar",
      "Videresend",
      "Arkivér",
      "Udsæt",
      "Markér som ulæst",
      "Slet",
    ]);
    await user.click(within(menu).getByRole("menuitem", { name: "Udsæt" }));
    expect(await screen.findByText("Udsæt-funktionen kommer snart")).toBeInTheDocument();
    expect(screen.queryByRole("menu")).not.toBeInTheDocument();
  });
});

describe("search", () => {
  it("starts the AI search with Enter, shows the banner, and leaves it with Escape", async () => {
    mocked.smartSearchEmails.mockResolvedValue([email(7, { subject: "Fundet af AI" })]);
    const user = userEvent.setup();
    renderInbox();
    await findInList("Emne 1");
    const field = screen.getByRole("combobox", { name: "Søg i emails" });
    await user.type(field, "f{Enter}");
    expect(mocked.smartSearchEmails).not.toHaveBeenCalled();

    await user.type(field, "aktura{Enter}");
    expect(mocked.smartSearchEmails).toHaveBeenCalledWith("faktura", 50);
    expect(await screen.findByText("Fandt 1 relevante emails via AI-søgning")).toBeInTheDocument();
    expect(rowOf("Fundet af AI")).toHaveAttribute("aria-selected", "true");

    await user.click(document.body);
    await user.keyboard("{Escape}");
    expect(screen.queryByText("Fandt 1 relevante emails via AI-søgning")).not.toBeInTheDocument();
    expect(field).toHaveValue("");
  });

  it("searches the mailbox with Shift+Enter through the list call with limit 100", async () => {
    const user = userEvent.setup();
    renderInbox();
    await findInList("Emne 1");
    await user.type(screen.getByRole("combobox", { name: "Søg i emails" }), "tilbud{Shift>}{Enter}{/Shift}");
    await waitFor(() =>
      expect(mocked.getEmails).toHaveBeenCalledWith(1, 100, { searchQuery: "tilbud", excludeLabels: ["Marketing", "Newsletter", "Spam", "Phishing"], folder: "inbox" }),
    );
    expect(await screen.findByText("Fandt 3 emails i mailboksen")).toBeInTheDocument();
  });

  it("shows the AI failure with its message", async () => {
    mocked.smartSearchEmails.mockRejectedValue(new Error("Tjenesten svarer ikke"));
    const user = userEvent.setup();
    renderInbox();
    await findInList("Emne 1");
    await user.type(screen.getByRole("combobox", { name: "Søg i emails" }), "tilbud{Enter}");
    expect(await screen.findByText("AI-søgning mislykkedes: Tjenesten svarer ikke")).toBeInTheDocument();
  });
});

describe("filters and folders", () => {
  it("shows 1 on the filter badge by default and none after switching Alt irrelevant off", async () => {
    const user = userEvent.setup();
    renderInbox();
    await findInList("Emne 1");
    expect(screen.getByTestId("filter-badge")).toHaveTextContent("1");
    await user.click(screen.getByRole("button", { name: /Filter/ }));
    await user.click(screen.getByRole("switch", { name: /Alt irrelevant/ }));
    expect(screen.queryByTestId("filter-badge")).not.toBeInTheDocument();
    await waitFor(() => expect(mocked.getEmails).toHaveBeenLastCalledWith(1, 50, expect.objectContaining({ excludeLabels: [] })));
  });

  it("reads an empty custom folder live and names an empty inbox folder in the empty state", async () => {
    mocked.getEmailFolders.mockResolvedValue([
      { id: "in", name: "Inbox", type: "inbox", provider: "outlook", isSystem: true, unreadCount: 150 },
      { id: "AAMk", name: "Kunder", type: "custom", provider: "outlook", isSystem: false, unreadCount: 0 },
    ]);
    mocked.getFolderEmails.mockResolvedValue([{ id: "live", subject: "Live fra mappen", is_read: true }]);
    const user = userEvent.setup();
    renderInbox();
    await findInList("Emne 1");
    mocked.getEmails.mockResolvedValue([]);

    await user.click(screen.getByRole("button", { name: "Mapper" }));
    expect(screen.getByText("99+")).toBeInTheDocument();
    await user.click(screen.getByRole("button", { name: "Kunder" }));
    expect(await findInList("Live fra mappen")).toBeInTheDocument();
    expect(mocked.getEmails).toHaveBeenLastCalledWith(1, 50, expect.objectContaining({ folder: "AAMk" }));

    await user.click(screen.getByRole("button", { name: "Mapper" }));
    await user.click(screen.getByRole("button", { name: /^Indbakke/ }));
    expect(await screen.findByText('Ingen emails i "Indbakke"')).toBeInTheDocument();
    expect(mocked.getFolderEmails).toHaveBeenCalledTimes(1);
  });
});

describe("deep link and connection", () => {
  it("opens the linked e-mail when it is in the list", async () => {
    renderInbox("/inbox/e3");
    await findBody("Brødtekst for e3");
    expect(rowOf("Emne 3")).toHaveAttribute("aria-selected", "true");
  });

  it("opens an e-mail that is not in the list by its id alone", async () => {
    renderInbox("/inbox/e99");
    await findBody("Brødtekst for e99");
    expect(mocked.getEmail).toHaveBeenCalledWith("e99", expect.anything());
  });

  it("shows 'Email not found' when the linked e-mail cannot be fetched", async () => {
    vi.spyOn(console, "warn").mockImplementation(() => {});
    mocked.getEmail.mockRejectedValue(new Error("Not found"));
    renderInbox("/inbox/e99");
    expect(await screen.findByText("Email ikke fundet")).toBeInTheDocument();
  });

  it("without a connected mailbox shows the connect state and leads to the integrations", async () => {
    vi.mocked(getIntegrations).mockResolvedValue([{ type: "outlook", connected: false, metadata: {} }]);
    const user = userEvent.setup();
    renderInbox();
    expect(await screen.findByText("Email-integration påkrævet")).toBeInTheDocument();
    expect(screen.getByRole("combobox", { name: "Søg i emails" })).toBeDisabled();
    expect(screen.getByRole("button", { name: "Alle" })).toBeDisabled();
    await user.click(screen.getAllByRole("button", { name: "Forbind email" })[1]);
    expect(screen.getByTestId("location")).toHaveTextContent("/integrations");
  });

  it("a failed integration check counts as not connected; a running sync shows the banner", async () => {
    vi.mocked(getIntegrations).mockRejectedValueOnce(new Error("offline"));
    const { unmount } = renderInbox();
    expect(await screen.findByText("Forbind din email")).toBeInTheDocument();
    unmount();

    vi.mocked(getIntegrations).mockResolvedValue([{ type: "outlook", connected: true, metadata: { sync_status: "pending" } }]);
    renderInbox();
    expect(await screen.findByTestId("sync-banner")).toHaveTextContent("true");
  });
});
