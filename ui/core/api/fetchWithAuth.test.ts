import { afterEach, describe, expect, it, vi } from "vitest";
import { setUpTestClient, testBaseUrl } from "@/core/testing/apiClient";
import { installFakeNetwork, jsonResponse, networkFailure, textResponse } from "@/core/testing/fakeNetwork";
import { ApiError } from "./apiError";
import { fetchWithAuth } from "./fetchWithAuth";

const signedIn = { token: "access-1", refresh_token: "refresh-1", tenant_id: "tenant-1", user_id: "user-1" };

afterEach(() => {
  vi.unstubAllGlobals();
});

async function failureOf(promise: Promise<unknown>): Promise<ApiError> {
  try {
    await promise;
  } catch (error) {
    expect(error).toBeInstanceOf(ApiError);
    return error as ApiError;
  }
  throw new Error("expected the request to fail");
}

describe("fetchWithAuth request", () => {
  it("sends the session headers, the JSON type and no caching", async () => {
    await setUpTestClient(signedIn, { getLanguage: () => "sv" });
    const network = installFakeNetwork(() => jsonResponse({ ok: true }));

    await expect(fetchWithAuth("/emails?page=1")).resolves.toEqual({ ok: true });

    const [request] = network.requests;
    expect(request.url).toBe(`${testBaseUrl}/emails?page=1`);
    expect(request.method).toBe("GET");
    expect(request.cache).toBe("no-store");
    expect(request.headers).toEqual({
      "Content-Type": "application/json",
      Authorization: "Bearer access-1",
      "X-Tenant-ID": "tenant-1",
      "X-User-ID": "user-1",
      "X-Language": "sv",
    });
  });

  it("replaces a caller's Authorization, keeps a caller's content type and leaves a form's type to the HTTP layer", async () => {
    await setUpTestClient(signedIn);
    const network = installFakeNetwork(() => new Response(null, { status: 204 }));

    await fetchWithAuth("/a", { headers: { authorization: "Bearer forged", "content-type": "text/csv" } });
    await fetchWithAuth("/b", { method: "POST", body: new FormData() });

    expect(network.requests[0].headers).toMatchObject({ Authorization: "Bearer access-1", "content-type": "text/csv" });
    expect(network.requests[0].headers).not.toHaveProperty("authorization");
    expect(network.requests[0].headers).not.toHaveProperty("Content-Type");
    expect(Object.keys(network.requests[1].headers).map((name) => name.toLowerCase())).not.toContain("content-type");
  });

  it("sends without Authorization when signed out and reads the language from the plain slot by default", async () => {
    const { storage } = await setUpTestClient({});
    await storage.setItem("norva_language", "de");
    const network = installFakeNetwork(() => jsonResponse([]));

    await fetchWithAuth("/public");

    expect(network.requests[0].headers).toEqual({ "Content-Type": "application/json", "X-Language": "de" });
  });

  it("uses an absolute http(s) path as it is", async () => {
    await setUpTestClient(signedIn);
    const network = installFakeNetwork(() => jsonResponse({}));
    await fetchWithAuth("https://files.example.test/x");
    expect(network.requests[0].url).toBe("https://files.example.test/x");
  });

  it.each([
    ["a 204", () => new Response(null, { status: 204 })],
    ["a zero content length", () => new Response("", { status: 200, headers: { "Content-Type": "application/json", "Content-Length": "0" } })],
    ["no JSON content type", () => new Response('{"a":1}', { status: 200, headers: { "Content-Type": "text/html" } })],
    ["a blank body", () => new Response("  \n", { status: 200, headers: { "Content-Type": "application/json" } })],
    ["a body that is not JSON", () => new Response("{oops", { status: 200, headers: { "Content-Type": "application/json" } })],
  ])("gives no value for %s", async (_, answer) => {
    await setUpTestClient(signedIn);
    installFakeNetwork(answer);
    await expect(fetchWithAuth("/x")).resolves.toBeUndefined();
  });

  it("returns the raw response when asked", async () => {
    await setUpTestClient(signedIn);
    installFakeNetwork(() => new Response("bytes", { status: 200, headers: { "Content-Type": "application/pdf" } }));
    const response = await fetchWithAuth("/file", { rawResponse: true });
    expect(await response.text()).toBe("bytes");
  });

  it("turns a 404 into no value only for operations that tolerate it", async () => {
    await setUpTestClient(signedIn, { getLanguage: () => "en" });
    installFakeNetwork(() => textResponse("Not Found", 404, "Not Found"));

    await expect(fetchWithAuth("/organization", { notFoundAsEmpty: true })).resolves.toBeUndefined();
    const error = await failureOf(fetchWithAuth("/organization"));
    expect(error.message).toBe("This feature is not available yet. Please try again in a moment or update the app.");
    expect(error.status).toBe(404);
  });
});

