import { render, screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { MemoryRouter } from "react-router-dom";
import { createQueryWrapper } from "@/core/testing/queryClient";
import { ToastService } from "@/frame/toast";
import { completeAllTasks, createTask, getAllTasks, getUpcomingActivities, undoCompleteAllTasks } from "./api";
import { readActivity, readTask } from "./taskRecords";
import { TasksScreen } from "./TasksScreen";

vi.mock("./api", () => ({
  getAllTasks: vi.fn(),
  getUpcomingActivities: vi.fn(),
  completeAllTasks: vi.fn(),
  undoCompleteAllTasks: vi.fn(),
  createTask: vi.fn(),
  updateTask: vi.fn(),
  updateActivity: vi.fn(),
  deleteTask: vi.fn(),
  restoreTask: vi.fn(),
}));
vi.mock("@/features/account", () => ({ useSyncingStatus: () => false, SyncStatusBanner: () => null }));
vi.mock("@/features/deals", () => ({ getDeals: vi.fn(async () => []) }));

beforeEach(() => {
  vi.clearAllMocks();
  vi.mocked(getAllTasks).mockResolvedValue([
    readTask({ id: "t1", title: "Send tilbud", status: "pending" }),
    readTask({ id: "t2", title: "Ring til Lene", status: "suggested" }),
  ]);
  vi.mocked(getUpcomingActivities).mockResolvedValue([readActivity({ id: "a1", title: "Møde", activity_type: "meeting", due_date: "2099-01-01", deal_title: "Webshop" })]);
});

function renderScreen() {
  const { wrapper: Data } = createQueryWrapper();
  render(
    <Data>
      <ToastService>
        <MemoryRouter>
          <TasksScreen />
        </MemoryRouter>
      </ToastService>
    </Data>,
  );
  return userEvent.setup();
}

const checkbox = (title: string) => screen.getByRole("checkbox", { name: new RegExp(title) });

describe("clear all", () => {
  it("completes two tasks and an activity on screen, and the undo restores exactly the ids the service returned", async () => {
    vi.mocked(completeAllTasks).mockResolvedValue({ success: true, completedIds: ["t1", "t2"], originalStatuses: { t1: "pending", t2: "suggested" } });
    vi.mocked(undoCompleteAllTasks).mockResolvedValue({ success: true });
    const user = renderScreen();
    await screen.findByText("Møde");
    await user.click(screen.getByRole("button", { name: "Ryd alle" }));
    expect(within(screen.getByRole("alertdialog")).getByText("3 opgaver bliver markeret som fuldført.")).toBeInTheDocument();
    await user.click(screen.getByRole("button", { name: "Ja, ryd alle" }));
    await waitFor(() => expect(checkbox("Møde")).toHaveAttribute("aria-checked", "true"));
    expect(checkbox("Send tilbud")).toHaveAttribute("aria-checked", "true");
    expect(checkbox("Ring til Lene")).toHaveAttribute("aria-checked", "true");

    await user.click(screen.getByRole("button", { name: "Fortryd" }));
    await waitFor(() => expect(checkbox("Send tilbud")).toHaveAttribute("aria-checked", "false"));
    expect(undoCompleteAllTasks).toHaveBeenCalledWith([
      { id: "t1", original_status: "pending" },
      { id: "t2", original_status: "suggested" },
    ]);
    expect(checkbox("Ring til Lene")).toHaveAttribute("aria-checked", "false");
    // Not among the ids the service returned: stays as the bulk change left it.
    expect(checkbox("Møde")).toHaveAttribute("aria-checked", "true");
  });
});

describe("creating", () => {
  it("opens on Ctrl+N and sends only the description with priority medium", async () => {
    vi.mocked(createTask).mockResolvedValue({ success: true });
    const user = renderScreen();
    await screen.findByText("Møde");
    await user.keyboard("{Control>}n{/Control}");
    const dialog = await screen.findByRole("dialog");
    expect(within(dialog).getByRole("button", { name: "Opret opgave" })).toBeDisabled();
    await user.type(within(dialog).getByPlaceholderText("Hvad skal du have gjort?"), "Bestil visitkort{Enter}");
    await waitFor(() => expect(createTask).toHaveBeenCalledWith({ description: "Bestil visitkort", priority: "medium" }));
    await waitFor(() => expect(screen.queryByRole("dialog")).not.toBeInTheDocument());
    expect(await screen.findByText("Opgave oprettet")).toBeInTheDocument();
  });
});
