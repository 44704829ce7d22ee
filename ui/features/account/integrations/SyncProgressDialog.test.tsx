import { act, render, screen } from "@testing-library/react";
import type { SyncProgress } from "../integrationRecords";
import { SyncProgressDialog } from "./SyncProgressDialog";
import { syncDialogTexts } from "./texts";
import type { SyncProgressTracker } from "./useSyncProgress";

const texts = syncDialogTexts.da;

function tracker(progress: SyncProgress | null, overrides: Partial<SyncProgressTracker> = {}): SyncProgressTracker {
  return {
    type: "outlook",
    progress,
    polling: true,
    error: null,
    networkError: false,
    start: vi.fn(),
    resume: vi.fn(),
    ...overrides,
  };
}

function renderDialog(state: SyncProgressTracker) {
  const onClose = vi.fn();
  const view = render(<SyncProgressDialog open tracker={state} onClose={onClose} />);
  return { ...view, onClose, rerenderWith: (next: SyncProgressTracker) => view.rerender(<SyncProgressDialog open tracker={next} onClose={onClose} />) };
}

const stepStates = () => Array.from(document.querySelectorAll("li[data-state]"), (step) => step.getAttribute("data-state"));

afterEach(() => vi.useRealTimers());

describe("sync progress dialog", () => {
  it.each([
    [14, false],
    [15, true],
  ])("after %i s still queued the waiting notice shows: %s", (seconds, shown) => {
    vi.useFakeTimers();
    renderDialog(tracker({}));
    act(() => vi.advanceTimersByTime(seconds * 1000));
    expect(screen.queryByText(texts.queuedNotice) !== null).toBe(shown);
  });

  it("counts the queued time afresh when the phase leaves the queue and comes back", () => {
    vi.useFakeTimers();
    const { rerenderWith } = renderDialog(tracker({ phase: "queued" }));
    act(() => vi.advanceTimersByTime(10_000));
    rerenderWith(tracker({ phase: "connecting" }));
    rerenderWith(tracker({ phase: "queued" }));
    act(() => vi.advanceTimersByTime(10_000));
    expect(screen.queryByText(texts.queuedNotice)).not.toBeInTheDocument();
  });

  it.each([
    [130, "100"],
    [42.4, "42"],
    [-5, "0"],
  ])("a progress of %s draws the bar at %s percent", (percent, drawn) => {
    renderDialog(tracker({ phase: "syncing_emails", progress_percent: percent }));
    const bar = screen.getByRole("progressbar");
    expect(bar).toHaveAttribute("aria-valuenow", drawn);
    expect((bar.firstElementChild as HTMLElement).style.width).toBe(`${Math.min(100, Math.max(0, percent))}%`);
  });

  it.each([
    ["queued", ["active", "pending", "pending", "pending"]],
    ["connecting", ["active", "pending", "pending", "pending"]],
    ["syncing_emails", ["complete", "active", "pending", "pending"]],
    ["counting", ["complete", "complete", "active", "pending"]],
    ["processing", ["complete", "complete", "active", "pending"]],
    ["tone_profile", ["complete", "complete", "complete", "active"]],
  ] as const)("phase %s sets the steps %j", (phase, states) => {
    renderDialog(tracker({ phase }));
    expect(stepStates()).toEqual(states);
    expect(screen.getByTestId("sync-phase")).toHaveTextContent(texts.phases[phase]);
  });

  it("while running shows days, the current step and only the counts above 0", () => {
    renderDialog(tracker({ phase: "processing", days: 30, current_step: "Finder kunder", emails_found: 120, customers_found: 0, deals_found: 3 }));
    expect(screen.getByText(`30 ${texts.daysSynced}`)).toBeInTheDocument();
    expect(screen.getByText("Finder kunder")).toBeInTheDocument();
    expect(screen.getAllByRole("term").map((term) => term.textContent)).toEqual([texts.emails, texts.deals]);
    expect(screen.getAllByRole("definition").map((value) => value.textContent)).toEqual(["120", "3"]);
    expect(screen.getByText(texts.backgroundNote)).toBeInTheDocument();
  });

  it("completed shows all four counts, the tone profile and a close button", () => {
    const { onClose } = renderDialog(tracker({ phase: "completed", emails_found: 120, tone_profile_created: true }, { polling: false }));
    expect(screen.getAllByRole("term").map((term) => term.textContent)).toEqual([texts.emails, texts.customers, texts.deals, texts.tasks]);
    expect(screen.getAllByRole("definition").map((value) => value.textContent)).toEqual(["120", "0", "0", "0"]);
    expect(screen.getByText(texts.toneProfileGenerated)).toBeInTheDocument();
    expect(screen.getByText(texts.allUpdated)).toBeInTheDocument();
    screen.getAllByRole("button", { name: texts.close }).at(-1)?.click();
    expect(onClose).toHaveBeenCalled();
  });

  it.each([
    ["its text", "Mailbox locked", "Mailbox locked"],
    ["the fallback", null, texts.phases.failed],
  ])("failed shows %s", (_, error, shown) => {
    renderDialog(tracker({ phase: "failed" }, { polling: false, error }));
    expect(screen.getAllByText(shown).length).toBeGreaterThan(0);
    expect(screen.queryByRole("progressbar")).not.toBeInTheDocument();
  });

  it("after the polls gave up it says so instead of falling back to the queued view, and can follow again", () => {
    const state = tracker(null, { polling: false, networkError: true, error: "Network error" });
    renderDialog(state);
    expect(screen.getByText(texts.networkError)).toBeInTheDocument();
    expect(screen.queryByText(texts.phases.queued)).not.toBeInTheDocument();
    screen.getByRole("button", { name: texts.followAgain }).click();
    expect(state.resume).toHaveBeenCalled();
  });
});
