import { fireEvent, render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { textsFor } from "@/core/i18n/textTable";
import { boardTexts } from "../texts";
import { BoardSettingsDialog } from "./BoardSettingsDialog";
import { defaultBoardSettings, type BoardSettings } from "./boardSettings";

const texts = textsFor(boardTexts, "da");

function renderDialog(settings: BoardSettings) {
  const onChange = vi.fn();
  render(<BoardSettingsDialog open onOpenChange={() => undefined} settings={settings} onChange={onChange} />);
  return onChange;
}

describe("board settings dialog", () => {
  it("shows the default for a stage the stored map lacks and clamps what is typed", () => {
    const onChange = renderDialog({ ...defaultBoardSettings, stageProbabilities: { aftale: 70 } });
    expect(screen.getByLabelText("Aftale")).toHaveValue(70);
    expect(screen.getByLabelText("Forhandling")).toHaveValue(50);
    fireEvent.change(screen.getByLabelText("Betaling"), { target: { value: "120" } });
    expect(onChange).toHaveBeenLastCalledWith(expect.objectContaining({ stageProbabilities: { aftale: 70, betaling: 100 } }));
  });

  it("offers automatic update only while AI automation is on, with help matching its state", async () => {
    const onChange = renderDialog({ ...defaultBoardSettings, aiAutoUpdate: false });
    expect(screen.getByText(texts.autoUpdateOffHelp)).toBeInTheDocument();
    await userEvent.setup().click(screen.getByLabelText(new RegExp(texts.enableAiAutomation)));
    expect(onChange).toHaveBeenLastCalledWith(expect.objectContaining({ aiAutomation: false, aiAutoUpdate: false }));
  });

  it("hides automatic update when AI automation is off and changes the currency", () => {
    const onChange = renderDialog({ ...defaultBoardSettings, aiAutomation: false });
    expect(screen.queryByText(texts.automaticUpdate)).not.toBeInTheDocument();
    fireEvent.change(screen.getByRole("combobox"), { target: { value: "SEK" } });
    expect(onChange).toHaveBeenLastCalledWith({ ...defaultBoardSettings, aiAutomation: false, currency: "SEK" });
  });
});
