import { act, renderHook, waitFor } from "@testing-library/react";
import type { Email, MailFolder } from "../api";
import { getEmails, getFolderEmails } from "../api";
import { DEFAULT_INBOX_FILTERS } from "./inboxFilters";
import type { InboxTab } from "./paging";
import { useInboxList, type InboxListRequest } from "./useInboxList";
import { createQueryWrapper } from "@/core/testing/queryClient";

vi.mock("../api", () => ({ getEmails: vi.fn(), getFolderEmails: vi.fn() }));

const getEmailsMock = vi.mocked(getEmails);
const getFolderEmailsMock = vi.mocked(getFolderEmails);

function rows(count: number, start = 0, extra: (index: number) => Partial<Email> = () => ({})): Email[] {
  return Array.from({ length: count }, (_, offset) => {
    const index = start + offset;
    return {
      id: `e${index}`,
      subject: `S${index}`,
      from_email: "a@x.dk",
      received_at: new Date(Date.UTC(2024, 0, 1) - index * 60_000).toISOString(),
      is_read: true,
      has_draft: false,
      is_replied: false,
      labels: [],
      ...extra(index),
    };
  });
}

function folder(type: MailFolder["type"], id = `${type}-id`): MailFolder {
  return { id, name: "Kunder", type, provider: "outlook", isSystem: type !== "custom", unreadCount: 0 };
}

function baseRequest(): InboxListRequest {
  return {
    searchText: "",
    tab: "all",
    filters: DEFAULT_INBOX_FILTERS,
    folder: null,
    enabled: true,
    noSubject: "(No subject)",
    onError: vi.fn(),
  };
}

function renderList(overrides: Partial<InboxListRequest> = {}) {
  return renderHook((props: InboxListRequest) => useInboxList(props), {
    wrapper: createQueryWrapper().wrapper,
    initialProps: { ...baseRequest(), ...overrides },
  });
}

beforeEach(() => {
  getEmailsMock.mockReset();
  getFolderEmailsMock.mockReset();
});

describe("paging", () => {
  it("a first page of exactly 50 rows offers more; a next page of 12 ends it", async () => {
    getEmailsMock.mockResolvedValueOnce(rows(50)).mockResolvedValueOnce(rows(12, 50));
    const { result } = renderList();
    await waitFor(() => expect(result.current.emails).toHaveLength(50));
    expect(result.current.hasMore).toBe(true);

    await act(() => result.current.loadMore());
    expect(getEmailsMock.mock.calls[1].slice(0, 2)).toEqual([2, 50]);
    expect(result.current.emails).toHaveLength(62);
    expect(result.current.hasMore).toBe(false);
  });

  it("the organisation tab shows 3 of 50 shared rows and still offers more", async () => {
    getEmailsMock.mockResolvedValueOnce(rows(50, 0, (index) => (index % 20 === 0 ? { organization_id: "org" } : {})));
    const { result } = renderList({ tab: "organisation" as InboxTab });
    await waitFor(() => expect(result.current.loading).toBe(false));
    expect(result.current.emails.map((email) => email.id)).toEqual(["e0", "e20", "e40"]);
    expect(result.current.hasMore).toBe(true);
  });

  it("drops a further page that arrives after the list was reloaded for a new search", async () => {
    let releaseSecondPage: (value: Email[]) => void = () => {};
    getEmailsMock
      .mockResolvedValueOnce(rows(50))
      .mockImplementationOnce(() => new Promise((resolve) => (releaseSecondPage = resolve)))
      .mockResolvedValueOnce(rows(3, 100));
    const { result, rerender } = renderList();
    await waitFor(() => expect(result.current.emails).toHaveLength(50));
    let pending: Promise<void> = Promise.resolve();
    act(() => void (pending = result.current.loadMore()));
    rerender({ ...baseRequest(), searchText: "faktura" });
    await waitFor(() => expect(result.current.emails).toHaveLength(3));
    await act(async () => {
      releaseSecondPage(rows(50, 50));
      await pending;
    });
    expect(result.current.emails.map((email) => email.id)).toEqual(["e100", "e101", "e102"]);
  });

  it("a failed first page clears the list and reports the error", async () => {
    const onError = vi.fn();
    getEmailsMock.mockResolvedValueOnce(rows(5)).mockRejectedValueOnce(new Error("Serverfejl"));
    const { result } = renderList({ onError });
    await waitFor(() => expect(result.current.emails).toHaveLength(5));
    await act(() => result.current.reload());
    expect(result.current.emails).toEqual([]);
    expect(result.current.listError).toEqual(new Error("Serverfejl"));
    expect(onError).toHaveBeenCalledWith(new Error("Serverfejl"));
  });
});

describe("what the list asks for", () => {
  it("sends the filters and 'inbox' when no folder is chosen", async () => {
    getEmailsMock.mockResolvedValue([]);
    renderList({ searchText: "tilbud", filters: { ...DEFAULT_INBOX_FILTERS, includeTags: ["vip"], unreadFirst: true } });
    await waitFor(() => expect(getEmailsMock).toHaveBeenCalled());
    expect(getEmailsMock.mock.calls[0].slice(0, 3)).toEqual([
      1,
      50,
      expect.objectContaining({
        searchQuery: "tilbud",
        excludeLabels: ["Marketing", "Newsletter", "Spam", "Phishing"],
        tags: ["vip"],
        folder: "inbox",
        sortBy: "date",
        sortOrder: "desc",
        unreadFirst: true,
      }),
    ]);
  });

  it("a custom folder sends its id, not 'custom'", async () => {
    getEmailsMock.mockResolvedValue(rows(1));
    renderList({ folder: folder("custom", "AAMk-42") });
    await waitFor(() => expect(getEmailsMock).toHaveBeenCalled());
    expect(getEmailsMock.mock.calls[0][2]?.folder).toBe("AAMk-42");
  });

  it("an empty archive folder shows the rows read live from the mailbox", async () => {
    getEmailsMock.mockResolvedValue([]);
    getFolderEmailsMock.mockResolvedValue([{ id: "live1", from: "bo@x.dk", snippet: "Hej", is_read: false }]);
    const { result } = renderList({ folder: folder("archive") });
    await waitFor(() => expect(result.current.emails).toHaveLength(1));
    expect(getFolderEmailsMock).toHaveBeenCalledWith("archive-id", "archive", "outlook", 50, expect.anything());
    expect(result.current.emails[0]).toMatchObject({ id: "live1", from_email: "bo@x.dk", summary: "Hej", subject: "(No subject)" });
  });

  it("an empty inbox folder stays empty without a live read", async () => {
    getEmailsMock.mockResolvedValue([]);
    const { result } = renderList({ folder: folder("inbox") });
    await waitFor(() => expect(result.current.loading).toBe(false));
    expect(getFolderEmailsMock).not.toHaveBeenCalled();
    expect(result.current.emails).toEqual([]);
  });

  it("a failed live read leaves the folder empty without an error", async () => {
    vi.spyOn(console, "warn").mockImplementation(() => {});
    getEmailsMock.mockResolvedValue([]);
    getFolderEmailsMock.mockRejectedValue(new Error("offline"));
    const { result } = renderList({ folder: folder("junk") });
    await waitFor(() => expect(result.current.loading).toBe(false));
    expect(result.current.listError).toBeUndefined();
    expect(result.current.emails).toEqual([]);
  });

  it("loads nothing while an AI search result is shown", async () => {
    const { result } = renderList({ enabled: false });
    await act(async () => {});
    expect(getEmailsMock).not.toHaveBeenCalled();
    expect(result.current.loading).toBe(false);
  });
});
