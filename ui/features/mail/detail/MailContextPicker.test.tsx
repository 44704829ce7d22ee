import { render, screen, waitFor } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import * as api from "../api";
import type { Email } from "../api";
import { textsFor } from "@/core/i18n/textTable";
import { detailTexts } from "../texts";
import { MailContextPicker } from "./MailContextPicker";

vi.mock("../api", () => ({ smartSearchEmails: vi.fn(), searchMailbox: vi.fn() }));
const mocked = vi.mocked(api);
const texts = textsFor(detailTexts, "en");

const hit = (id: string, subject: string): Email => ({
  id, subject, from_email: `${id}@x.dk`, from_name: `Person ${id}`, received_at: "2024-05-01T10:00:00Z",
  is_read: true, has_draft: false, is_replied: false, labels: [], summary: "Et resumé",
});

beforeEach(() => {
  vi.clearAllMocks();
  mocked.smartSearchEmails.mockResolvedValue([hit("a", "Tilbud"), hit("b", "")]);
  mocked.searchMailbox.mockResolvedValue([]);
});

it("searches 300 ms after typing, picks results and hands them back on Done", async () => {
  const onDone = vi.fn();
  const picked = [{ id: "old", subject: "Tidligere", from_email: "o@x.dk", from_name: "", received_at: "", body_preview: "" }];
  render(<MailContextPicker open picked={picked} onDone={onDone} texts={texts} />);
  expect(screen.getByText("1 emails selected")).toBeInTheDocument();
  const user = userEvent.setup();
  await user.type(screen.getByLabelText(texts.pickerSearch), "tilbud");
  expect(await screen.findByText("Tilbud")).toBeInTheDocument();
  expect(mocked.smartSearchEmails).toHaveBeenCalledTimes(1);
  expect(mocked.smartSearchEmails).toHaveBeenCalledWith("tilbud", 50, expect.anything());
  expect(screen.getByText("(Intet emne)")).toBeInTheDocument();

  await user.click(screen.getAllByRole("checkbox")[0]);
  expect(screen.getByText("2 emails selected")).toBeInTheDocument();
  await user.click(screen.getByRole("button", { name: "Done" }));
  expect(onDone).toHaveBeenCalledWith([picked[0], expect.objectContaining({ id: "a", subject: "Tilbud", body_preview: "Et resumé" })]);
});

it("clears results for blank text and offers the inbox search, whose failure is shown", async () => {
  mocked.smartSearchEmails.mockResolvedValue([]);
  mocked.searchMailbox.mockRejectedValue(new Error(""));
  render(<MailContextPicker open picked={[]} onDone={vi.fn()} texts={texts} />);
  const user = userEvent.setup();
  await user.type(screen.getByLabelText(texts.pickerSearch), "faktura");
  expect(await screen.findByText("No emails found")).toBeInTheDocument();
  await user.click(screen.getByRole("button", { name: "Search inbox (all emails)" }));
  expect(await screen.findByText("Could not search inbox. Check that your email is connected.")).toBeInTheDocument();
  expect(mocked.searchMailbox).toHaveBeenCalledWith("faktura", 50);

  mocked.searchMailbox.mockResolvedValue([{ id: "m", subject: "Fra indbakken", from_email: "m@x.dk", from_name: "", received_at: "", body_preview: "" }]);
  await user.clear(screen.getByLabelText(texts.pickerSearch));
  await user.type(screen.getByLabelText(texts.pickerSearch), "x");
  await user.click(await screen.findByRole("button", { name: "Search inbox (all emails)" }));
  expect(await screen.findByText("Results from inbox")).toBeInTheDocument();
  expect(screen.getByText("Fra indbakken")).toBeInTheDocument();
  await user.clear(screen.getByLabelText(texts.pickerSearch));
  await waitFor(() => expect(screen.queryByText("Fra indbakken")).toBeNull());
});

it("clears every pick with Clear all", async () => {
  const onDone = vi.fn();
  const picked = [{ id: "old", subject: "Tidligere", from_email: "o@x.dk", from_name: "", received_at: "", body_preview: "" }];
  render(<MailContextPicker open picked={picked} onDone={onDone} texts={texts} />);
  const user = userEvent.setup();
  await user.click(screen.getByRole("button", { name: "Clear all" }));
  await user.click(screen.getByRole("button", { name: "Done" }));
  expect(onDone).toHaveBeenCalledWith([]);
});