describe("fetchWithAuth failures", () => {
  it.each([
    ["a detail text is mapped", jsonResponse({ detail: "Gmail not connected" }, 400), "Gmail is not connected. Go to Integrations to connect your Gmail account first."],
    ["a short unmatched detail is shown as it is", jsonResponse({ detail: "Customer name is required" }, 422), "Customer name is required"],
    ["a message field serves when there is no detail", jsonResponse({ message: "Quota reached" }, 429), "Quota reached"],
    [
      "leading text before a JSON object whose detail is an object",
      textResponse('upstream said: {"detail": {"error": "gmail not connected", "code": 7}}', 400),
      "Gmail is not connected. Go to Integrations to connect your Gmail account first.",
    ],
    ["an empty body falls back to the status line", new Response("", { status: 503, statusText: "Service Unavailable" }), "The service is temporarily unavailable. Please try again in a moment."],
    ["a bad gateway text", textResponse("502 Bad Gateway", 502), "Could not connect to the service. Please try again in a moment."],
  ])("%s", async (_, answer, expected) => {
    await setUpTestClient(signedIn, { getLanguage: () => "en" });
    installFakeNetwork(() => answer);
    expect((await failureOf(fetchWithAuth("/x"))).message).toBe(expected);
  });

  it("maps a request that gets no answer to the network message in the stored language", async () => {
    await setUpTestClient(signedIn, { getLanguage: () => "de" });
    installFakeNetwork(() => networkFailure());
    expect((await failureOf(fetchWithAuth("/x"))).message).toBe(
      "Es gibt ein Problem mit der Netzwerkverbindung. Überprüfen Sie Ihre Internetverbindung und versuchen Sie es erneut.",
    );
  });

  it("maps a failure in Danish when no language is stored", async () => {
    await setUpTestClient(signedIn);
    installFakeNetwork(() => textResponse("Internal Server Error", 500));
    expect((await failureOf(fetchWithAuth("/x"))).message).toBe("Der opstod en serverfejl. Prøv igen om et øjeblik.");
  });

  it.each([
    ["a short host error text is shown as it is", "secure storage failed: keychain locked", "secure storage failed: keychain locked"],
    [
      "a long one becomes the generic message",
      new Error(`org.freedesktop.DBus.Error.ServiceUnknown: ${"The name org.freedesktop.secrets was not provided ".repeat(3)}`),
      "An error occurred while communicating with the server. Please try again.",
    ],
  ])("maps a refused secure-store read like any failure: %s, and sends nothing", async (_, refusal, expected) => {
    const { secure } = await setUpTestClient(signedIn, { getLanguage: () => "en" });
    vi.spyOn(secure, "multiGet").mockRejectedValue(refusal);
    const network = installFakeNetwork(() => jsonResponse({}));
    expect((await failureOf(fetchWithAuth("/x"))).message).toBe(expected);
    expect(network.requests).toHaveLength(0);
  });

  it("fails before initializeApiClient", async () => {
    vi.resetModules();
    const fresh = await import("./fetchWithAuth");
    await expect(fresh.fetchWithAuth("/x")).rejects.toThrow("API client not initialized. Call initializeApiClient() first.");
  });
});

