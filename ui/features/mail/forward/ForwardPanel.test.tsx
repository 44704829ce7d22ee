import { fireEvent, render, screen, waitFor } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { textsFor } from "@/core/i18n";
import { createQueryWrapper } from "@/core/testing/queryClient";
import * as api from "../api";
import { ForwardPanel } from "./ForwardPanel";
import { forwardTexts } from "./texts";

vi.mock("../api", async (importOriginal) => ({
  ...(await importOriginal<typeof import("../api")>()),
  sendEmail: vi.fn(),
}));

const sendEmail = vi.mocked(api.sendEmail);
const texts = textsFor(forwardTexts, "da");
const source = { subject: "Tilbud", sender: "bager@bageriet.dk", received: "tirsdag 15. december 2026 09.30", html: "<p>Hej</p>" };

function renderPanel() {
  const onClose = vi.fn();
  const onSent = vi.fn();
  const reportError = vi.fn();
  const { wrapper } = createQueryWrapper(reportError);
  render(<ForwardPanel source={source} onClose={onClose} onSent={onSent} />, { wrapper });
  return { onClose, onSent, reportError, to: screen.getByLabelText(texts.to) };
}

beforeEach(() => sendEmail.mockReset());

describe("ForwardPanel", () => {
  it("sends with Ctrl+Enter, copy included, and reports the send", async () => {
    sendEmail.mockResolvedValue(undefined);
    const user = userEvent.setup();
    const { onSent, to } = renderPanel();
    await user.type(to, "anna@firma.dk");
    await user.click(screen.getByRole("button", { name: texts.addCc }));
    await user.type(screen.getByLabelText(texts.cc), "bo@firma.dk");
    await user.type(screen.getByLabelText(texts.addMessage), "Se nedenfor");
    fireEvent.keyDown(window, { key: "Enter", ctrlKey: true });
    await waitFor(() => expect(onSent).toHaveBeenCalledTimes(1));
    expect(sendEmail.mock.calls[0][0]).toMatchObject({ to: "anna@firma.dk", cc: "bo@firma.dk", subject: "Vs: Tilbud" });
    expect(sendEmail.mock.calls[0][0].body).toMatch(/^Se nedenfor\n\n\n---------- Oprindelig besked/);
  });

  it("keeps the inputs and says so when the send fails, with no toast of its own", async () => {
    sendEmail.mockRejectedValueOnce(new Error("boom"));
    const user = userEvent.setup();
    const { onSent, reportError, to } = renderPanel();
    await user.type(to, "anna@firma.dk");
    await user.click(screen.getByRole("button", { name: texts.send }));
    expect(await screen.findByRole("alert")).toHaveTextContent(texts.sendFailed);
    expect(to).toHaveValue("anna@firma.dk");
    expect(onSent).not.toHaveBeenCalled();
    expect(reportError).not.toHaveBeenCalled();
  });

  it("refuses a bad copy address, clears the error on edit, and Remove CC drops the copy", async () => {
    sendEmail.mockResolvedValue(undefined);
    const user = userEvent.setup();
    const { to } = renderPanel();
    await user.type(to, "anna@firma.dk");
    await user.click(screen.getByRole("button", { name: texts.addCc }));
    await user.type(screen.getByLabelText(texts.cc), "nope");
    await user.click(screen.getByRole("button", { name: texts.send }));
    expect(screen.getByRole("alert")).toHaveTextContent(texts.invalidEmail);
    expect(sendEmail).not.toHaveBeenCalled();
    await user.type(screen.getByLabelText(texts.cc), "x");
    expect(screen.queryByRole("alert")).toBeNull();
    await user.click(screen.getByRole("button", { name: texts.removeCc }));
    await user.click(screen.getByRole("button", { name: texts.send }));
    await waitFor(() => expect(sendEmail).toHaveBeenCalledTimes(1));
    expect(sendEmail.mock.calls[0][0].cc).toBeUndefined();
  });

  it("closes on Escape pressed inside the message box, ahead of other key handlers", async () => {
    const user = userEvent.setup();
    const { onClose } = renderPanel();
    const outer = vi.fn();
    window.addEventListener("keydown", outer);
    await user.type(screen.getByLabelText(texts.addMessage), "Hej{Escape}");
    window.removeEventListener("keydown", outer);
    expect(onClose).toHaveBeenCalledTimes(1);
    expect(outer).not.toHaveBeenCalledWith(expect.objectContaining({ key: "Escape" }));
  });

  it("disables Send until there is a recipient and shows the empty-body note", () => {
    sendEmail.mockResolvedValue(undefined);
    const { wrapper } = createQueryWrapper();
    render(<ForwardPanel source={{ ...source, html: "  " }} onClose={vi.fn()} onSent={vi.fn()} />, { wrapper });
    expect(screen.getByRole("button", { name: texts.send })).toBeDisabled();
    expect(screen.getByText("(Ingen beskedtekst)")).toBeInTheDocument();
  });
});
