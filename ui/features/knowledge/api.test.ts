import { setUpTestClient, testBaseUrl } from "@/core/testing/apiClient";
import { installFakeNetwork, jsonResponse } from "@/core/testing/fakeNetwork";
import { searchKnowledgeDocuments, uploadKnowledgeSmartAsync } from "./api";

interface SentUpload {
  url: string;
  headers: Record<string, string>;
  form: FormData;
}

/** Stands in for the browser's XMLHttpRequest: records the upload and answers as told. */
function installFakeUpload(answer: { status: number; statusText?: string; body: string }) {
  const sent: SentUpload[] = [];
  class FakeRequest {
    upload: { onprogress: ((event: { loaded: number; total: number; lengthComputable: boolean }) => void) | null } = { onprogress: null };
    onload: (() => void) | null = null;
    onerror: (() => void) | null = null;
    onabort: (() => void) | null = null;
    status = 0;
    statusText = "";
    responseText = "";
    private url = "";
    private headers: Record<string, string> = {};
    open(_method: string, url: string) { this.url = url; }
    setRequestHeader(name: string, value: string) { this.headers[name] = value; }
    abort() {}
    send(form: FormData) {
      sent.push({ url: this.url, headers: this.headers, form });
      this.upload.onprogress?.({ loaded: 10, total: 10, lengthComputable: true });
      this.status = answer.status;
      this.statusText = answer.statusText ?? "";
      this.responseText = answer.body;
      queueMicrotask(() => this.onload?.());
    }
  }
  vi.stubGlobal("XMLHttpRequest", FakeRequest);
  return sent;
}

const session = { token: "tok-1", tenant_id: "tenant-1", user_id: "user-1" };

afterEach(() => vi.unstubAllGlobals());

describe("uploading knowledge files", () => {
  it("sends every file as a part named files, typeless ones as octet-stream, with only the token and tenant", async () => {
    await setUpTestClient(session);
    const sent = installFakeUpload({ status: 200, body: JSON.stringify({ job_id: "job-7" }) });
    const progress = vi.fn();
    const jobId = await uploadKnowledgeSmartAsync(
      [new File(["%PDF"], "prisliste.pdf", { type: "application/pdf" }), new File(["mystery"], "noter")],
      { language: "da", onProgress: progress },
    );
    expect(jobId).toBe("job-7");
    expect(sent).toHaveLength(1);
    expect(sent[0]!.url).toBe(`${testBaseUrl}/knowledge/upload-async?mode=smart`);
    expect(sent[0]!.headers).toEqual({ Authorization: "Bearer tok-1", "X-Tenant-ID": "tenant-1" });
    const parts = sent[0]!.form.getAll("files") as File[];
    expect(parts.map((part) => [part.name, part.type])).toEqual([["prisliste.pdf", "application/pdf"], ["noter", "application/octet-stream"]]);
    expect(progress).toHaveBeenCalledWith(10, 10);
  });

  it.each([["", "/api/knowledge/upload-async?mode=smart"], ["/", "/api/knowledge/upload-async?mode=smart"]])("a base of %j sends to the page's own /api", async (baseUrl, expected) => {
    await setUpTestClient(session, { baseUrl });
    const sent = installFakeUpload({ status: 200, body: JSON.stringify({ job_id: 1 }) });
    await uploadKnowledgeSmartAsync([new File(["x"], "a.txt", { type: "text/plain" })], { language: "da" });
    expect(sent[0]!.url).toBe(expected);
  });

  it.each([
    ["no token", { tenant_id: "tenant-1" }],
    ["no tenant", { token: "tok-1" }],
  ])("with %s it fails at once with 'Ikke logget ind'", async (_case, stored) => {
    await setUpTestClient(stored);
    const sent = installFakeUpload({ status: 200, body: "{}" });
    await expect(uploadKnowledgeSmartAsync([new File(["x"], "a.txt")], { language: "da" })).rejects.toThrow("Ikke logget ind");
    expect(sent).toHaveLength(0);
  });

  it.each([
    ["a text detail as it is", 413, "Payload Too Large", JSON.stringify({ detail: "Filen er større end 25 MB" }), "Filen er større end 25 MB"],
    ["any other detail as its JSON", 422, "Unprocessable", JSON.stringify({ detail: [{ msg: "bad" }] }), '[{"msg":"bad"}]'],
    ["no detail: the status text", 502, "Bad Gateway", "<html>oops</html>", "Upload fejlede: Bad Gateway"],
  ])("a refused upload raises %s", async (_case, status, statusText, body, message) => {
    await setUpTestClient(session);
    installFakeUpload({ status, statusText, body });
    await expect(uploadKnowledgeSmartAsync([new File(["x"], "a.txt")], { language: "da" })).rejects.toThrow(message);
  });
});

describe("the search tester's request", () => {
  it("asks nothing for a query of only spaces, and sends the trimmed query with scope all", async () => {
    await setUpTestClient(session);
    const { requests } = installFakeNetwork(() => jsonResponse([{ id: "c1", type: "pdf", title: "Priser", snippet: "Levering 49 kr", metadata: { chunk_index: 2 } }]));
    expect(await searchKnowledgeDocuments("   ")).toEqual([]);
    expect(requests).toHaveLength(0);
    const found = await searchKnowledgeDocuments("  levering  ");
    expect(JSON.parse(requests[0]!.body as string)).toEqual({ query: "levering", scope: "all" });
    expect(found[0]).toMatchObject({ title: "Priser", chunkIndex: 2, faqTemplateId: null });
  });

  it("a non-list answer finds nothing", async () => {
    await setUpTestClient(session);
    installFakeNetwork(() => jsonResponse({ results: "oops" }));
    expect(await searchKnowledgeDocuments("levering")).toEqual([]);
  });
});
