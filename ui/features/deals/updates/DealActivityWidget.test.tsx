import { render, screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { MemoryRouter, useLocation } from "react-router-dom";
import { ApiError } from "@/core/api/apiError";
import { LanguageProvider } from "@/core/i18n";
import { createQueryWrapper } from "@/core/testing/queryClient";
import { getDealActivityFeed } from "../api";
import type { DealActivityEvent, DealActivityFeed } from "../dealRecords";
import { DealActivityWidget } from "./DealActivityWidget";

vi.mock("../api", () => ({ getDealActivityFeed: vi.fn() }));

const minutesAgo = (minutes: number) => new Date(Date.now() - minutes * 60_000).toISOString();
const event = (id: string, type: string, extra: Partial<DealActivityEvent> = {}): DealActivityEvent => ({
  id, type, dealId: `deal-${id}`, dealTitle: `Deal ${id}`, createdAt: minutesAgo(5), ...extra,
});
const sevenEvents = [
  event("1", "deal_created", { dealValue: 12_500 }),
  event("2", "stage_changed"),
  event("3", "stage_auto_changed", { createdAt: minutesAgo(180) }),
  event("4", "stage_suggestion_created"),
  event("5", "merged_by_hand"),
  event("6", "stage_suggestion_rejected"),
  event("7", "stage_suggestion_accepted"),
];
const feed = (extra: Partial<DealActivityFeed> = {}): DealActivityFeed => ({
  newDeals: 2, stageChanges: 0, pendingSuggestions: 3, activities: sevenEvents, ...extra,
});

function Location() {
  const location = useLocation();
  return <output data-testid="location">{location.pathname + location.search}</output>;
}

function renderWidget(onOpenDeal?: (id: string) => void) {
  const { wrapper: Data } = createQueryWrapper();
  const view = () => (
    <Data>
      <LanguageProvider rememberedLanguage="en">
        <MemoryRouter initialEntries={["/dashboard"]}>
          <DealActivityWidget onOpenDeal={onOpenDeal} />
          <Location />
        </MemoryRouter>
      </LanguageProvider>
    </Data>
  );
  const result = render(view());
  return {
    user: userEvent.setup(),
    // A new visit to the screen over the same cache.
    remount: () => {
      result.unmount();
      render(view());
    },
  };
}

const rows = () => screen.queryAllByRole("listitem");
const rowIds = () => rows().map((row) => row.getAttribute("data-event-id"));

beforeEach(() => {
  vi.clearAllMocks();
  vi.spyOn(console, "warn").mockImplementation(() => {});
});

describe("the deal activity widget", () => {
  it("shows the first five events with their labels, value, age and the counters above zero", async () => {
    vi.mocked(getDealActivityFeed).mockResolvedValue(feed());
    renderWidget();
    expect(screen.getByText("Loading activities...")).toBeInTheDocument();
    await screen.findByText("Deal 1");
    expect(getDealActivityFeed).toHaveBeenCalledWith();

    expect(rowIds()).toEqual(["1", "2", "3", "4", "5"]);
    expect(within(rows()[0]).getByText("Ny deal · DKK 12,500")).toBeInTheDocument();
    expect(within(rows()[0]).getByText("5 min")).toBeInTheDocument();
    expect(within(rows()[1]).getByText("Stage ændret")).toBeInTheDocument();
    expect(within(rows()[2]).getByText("Auto stage-ændring")).toBeInTheDocument();
    expect(within(rows()[2]).getByText("3h")).toBeInTheDocument();
    // An event kind the widget does not know shows its key.
    expect(within(rows()[4]).getByText("merged_by_hand")).toBeInTheDocument();
    // A suggestion is rejected, anything else dismissed.
    expect(within(rows()[3]).getByRole("button", { name: "Reject: Deal 4" })).toBeInTheDocument();
    expect(within(rows()[1]).getByRole("button", { name: "Dismiss: Deal 2" })).toBeInTheDocument();

    expect(screen.getByTestId("deal-activity-badge")).toHaveTextContent("3");
    expect(document.querySelector("[data-counter=new-deals]")).toHaveTextContent("2 new deals");
    expect(document.querySelector("[data-counter=stage-changes]")).toBeNull();
    expect(screen.getByRole("button", { name: "3 suggestions pending" })).toBeInTheDocument();
  });

  it("hides an event locally, lets the next one move up, and shows it again on the next visit", async () => {
    vi.mocked(getDealActivityFeed).mockResolvedValue(feed());
    const { user, remount } = renderWidget();
    await screen.findByText("Deal 1");
    await user.click(screen.getByRole("button", { name: "Dismiss: Deal 1" }));
    await user.click(screen.getByRole("button", { name: "Reject: Deal 4" }));
    expect(rowIds()).toEqual(["2", "3", "5", "6", "7"]);
    // Hiding asks nothing of the service.
    expect(getDealActivityFeed).toHaveBeenCalledTimes(1);

    remount();
    await screen.findByText("Deal 1");
    expect(rowIds()).toEqual(["1", "2", "3", "4", "5"]);
  });

  it.each([
    ["an answer with status 404", new ApiError("Ressourcen blev ikke fundet", 404)],
    ["a message naming 404", new Error("Request failed with 404")],
    ["a message saying not found", new Error("Route Not Found")],
    ["a message saying does not exist", new Error("The activity feed does not exist")],
  ])("%s reads as an empty feed, not an error", async (_case, failure) => {
    vi.mocked(getDealActivityFeed).mockRejectedValue(failure);
    renderWidget();
    expect(await screen.findByText("No activity in the last 24 hours")).toBeInTheDocument();
    expect(screen.queryByRole("alert")).not.toBeInTheDocument();
    expect(screen.queryByTestId("deal-activity-badge")).not.toBeInTheDocument();
    expect(document.querySelector("[data-counter]")).toBeNull();
  });

  it("any other failure shows the error, and Retry loads the feed", async () => {
    vi.mocked(getDealActivityFeed).mockRejectedValueOnce(new ApiError("Serverfejl", 500)).mockResolvedValue(feed({ activities: [event("1", "deal_created")] }));
    const { user } = renderWidget();
    const alert = await screen.findByRole("alert");
    expect(alert).toHaveTextContent("Could not load activities");
    await user.click(within(alert).getByRole("button", { name: "Retry" }));
    expect(await screen.findByText("Deal 1")).toBeInTheDocument();
    expect(screen.queryByRole("alert")).not.toBeInTheDocument();
  });

  it("an event opens its deal through the handler; the suggestion counter and the footer open the board", async () => {
    vi.mocked(getDealActivityFeed).mockResolvedValue(feed());
    const onOpenDeal = vi.fn();
    const { user } = renderWidget(onOpenDeal);
    await user.click(await screen.findByText("Deal 2"));
    expect(onOpenDeal).toHaveBeenCalledWith("deal-2");
    expect(screen.getByTestId("location")).toHaveTextContent("/dashboard");

    await user.click(screen.getByRole("button", { name: "3 suggestions pending" }));
    expect(screen.getByTestId("location")).toHaveTextContent("/deals?view=suggestions");
    await user.click(screen.getByRole("button", { name: "View all deals" }));
    expect(screen.getByTestId("location")).toHaveTextContent(/^\/deals$/);
  });

  it("with no handler an event opens the board at its deal; an empty day shows no counters", async () => {
    vi.mocked(getDealActivityFeed).mockResolvedValue(feed({ newDeals: 0, pendingSuggestions: 0, activities: [event("a b", "deal_created")] }));
    const { user } = renderWidget();
    await user.click(await screen.findByText("Deal a b"));
    await waitFor(() => expect(screen.getByTestId("location")).toHaveTextContent("/deals?id=deal-a%20b"));
    expect(document.querySelector("[data-counter]")).toBeNull();
    expect(screen.queryByTestId("deal-activity-badge")).not.toBeInTheDocument();
  });
});
