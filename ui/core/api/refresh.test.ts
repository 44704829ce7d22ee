import { afterEach, describe, expect, it, vi } from "vitest";
import { setUpTestClient } from "@/core/testing/apiClient";
import { hangUntilAborted, installFakeNetwork, jsonResponse, networkFailure, textResponse } from "@/core/testing/fakeNetwork";
import { productionApiBase } from "./apiBase";
import { refreshAccessToken } from "./refresh";

const session = { token: "old", refresh_token: "refresh-1", tenant_id: "tenant-1", user_id: "user-1" };
const productionRefresh = "https://api.norva.ai/api/auth/refresh";

afterEach(() => {
  vi.useRealTimers();
  vi.unstubAllGlobals();
});

describe("refreshAccessToken", () => {
  it("stores the new token, tenant and user but not a new refresh token", async () => {
    const { secure } = await setUpTestClient(session);
    installFakeNetwork(() => jsonResponse({ token: "new", tenant_id: "tenant-2", user_id: "user-2", refresh_token: "refresh-2" }));

    await expect(refreshAccessToken()).resolves.toBe("new");
    expect(await secure.multiGet(["token", "tenant_id", "user_id", "refresh_token"])).toEqual([
      ["token", "new"],
      ["tenant_id", "tenant-2"],
      ["user_id", "user-2"],
      ["refresh_token", "refresh-1"],
    ]);
  });

  it("asks nothing without a stored refresh token", async () => {
    await setUpTestClient({ token: "old" });
    const network = installFakeNetwork(() => jsonResponse({ token: "new" }));
    await expect(refreshAccessToken()).resolves.toBeNull();
    expect(network.requests).toHaveLength(0);
  });

  it.each([
    ["a 401 removes the refresh token", () => textResponse("revoked", 401), null],
    ["a 500 keeps it", () => textResponse("boom", 500), "refresh-1"],
    ["an answer without token keeps it", () => jsonResponse({ detail: "odd" }), "refresh-1"],
  ])("%s", async (_, answer, remaining) => {
    const { secure } = await setUpTestClient(session);
    installFakeNetwork(answer);
    await expect(refreshAccessToken()).resolves.toBeNull();
    expect(await secure.getItem("refresh_token")).toBe(remaining);
    expect(await secure.getItem("token")).toBe("old");
  });

  it("keeps the refresh token when the refresh times out after 10 seconds", async () => {
    vi.useFakeTimers();
    const { secure } = await setUpTestClient(session, { baseUrl: productionApiBase });
    installFakeNetwork(hangUntilAborted);

    const outcome = refreshAccessToken();
    await vi.advanceTimersByTimeAsync(9_999);
    let settled = false;
    void outcome.then(() => (settled = true));
    await Promise.resolve();
    expect(settled).toBe(false);
    await vi.advanceTimersByTimeAsync(1);

    await expect(outcome).resolves.toBeNull();
    expect(await secure.getItem("refresh_token")).toBe("refresh-1");
  });

  it("with the production base, a lost network counts as a cross-origin rejection and drops the refresh token", async () => {
    const { secure } = await setUpTestClient(session, { baseUrl: productionApiBase });
    const network = installFakeNetwork(() => networkFailure());
    await expect(refreshAccessToken()).resolves.toBeNull();
    expect(network.requests.map((r) => r.url)).toEqual([productionRefresh]);
    expect(await secure.getItem("refresh_token")).toBeNull();
  });

  it("a relative base refreshes at the production origin and treats a network failure as cross-origin", async () => {
    const { secure } = await setUpTestClient(session, { baseUrl: "/api" });
    const network = installFakeNetwork(() => networkFailure());
    await expect(refreshAccessToken()).resolves.toBeNull();
    expect(network.requests.map((r) => r.url)).toEqual([productionRefresh]);
    expect(await secure.getItem("refresh_token")).toBeNull();
  });

  it("a localhost base without network tries production once and keeps the refresh token when that fails too", async () => {
    const { secure } = await setUpTestClient(session, { baseUrl: "http://localhost:8787/api" });
    const network = installFakeNetwork(() => networkFailure());
    await expect(refreshAccessToken()).resolves.toBeNull();
    expect(network.requests.map((r) => r.url)).toEqual(["http://localhost:8787/api/auth/refresh", productionRefresh]);
    expect(await secure.getItem("refresh_token")).toBe("refresh-1");
  });

  it("a localhost base takes the token from the production fallback", async () => {
    const { secure } = await setUpTestClient(session, { baseUrl: "http://localhost:8787/api" });
    installFakeNetwork((request) => (request.url === productionRefresh ? jsonResponse({ token: "from-production" }) : networkFailure()));
    await expect(refreshAccessToken()).resolves.toBe("from-production");
    expect(await secure.getItem("token")).toBe("from-production");
  });

  it("a failure text naming CORS drops the refresh token on any base", async () => {
    const { secure } = await setUpTestClient(session, { baseUrl: "http://127.0.0.1:8787/api" });
    installFakeNetwork(() => networkFailure("Origin is not allowed by Access-Control-Allow-Origin (CORS)"));
    await expect(refreshAccessToken()).resolves.toBeNull();
    expect(await secure.getItem("refresh_token")).toBeNull();
  });

  it("a network failure on another origin keeps the refresh token", async () => {
    const { secure } = await setUpTestClient(session, { baseUrl: "http://127.0.0.1:8787/api" });
    const network = installFakeNetwork(() => networkFailure());
    await expect(refreshAccessToken()).resolves.toBeNull();
    expect(network.requests).toHaveLength(1);
    expect(await secure.getItem("refresh_token")).toBe("refresh-1");
  });

  it("starts a new refresh once the previous one has ended", async () => {
    await setUpTestClient(session);
    const network = installFakeNetwork(() => jsonResponse({ token: `t${network.requests.length}` }));
    await expect(refreshAccessToken()).resolves.toBe("t1");
    await expect(refreshAccessToken()).resolves.toBe("t2");
  });
});
