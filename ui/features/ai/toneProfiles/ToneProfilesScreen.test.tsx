import { act, configure, render, screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { MemoryRouter, Route, Routes, useLocation } from "react-router-dom";
import { ApiError } from "@/core/api";
import { textsFor } from "@/core/i18n";
import { createQueryWrapper } from "@/core/testing/queryClient";
import { getIntegrations } from "@/features/account";
import { getOrganization } from "@/frame/layout/organizationApi";
import { ToastService } from "@/frame/toast";
import * as api from "../api";
import { readToneProfile } from "../toneProfileRecords";
import { toneProfileTexts } from "../texts";
import { resetGenerationJobForTests } from "./generationJob";
import { ToneProfilesScreen } from "./ToneProfilesScreen";

vi.mock("../api", async (importOriginal) => ({
  ...(await importOriginal<typeof import("../api")>()),
  getToneProfiles: vi.fn(),
  setActiveToneProfile: vi.fn(),
  updateToneProfileSharing: vi.fn(),
  deleteToneProfile: vi.fn(),
  generateToneProfileAsync: vi.fn(),
  getToneProfileGenerationStatus: vi.fn(),
}));
vi.mock("@/features/account", async (importOriginal) => ({
  ...(await importOriginal<typeof import("@/features/account")>()),
  getIntegrations: vi.fn(),
}));
vi.mock("@/frame/layout/organizationApi", () => ({ getOrganization: vi.fn() }));

configure({ asyncUtilTimeout: 5000 });
const mocked = vi.mocked(api);
const texts = textsFor(toneProfileTexts, "da");

const mine = readToneProfile({ id: "p1", name: "Min stil", is_default: true, language: "da", style_descriptors: ["professionel", "høflig"], emails_analyzed: 120, created_at: "2026-03-02T10:00:00Z" });
const english = readToneProfile({ id: "p2", name: "English clients", language: "en", style_descriptors: ["venlig", "direkte", "afslappet", "personlig", "spontan"] });
const standard = readToneProfile({ id: "g1", name: "Dansk standard", is_global: true, language: "da" });

function Location() {
  return <span data-testid="location">{useLocation().pathname}</span>;
}

function renderScreen() {
  const { wrapper: Wrapper } = createQueryWrapper();
  return render(
    <ToastService>
      <Wrapper>
        <MemoryRouter initialEntries={["/tone-profiles"]}>
          <Routes>
            <Route path="/tone-profiles" element={<ToneProfilesScreen />} />
            <Route path="*" element={<p>elsewhere</p>} />
          </Routes>
          <Location />
        </MemoryRouter>
      </Wrapper>
    </ToastService>,
  );
}

beforeEach(() => {
  vi.clearAllMocks();
  resetGenerationJobForTests();
  mocked.getToneProfiles.mockResolvedValue({ shared: [standard], personal: [mine, english] });
  vi.mocked(getOrganization).mockResolvedValue({ id: "o1", name: "Firma", settings: { sharing: { tone_profiles: { enabled: true } } } });
  vi.mocked(getIntegrations).mockResolvedValue([{ type: "gmail", connected: true, email: "bo@gmail.com", metadata: {} }]);
  vi.spyOn(console, "warn").mockImplementation(() => undefined);
});

describe("the writing-style list", () => {
  it("shows personal and standard styles with formality, counts and a language warning", async () => {
    renderScreen();
    const card = await screen.findByRole("link", { name: "Min stil" });
    expect(within(card).getByText(texts.active)).toBeInTheDocument();
    expect(within(card).getByRole("meter")).toHaveAttribute("aria-valuenow", "100");
    expect(within(card).getByText(`120 ${texts.emails}`)).toBeInTheDocument();
    const other = screen.getByRole("link", { name: "English clients" });
    expect(within(other).getByRole("meter")).toHaveAttribute("aria-valuetext", texts.informal);
    expect(within(other).getByText("+1")).toBeInTheDocument();
    expect(within(other).getByText(/trænet på English\./)).toBeInTheDocument();
    expect(screen.getByRole("heading", { name: texts.standardTitle })).toBeInTheDocument();
    expect(within(screen.getByRole("link", { name: "Dansk standard" })).queryByRole("button", { name: texts.share })).toBeNull();
  });

  it("a plain array answer has no standard section", async () => {
    mocked.getToneProfiles.mockResolvedValue({ shared: [], personal: [mine] });
    renderScreen();
    await screen.findByRole("link", { name: "Min stil" });
    expect(screen.queryByRole("heading", { name: texts.standardTitle })).toBeNull();
  });

  it("a failed share puts the card back and says why", async () => {
    mocked.updateToneProfileSharing.mockRejectedValue(new ApiError("Kun administratorer kan dele"));
    renderScreen();
    const card = await screen.findByRole("link", { name: "English clients" });
    await userEvent.click(within(card).getByRole("button", { name: texts.share }));
    expect(await screen.findByText("Kun administratorer kan dele")).toBeInTheDocument();
    expect(within(card).getByRole("button", { name: texts.share })).toHaveAttribute("aria-pressed", "false");
    expect(mocked.updateToneProfileSharing).toHaveBeenCalledWith("p2", true);
  });

  it("selecting reloads the list; a failure shows the banner", async () => {
    mocked.setActiveToneProfile.mockResolvedValueOnce().mockRejectedValueOnce(new ApiError("nej"));
    renderScreen();
    const card = await screen.findByRole("link", { name: "English clients" });
    await userEvent.click(within(card).getByRole("button", { name: texts.select }));
    await waitFor(() => expect(mocked.getToneProfiles).toHaveBeenCalledTimes(2));
    expect(await screen.findByText("\u201cEnglish clients\u201d er nu din valgte skrivestil")).toBeInTheDocument();
    await userEvent.click(within(card).getByRole("button", { name: texts.select }));
    // The toast and the banner both say it.
    await waitFor(() => expect(screen.getAllByText(texts.selectFailed)).toHaveLength(2));
  });
});

describe("creating a writing style", () => {
  it("follows the job after the dialog is closed and opens the new style when it is ready", async () => {
    mocked.generateToneProfileAsync.mockResolvedValue({ job_id: "j1" });
    let finish!: (status: api.GenerationStatus) => void;
    const lastStatus = new Promise<api.GenerationStatus>((resolve) => (finish = resolve));
    mocked.getToneProfileGenerationStatus
      .mockResolvedValueOnce({ status: "running", progress_step: "analyzing_emails", progress_percent: 35 })
      .mockReturnValueOnce(lastStatus);
    renderScreen();
    await userEvent.click(await screen.findByRole("button", { name: texts.createNew }));
    const dialog = await screen.findByRole("dialog");
    expect(within(dialog).getByRole("button", { name: texts.createAndGenerate })).toBeDisabled();
    await userEvent.type(within(dialog).getByPlaceholderText(texts.profileNamePlaceholder), "  Kundeservice ");
    await userEvent.click(within(dialog).getByRole("checkbox", { name: texts.selectAsStyle }));
    await userEvent.click(within(dialog).getByRole("button", { name: texts.createAndGenerate }));
    expect(await within(dialog).findByText(texts.analyzingEmails)).toBeInTheDocument();
    expect(mocked.generateToneProfileAsync).toHaveBeenCalledWith({ profile_name: "Kundeservice", num_emails: 150, provider: "gmail", is_default: true });

    await userEvent.keyboard("{Escape}");
    expect(screen.queryByRole("dialog")).toBeNull();
    await waitFor(() => expect(mocked.getToneProfileGenerationStatus).toHaveBeenCalledTimes(2), { timeout: 6000 });
    await act(async () => finish({ status: "completed", profile_id: "p7", progress_percent: 100 }));
    await waitFor(() => expect(screen.getByTestId("location")).toHaveTextContent("/tone-profiles/p7"));
  });

  it("without a connected mailbox it points to the integrations", async () => {
    vi.mocked(getIntegrations).mockResolvedValue([]);
    renderScreen();
    await userEvent.click(await screen.findByRole("button", { name: texts.createNew }));
    await userEvent.click(await screen.findByRole("button", { name: texts.goToIntegrations }));
    expect(screen.getByTestId("location")).toHaveTextContent("/integrations");
  });
});
