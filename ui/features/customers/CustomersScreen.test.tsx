import { render, screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { MemoryRouter } from "react-router-dom";
import { textsFor } from "@/core/i18n/textTable";
import { createQueryWrapper } from "@/core/testing/queryClient";
import { ToastService } from "@/frame/toast";
import { createCustomer, getCustomerOrganization, getCustomerOrganizations, getCustomers, updateCustomer, uploadContactsFile, type Customer } from "./api";
import { CustomersScreen } from "./CustomersScreen";
import { customerTexts } from "./texts";

vi.mock("./api", () => ({
  getCustomers: vi.fn(),
  getCustomerOrganizations: vi.fn(),
  getCustomerOrganization: vi.fn(),
  createCustomer: vi.fn(),
  updateCustomer: vi.fn(),
  createCustomerOrganization: vi.fn(),
  updateCustomerOrganization: vi.fn(),
  uploadContactsFile: vi.fn(),
  previewContactsImport: vi.fn(),
  executeContactsImport: vi.fn(),
}));
vi.mock("@/features/account", () => ({ useSyncingStatus: () => false, SyncStatusBanner: () => null }));
vi.mock("@/features/deals", () => ({ getDeals: vi.fn(async () => []), createDeal: vi.fn() }));
vi.mock("@/core/session", () => ({ isSignedIn: vi.fn(async () => true), getTenantId: vi.fn(async () => "t1") }));

const texts = textsFor(customerTexts, "da");
const customer = (id: string, name: string, company: string | null = null): Customer => ({
  id, email: `${id}@firma.dk`, name, company, phone: "+45 11 22 33 44", notes: null, tags: [], emailCount: 2, dealCount: 0, lastContact: null,
});
const people = [customer("ann", "Ann Holm", "Holm ApS"), customer("bo", "Bo Berg", "Holm"), customer("cy", "Cy Ager")];

function renderScreen() {
  const { wrapper: Data } = createQueryWrapper();
  render(
    <ToastService>
      <Data>
        <MemoryRouter initialEntries={["/customers"]}><CustomersScreen /></MemoryRouter>
      </Data>
    </ToastService>,
  );
  return userEvent.setup();
}

const rows = () => within(screen.getByRole("list", { name: texts.customers })).getAllByRole("listitem");
const focusedRow = () => rows().findIndex((row) => row.getAttribute("aria-current") === "true");

beforeEach(() => {
  vi.clearAllMocks();
  vi.mocked(getCustomers).mockResolvedValue(people);
  vi.mocked(getCustomerOrganizations).mockResolvedValue([
    { id: "o1", name: "Holm ApS", domain: "holm.dk", website: null, industry: null, notes: null, customerCount: 1, createdAt: null },
  ]);
  vi.mocked(getCustomerOrganization).mockRejectedValue(new Error("offline"));
  vi.mocked(updateCustomer).mockResolvedValue(undefined);
});

describe("the customer list", () => {
  it("moves the focus with the arrow keys within the list, opens with Enter and closes with Escape", async () => {
    const user = renderScreen();
    await screen.findByText("Ann Holm");
    await user.keyboard("{ArrowDown}{ArrowDown}{ArrowDown}{ArrowDown}");
    expect(focusedRow()).toBe(2);
    await user.keyboard("{ArrowUp}{Enter}");
    expect(screen.getByRole("article", { name: "Bo Berg" })).toBeInTheDocument();
    await user.keyboard("{Escape}");
    expect(screen.queryByRole("article")).not.toBeInTheDocument();
  });

  it("pulls the focus back when the list shrinks, and ignores arrows typed in the search", async () => {
    const user = renderScreen();
    await screen.findByText("Ann Holm");
    await user.keyboard("{ArrowDown}{ArrowDown}{ArrowDown}");
    const search = screen.getByPlaceholderText(texts.searchContacts);
    await user.type(search, "holm");
    expect(rows()).toHaveLength(2);
    expect(focusedRow()).toBe(1);
    await user.keyboard("{ArrowUp}");
    expect(focusedRow()).toBe(1);
  });

  it("filters by the exact company name together with the search", async () => {
    const user = renderScreen();
    await screen.findByText("Ann Holm");
    await user.click(screen.getByRole("button", { name: /Holm ApS\s*1/ }));
    expect(rows()).toHaveLength(1);
    expect(screen.queryByText("Bo Berg")).not.toBeInTheDocument();
  });

  it("replaces the screen by an error view with a retry", async () => {
    vi.mocked(getCustomers).mockRejectedValueOnce(new Error("Serveren svarer ikke"));
    const user = renderScreen();
    expect(await screen.findByText("Serveren svarer ikke")).toBeInTheDocument();
    await user.click(screen.getByRole("button", { name: texts.retry }));
    expect(await screen.findByText("Ann Holm")).toBeInTheDocument();
  });
});

describe("inline editing", () => {
  it("sends no phone field for an emptied phone, and refuses a malformed one", async () => {
    const user = renderScreen();
    await user.click(await screen.findByText("Ann Holm"));
    await user.click(screen.getByRole("button", { name: `${texts.phone}: +45 11 22 33 44` }));
    const phone = screen.getByRole("textbox", { name: texts.phone });
    await user.clear(phone);
    await user.type(phone, "ring mig{Enter}");
    expect(updateCustomer).not.toHaveBeenCalled();
    expect(await screen.findByText(texts.invalidPhone)).toBeInTheDocument();
    await user.clear(phone);
    await user.keyboard("{Enter}");
    await waitFor(() => expect(updateCustomer).toHaveBeenCalledTimes(1));
    expect(JSON.stringify(vi.mocked(updateCustomer).mock.calls[0]![1])).toBe("{}");
  });

  it("keeps Enter for new lines in the notes and saves them with the button", async () => {
    const user = renderScreen();
    await user.click(await screen.findByText("Ann Holm"));
    await user.click(screen.getByRole("button", { name: `${texts.notes}: ${texts.clickToAddNotes}` }));
    await user.type(screen.getByRole("textbox", { name: texts.notes }), "Ringede i dag{Enter}Vil have tilbud");
    expect(updateCustomer).not.toHaveBeenCalled();
    await user.click(screen.getByRole("button", { name: texts.save }));
    await waitFor(() => expect(updateCustomer).toHaveBeenCalledWith("ann", { notes: "Ringede i dag\nVil have tilbud" }));
    expect(updateCustomer).toHaveBeenCalledTimes(1);
  });
});

describe("dialogs", () => {
  it.each([
    { email: "", message: texts.emailRequired },
    { email: "ann@holm", message: texts.invalidEmail },
  ])("a new customer with e-mail $email is refused with $message", async ({ email, message }) => {
    const user = renderScreen();
    await user.click(await screen.findByRole("button", { name: texts.addCustomer }));
    if (email) await user.type(screen.getByPlaceholderText(texts.emailPlaceholder), email);
    await user.click(screen.getByRole("button", { name: texts.createCustomer }));
    expect(await screen.findByText(message)).toBeInTheDocument();
    expect(createCustomer).not.toHaveBeenCalled();
  });

  it("puts a new customer on top and opens it", async () => {
    vi.mocked(createCustomer).mockResolvedValue(customer("dy", "Dy Nyt"));
    const user = renderScreen();
    await user.click(await screen.findByRole("button", { name: texts.addCustomer }));
    await user.type(screen.getByPlaceholderText(texts.emailPlaceholder), "dy@firma.dk{Enter}");
    expect(await screen.findByRole("article", { name: "Dy Nyt" })).toBeInTheDocument();
    expect(rows()[0]).toHaveTextContent("Dy Nyt");
    expect(createCustomer).toHaveBeenCalledWith({ email: "dy@firma.dk", name: "", company: "", phone: "" });
  });

  it("import: disabled without a file, then the service's missing job id stays in the dialog", async () => {
    vi.mocked(uploadContactsFile).mockResolvedValue({});
    const user = renderScreen();
    await user.click(await screen.findByRole("button", { name: texts.import }));
    const start = screen.getByRole("button", { name: texts.startImport });
    expect(start).toBeDisabled();
    await user.upload(screen.getByLabelText(texts.chooseFile), new File(["email\n"], "kunder.csv", { type: "text/csv" }));
    expect(screen.getByText("kunder.csv")).toBeInTheDocument();
    await user.click(start);
    expect(await screen.findByRole("alert")).toHaveTextContent(texts.noJobId);
    expect(screen.getByRole("dialog")).toBeInTheDocument();
  });
});
