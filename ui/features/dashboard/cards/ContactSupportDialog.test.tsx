import { render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { ApiError } from "@/core/api";
import { LanguageProvider } from "@/core/i18n";
import { sendFeedback } from "../api";
import { ContactSupportDialog } from "./ContactSupportDialog";

vi.mock("../api", () => ({ sendFeedback: vi.fn() }));

function renderDialog() {
  render(
    <LanguageProvider rememberedLanguage="en">
      <ContactSupportDialog open onOpenChange={vi.fn()} />
    </LanguageProvider>,
  );
  return userEvent.setup();
}

beforeEach(() => vi.clearAllMocks());

describe("contact support", () => {
  it("refuses nine characters without a request", async () => {
    const user = renderDialog();
    await user.type(await screen.findByPlaceholderText(/Briefly describe/), "  123456789  ");
    await user.click(screen.getByRole("button", { name: "Send" }));
    expect(screen.getByRole("alert")).toHaveTextContent("Please write a bit more so I can better understand your idea.");
    expect(sendFeedback).not.toHaveBeenCalled();
  });

  it.each([
    ["sends the trimmed message with no contact", undefined, "Thanks for your message!"],
    ["names the support contact when the server has no feedback set up", new ApiError("Feedback system not configured", 503), "Feedback system is not configured on the server."],
    ["counts a server error as not set up", new ApiError("Internal error", 500), "Feedback system is not configured on the server."],
    ["asks to try again on any other failure", new ApiError("Bad gateway", 502), "Something went wrong, please try again in a moment."],
  ])("%s", async (_case, failure, shown) => {
    if (failure) vi.mocked(sendFeedback).mockRejectedValue(failure);
    else vi.mocked(sendFeedback).mockResolvedValue();
    const user = renderDialog();
    await user.type(await screen.findByPlaceholderText(/Briefly describe/), "  Great tool, more please  ");
    await user.click(screen.getByRole("button", { name: "Send" }));
    expect(await screen.findByText(new RegExp(shown.replace(/[.!?]/g, "\\$&")))).toBeInTheDocument();
    expect(sendFeedback).toHaveBeenCalledWith({ message: "Great tool, more please", contact: null });
  });
});
