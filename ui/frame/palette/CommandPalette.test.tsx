import { render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { useState } from "react";
import { LanguageProvider } from "@/core/i18n";
import type { Language } from "@/core/i18n";
import type { FrameContext } from "../commands/frameCommands";
import { CommandPalette } from "./CommandPalette";

function fakeContext() {
  return {
    navigate: vi.fn<(path: string) => void>(),
    toggleSidebar: vi.fn<() => void>(),
    openPalette: vi.fn<() => void>(),
    reload: vi.fn<() => void>(),
    focusInboxSearch: vi.fn<() => void>(),
  } satisfies FrameContext;
}

function OpenPalette({ context, onClose }: { context: FrameContext; onClose: () => void }) {
  const [open, setOpen] = useState(true);
  return (
    <CommandPalette
      open={open}
      context={context}
      onClose={() => {
        setOpen(false);
        onClose();
      }}
    />
  );
}

function renderPalette(language: Language = "en") {
  const context = fakeContext();
  const onClose = vi.fn();
  render(
    <LanguageProvider defaultLanguage={language} syncWithService={false}>
      <OpenPalette context={context} onClose={onClose} />
    </LanguageProvider>,
  );
  return { context, onClose, user: userEvent.setup() };
}

const selectedLabel = () => screen.getByRole("option", { selected: true }).textContent;

beforeEach(() => localStorage.clear());
afterEach(() => vi.restoreAllMocks());

describe("command palette", () => {
  it("opens with the focus in an empty query, the first command selected and the groups in order", async () => {
    renderPalette();
    const input = await screen.findByRole("combobox");
    expect(input).toHaveFocus();
    expect(input).toHaveValue("");
    expect(selectedLabel()).toContain("Morning Briefing");
    const headings = screen.getAllByRole("group").map((group) => group.firstChild?.textContent);
    expect(headings).toEqual(["AI Actions", "Navigation", "Quick Actions", "Search"]);
  });

  it("keeps the selection inside the list and resets it to the first match on typing", async () => {
    const { user } = renderPalette();
    const input = await screen.findByRole("combobox");
    await user.keyboard("{ArrowUp}");
    expect(selectedLabel()).toContain("Morning Briefing");
    await user.keyboard("{ArrowDown}{ArrowDown}");
    expect(selectedLabel()).toContain("Go to Inbox");
    await user.type(input, "e");
    expect(selectedLabel()).toContain("Morning Briefing");
    await user.clear(input);
    await user.type(input, "search");
    await user.keyboard("{ArrowDown}{ArrowDown}");
    expect(selectedLabel()).toContain("Search emails");
  });

  it.each([
    ["Linux x86_64", "Toggle sidebarCtrl+B"],
    ["Win32", "Toggle sidebarCtrl+B"],
    ["MacIntel", "Toggle sidebar⌘B"],
  ])("on %s runs the selected command with Enter and closes; the hint reads %s", async (platform, option) => {
    vi.spyOn(navigator, "platform", "get").mockReturnValue(platform);
    const { user, context, onClose } = renderPalette();
    await user.type(await screen.findByRole("combobox"), "sidebar");
    expect(screen.getAllByRole("option").map((entry) => entry.textContent)).toEqual([option]);
    await user.keyboard("{Enter}");
    expect(context.toggleSidebar).toHaveBeenCalledTimes(1);
    expect(onClose).toHaveBeenCalled();
    expect(screen.queryByRole("combobox")).not.toBeInTheDocument();
  });

  it("shows the Danish empty line for a query without matches, and Enter does nothing", async () => {
    const { user, context, onClose } = renderPalette();
    await user.type(await screen.findByRole("combobox"), "xyz");
    expect(screen.getByText('Ingen kommandoer matcher "xyz"')).toBeInTheDocument();
    await user.keyboard("{Enter}");
    expect(Object.values(context).every((operation) => operation.mock.calls.length === 0)).toBe(true);
    expect(onClose).not.toHaveBeenCalled();
  });

  it("selects under the pointer and runs a clicked command", async () => {
    const { user, context } = renderPalette();
    const deals = (await screen.findByText("Go to Deals")).closest("[role=option]")!;
    await user.hover(deals);
    expect(selectedLabel()).toContain("Go to Deals");
    await user.click(deals);
    expect(context.navigate).toHaveBeenCalledWith("/deals");
  });

  it("closes on Escape without running anything", async () => {
    const { user, context, onClose } = renderPalette();
    await screen.findByRole("combobox");
    await user.keyboard("{Escape}");
    expect(onClose).toHaveBeenCalled();
    expect(context.navigate).not.toHaveBeenCalled();
  });

  it.each([
    ["sv", "Gå til Indbakke", "Skriv en kommando eller søg..."],
    ["de", "Gå til Indbakke", "Skriv en kommando eller søg..."],
    ["en", "Go to Inbox", "Type a command or search..."],
  ] as const)("in %s shows %s", async (language, label, placeholder) => {
    renderPalette(language);
    expect(await screen.findByPlaceholderText(placeholder)).toBeInTheDocument();
    expect(screen.getByText(label)).toBeInTheDocument();
    expect(screen.getByText("naviger")).toBeInTheDocument();
  });

  it("puts the focus into the inbox search 100 ms after opening the inbox", async () => {
    vi.useFakeTimers({ shouldAdvanceTime: true });
    try {
      const { user, context } = renderPalette();
      await user.type(await screen.findByRole("combobox"), "search emails{Enter}");
      expect(context.navigate).toHaveBeenCalledWith("/inbox");
      expect(context.focusInboxSearch).not.toHaveBeenCalled();
      vi.advanceTimersByTime(100);
      expect(context.focusInboxSearch).toHaveBeenCalledTimes(1);
    } finally {
      vi.useRealTimers();
    }
  });
});