describe("fetchWithAuth after a 401", () => {
  it("refreshes once for two concurrent 401s and retries both with the new token", async () => {
    const { secure } = await setUpTestClient(signedIn);
    let releaseRefresh: () => void = () => undefined;
    const refreshGate = new Promise<void>((resolve) => (releaseRefresh = resolve));
    const network = installFakeNetwork(async (request) => {
      if (request.url.endsWith("/auth/refresh")) {
        await refreshGate;
        return jsonResponse({ token: "access-2", tenant_id: "tenant-1", user_id: "user-1", refresh_token: "ignored" });
      }
      if (request.headers.Authorization === "Bearer access-2") return jsonResponse({ path: request.url });
      return textResponse("expired", 401);
    });

    const both = Promise.all([fetchWithAuth("/one"), fetchWithAuth("/two")]);
    await vi.waitFor(() => expect(network.requests.filter((r) => r.url.endsWith("/auth/refresh"))).toHaveLength(1));
    releaseRefresh();

    expect(await both).toEqual([{ path: `${testBaseUrl}/one` }, { path: `${testBaseUrl}/two` }]);
    expect(network.requests.filter((r) => r.url.endsWith("/auth/refresh"))).toHaveLength(1);
    const refresh = network.requests.find((r) => r.url.endsWith("/auth/refresh"))!;
    expect(refresh.headers).toEqual({ "Content-Type": "application/json" });
    expect(JSON.parse(refresh.body as string)).toEqual({ refresh_token: "refresh-1" });
    expect(await secure.getItem("token")).toBe("access-2");
    expect(await secure.getItem("refresh_token")).toBe("refresh-1");
  });

  it("keeps the other headers on the retry and gives no value for a 204", async () => {
    await setUpTestClient(signedIn, { getLanguage: () => "no" });
    const network = installFakeNetwork((request) => {
      if (request.url.endsWith("/auth/refresh")) return jsonResponse({ token: "access-2" });
      if (request.headers.Authorization === "Bearer access-2") return new Response(null, { status: 204 });
      return textResponse("", 401);
    });

    await expect(fetchWithAuth("/tasks/7", { method: "DELETE", headers: { "X-Trace": "t" } })).resolves.toBeUndefined();

    const retry = network.requests.at(-1)!;
    expect(retry.method).toBe("DELETE");
    expect(retry.headers).toMatchObject({ "X-Trace": "t", "X-Tenant-ID": "tenant-1", "X-Language": "no" });
  });

  it("maps a retry failure once", async () => {
    await setUpTestClient(signedIn, { getLanguage: () => "en" });
    installFakeNetwork((request) => {
      if (request.url.endsWith("/auth/refresh")) return jsonResponse({ token: "access-2" });
      if (request.headers.Authorization === "Bearer access-2") return jsonResponse({ detail: "Outlook not connected" }, 400);
      return textResponse("", 401);
    });
    expect((await failureOf(fetchWithAuth("/x"))).message).toBe(
      "Outlook is not connected. Go to Integrations to connect your Outlook account first.",
    );
  });

  it.each([
    ["the refresh gives nothing", () => textResponse("revoked", 401)],
    ["the retry meets a second 401", () => jsonResponse({ token: "access-2" })],
  ])("ends the session when %s, keeping the refresh token only if the refresh did not reject it", async (_, refreshAnswer) => {
    const onUnauthorized = vi.fn();
    const { secure } = await setUpTestClient(signedIn, { onUnauthorized });
    installFakeNetwork((request) => (request.url.endsWith("/auth/refresh") ? refreshAnswer() : textResponse("", 401)));

    const error = await failureOf(fetchWithAuth("/x"));

    expect(error.message).toBe("Invalid token");
    expect(onUnauthorized).toHaveBeenCalledTimes(1);
    expect(await secure.multiGet(["token", "tenant_id", "user_id"])).toEqual([
      ["token", null],
      ["tenant_id", null],
      ["user_id", null],
    ]);
    const refreshRejected = refreshAnswer().status === 401;
    expect(await secure.getItem("refresh_token")).toBe(refreshRejected ? null : "refresh-1");
  });

  it("keeps the session and asks for a retry when another request renewed it meanwhile", async () => {
    const onUnauthorized = vi.fn();
    const { secure } = await setUpTestClient(signedIn, { onUnauthorized });
    installFakeNetwork(async (request) => {
      if (request.url.endsWith("/auth/refresh")) {
        // Another tab of work signed in again while this refresh failed.
        await secure.setItem("token", "access-from-elsewhere");
        return textResponse("", 500);
      }
      return textResponse("", 401);
    });

    const error = await failureOf(fetchWithAuth("/x"));

    expect(error.message).toBe("Session restored - please retry request");
    expect(onUnauthorized).not.toHaveBeenCalled();
    expect(await secure.getItem("token")).toBe("access-from-elsewhere");
    expect(await secure.getItem("tenant_id")).toBe("tenant-1");
  });

  it("still ends the session when onUnauthorized throws", async () => {
    const { secure } = await setUpTestClient(signedIn, {
      onUnauthorized: () => {
        throw new Error("navigation blocked");
      },
    });
    installFakeNetwork(() => textResponse("", 401));
    expect((await failureOf(fetchWithAuth("/x"))).message).toBe("Invalid token");
    expect(await secure.getItem("token")).toBeNull();
  });
});
