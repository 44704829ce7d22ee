import { ApiError } from "@/core/api";
import { textsFor } from "@/core/i18n/textTable";
import { getTenantId, isSignedIn } from "@/core/session";
import { executeContactsImport, previewContactsImport, uploadContactsFile } from "./api";
import { importContacts } from "./importContacts";
import { customerTexts } from "./texts";

vi.mock("./api", () => ({ uploadContactsFile: vi.fn(), previewContactsImport: vi.fn(), executeContactsImport: vi.fn() }));
vi.mock("@/core/session", () => ({ isSignedIn: vi.fn(), getTenantId: vi.fn() }));

const texts = textsFor(customerTexts, "en");
const file = new File(["email\nann@x.dk\n"], "kunder.csv", { type: "text/csv" });

beforeEach(() => {
  vi.clearAllMocks();
  vi.mocked(isSignedIn).mockResolvedValue(true);
  vi.mocked(getTenantId).mockResolvedValue("t1");
  vi.mocked(uploadContactsFile).mockResolvedValue({ job_id: "j1", detected_mapping: { Email: "email" } });
  vi.mocked(previewContactsImport).mockResolvedValue(undefined);
  vi.mocked(executeContactsImport).mockResolvedValue(undefined);
});

describe("the contact import", () => {
  it("uploads, previews the detected mapping and executes", async () => {
    expect(await importContacts(file, texts)).toBeNull();
    expect(previewContactsImport).toHaveBeenCalledWith("j1", { Email: "email" });
    expect(executeContactsImport).toHaveBeenCalledWith("j1");
  });

  it.each([
    { why: "without a file", arrange: () => undefined, chosen: null, failure: texts.pleaseChooseFile, calls: 0 },
    { why: "signed out", arrange: () => vi.mocked(getTenantId).mockResolvedValue(""), chosen: file, failure: texts.notSignedIn, calls: 0 },
    { why: "an answer without job_id", arrange: () => vi.mocked(uploadContactsFile).mockResolvedValue({}), chosen: file, failure: texts.noJobId, calls: 1 },
    { why: "a refused upload gives its detail", arrange: () => vi.mocked(uploadContactsFile).mockRejectedValue(new ApiError("The file is empty")), chosen: file, failure: "The file is empty", calls: 1 },
    { why: "a failed upload without detail", arrange: () => vi.mocked(uploadContactsFile).mockRejectedValue(new Error("x")), chosen: file, failure: texts.uploadFailed, calls: 1 },
    { why: "a failed preview", arrange: () => vi.mocked(previewContactsImport).mockRejectedValue(new Error("x")), chosen: file, failure: texts.configureFailed, calls: 2 },
    { why: "a failed execute", arrange: () => vi.mocked(executeContactsImport).mockRejectedValue(new Error("x")), chosen: file, failure: texts.startFailed, calls: 3 },
  ])("stops $why with its sentence and makes no later call", async ({ arrange, chosen, failure, calls }) => {
    arrange();
    expect(await importContacts(chosen, texts)).toBe(failure);
    const made = [uploadContactsFile, previewContactsImport, executeContactsImport].filter((step) => vi.mocked(step).mock.calls.length > 0);
    expect(made).toHaveLength(calls);
  });
});
