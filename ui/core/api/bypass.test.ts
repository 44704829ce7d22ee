import { afterEach, describe, expect, it, vi } from "vitest";
import { setUpTestClient, testBaseUrl } from "@/core/testing/apiClient";
import { installFakeNetwork, jsonResponse, textResponse } from "@/core/testing/fakeNetwork";
import { fetchSingleSignOn, fetchWithTokenAndTenant } from "./bypass";
import { downloadFile, uploadFile } from "./files";

const session = { token: "access-1", refresh_token: "r", tenant_id: "tenant-1", user_id: "user-1" };

afterEach(() => {
  vi.unstubAllGlobals();
});

describe("file helpers over fetchWithAuth", () => {
  it("uploads one part named file with its name and leaves the content type to the HTTP layer", async () => {
    await setUpTestClient(session);
    const network = installFakeNetwork(() => jsonResponse({ id: "att-1" }));

    await expect(uploadFile("/emails/attachments/upload", new Blob(["pdf"]), "offer.pdf")).resolves.toEqual({ id: "att-1" });

    const { body, headers } = network.requests[0];
    expect(body).toBeInstanceOf(FormData);
    expect(((body as FormData).get("file") as File).name).toBe("offer.pdf");
    expect(Object.keys(headers).map((name) => name.toLowerCase())).not.toContain("content-type");
    expect(headers.Authorization).toBe("Bearer access-1");
  });

  it("downloads the bytes with their content type", async () => {
    await setUpTestClient(session);
    installFakeNetwork(() => new Response(new Uint8Array([1, 2, 3]), { headers: { "Content-Type": "application/pdf" } }));
    const file = await downloadFile("/emails/5/attachments/a/download");
    expect([...new Uint8Array(file.bytes)]).toEqual([1, 2, 3]);
    expect(file.contentType).toBe("application/pdf");
  });
});

describe("requests that bypass fetchWithAuth", () => {
  it("sign-on addresses go out without any header and never refresh on 401", async () => {
    await setUpTestClient(session);
    const network = installFakeNetwork(() => textResponse("nope", 401, "Unauthorized"));

    await expect(fetchSingleSignOn("/oauth/microsoft/authorize?flow=login&platform=desktop")).rejects.toThrow(
      /^API error: Unauthorized$/,
    );
    expect(network.requests).toHaveLength(1);
    expect(network.requests[0].headers).toEqual({});
  });

  it("mailbox connection addresses carry the session headers; Apple's native sign-in reports the body's error", async () => {
    await setUpTestClient(session, { getLanguage: () => "en" });
    const network = installFakeNetwork((request) =>
      request.url.endsWith("/oauth/apple/native") ? jsonResponse({ error: "Identity token expired" }, 400, "Bad Request") : jsonResponse({ auth_url: "https://login.example.test" }),
    );

    await expect(fetchSingleSignOn("/oauth/outlook/authorize", { withSession: true })).resolves.toEqual({ auth_url: "https://login.example.test" });
    expect(network.requests[0].headers).toEqual({
      Authorization: "Bearer access-1",
      "X-Tenant-ID": "tenant-1",
      "X-User-ID": "user-1",
      "X-Language": "en",
    });
    await expect(
      fetchSingleSignOn("/oauth/apple/native", { method: "POST", body: { identity_token: "x" }, errorFromBody: true }),
    ).rejects.toThrow(/^Identity token expired$/);
  });

  it("knowledge upload and result download send only the token and the tenant", async () => {
    await setUpTestClient(session);
    const network = installFakeNetwork(() => jsonResponse({ job_id: "j" }));
    await fetchWithTokenAndTenant("/knowledge/upload-async?mode=smart", { method: "POST", body: new FormData() });
    expect(network.requests[0]).toMatchObject({ url: `${testBaseUrl}/knowledge/upload-async?mode=smart`, method: "POST" });
    expect(network.requests[0].headers).toEqual({ Authorization: "Bearer access-1", "X-Tenant-ID": "tenant-1" });
  });
});
