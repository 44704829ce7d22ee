import { render, screen, waitFor } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { textsFor } from "@/core/i18n/textTable";
import { createDealFromContact, searchDealsCandidates } from "../api";
import { boardTexts } from "../texts";
import { MissingDealsPanel } from "./MissingDealsPanel";

vi.mock("../api", () => ({ searchDealsCandidates: vi.fn(), createDealFromContact: vi.fn() }));

const texts = textsFor(boardTexts, "da");
const anna = { id: "c1", name: "Anna Holm", email: "anna@holm.dk", company: "Holm ApS" };
const nameless = { id: "c2", name: "", email: "", company: undefined };

beforeEach(() => {
  vi.clearAllMocks();
  vi.mocked(searchDealsCandidates).mockResolvedValue({ customers: [anna, nameless], emails: [] });
  vi.mocked(createDealFromContact).mockResolvedValue(undefined);
});

function renderPanel() {
  const onCreated = vi.fn();
  const onFailed = vi.fn();
  render(<MissingDealsPanel onCreated={onCreated} onFailed={onFailed} />);
  return { onCreated, onFailed, user: userEvent.setup(), field: screen.getByLabelText(texts.searchContacts) };
}

describe("searching contacts", () => {
  it("waits for two characters and searches once for the last text", async () => {
    const { user, field } = renderPanel();
    await user.type(field, "a");
    await new Promise((resolve) => setTimeout(resolve, 400));
    expect(searchDealsCandidates).not.toHaveBeenCalled();
    await user.type(field, "nn");
    expect(await screen.findByText("Anna Holm")).toBeInTheDocument();
    expect(searchDealsCandidates).toHaveBeenCalledTimes(1);
    expect(searchDealsCandidates).toHaveBeenCalledWith("ann");
    expect(screen.getByText("Holm ApS · anna@holm.dk")).toBeInTheDocument();
    expect(screen.getByText(texts.contacts)).toBeInTheDocument();
  });

  it("shows no results when the search fails", async () => {
    vi.mocked(searchDealsCandidates).mockRejectedValue(new Error("offline"));
    const { user, field } = renderPanel();
    await user.type(field, "zz");
    expect(await screen.findByText(texts.noResults)).toBeInTheDocument();
  });
});

describe("creating a deal from a contact", () => {
  it.each([
    { who: "Anna Holm", index: 0, named: "Anna Holm" },
    { who: "a contact without name or e-mail", index: 1, named: texts.fromContact },
  ])("for $who sends only the customer id and names it $named", async ({ index, named }) => {
    const { user, field, onCreated } = renderPanel();
    await user.type(field, "an");
    await screen.findByText("Anna Holm");
    await user.click(screen.getAllByRole("button", { name: texts.createDeal })[index]);
    await waitFor(() => expect(onCreated).toHaveBeenCalledWith(named));
    expect(createDealFromContact).toHaveBeenCalledWith(index === 0 ? "c1" : "c2");
    expect(field).toHaveValue("");
    expect(screen.queryByText(texts.contacts)).not.toBeInTheDocument();
  });

  it("disables the button while creating and reports a failure", async () => {
    let fail: (error: Error) => void = () => undefined;
    vi.mocked(createDealFromContact).mockReturnValue(new Promise((_resolve, reject) => (fail = reject)));
    const { user, field, onFailed, onCreated } = renderPanel();
    await user.type(field, "an");
    await screen.findByText("Anna Holm");
    await user.click(screen.getAllByRole("button", { name: texts.createDeal })[0]);
    expect(screen.getByRole("button", { name: texts.creating })).toBeDisabled();
    fail(new Error(""));
    await waitFor(() => expect(onFailed).toHaveBeenCalledWith(texts.createFailed));
    expect(onCreated).not.toHaveBeenCalled();
    expect(screen.getByText("Anna Holm")).toBeInTheDocument();
  });
});
