import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { initializeApiClient } from "@/core/api/config";
import { fetchWithAuth } from "@/core/api/fetchWithAuth";
import { installFakeNetwork, jsonResponse, textResponse } from "@/core/testing/fakeNetwork";
import { login, requestPasswordReset, signup, storeSession } from "./auth";
import { localStore } from "./localStore";
import { currentPath, replacePage } from "./pageNavigation";
import { checkStoredSession, handleForcedSignOut, signOut } from "./session";

vi.mock("./pageNavigation", () => ({ replacePage: vi.fn(), currentPath: vi.fn(() => "/inbox") }));

const baseUrl = "http://127.0.0.1:9999/api";

beforeEach(() => {
  window.localStorage.clear();
  vi.mocked(replacePage).mockClear();
  initializeApiClient({ baseUrl, storage: localStore.plain, secureStorage: localStore.secure });
});

afterEach(() => {
  vi.useRealTimers();
  vi.restoreAllMocks();
  vi.unstubAllGlobals();
});

describe("sign-in family", () => {
  it("login posts only the credentials with only a JSON content type and keeps the refresh token at once", async () => {
    window.localStorage.setItem("token", "stale");
    const network = installFakeNetwork(() => jsonResponse({ token: "t", refresh_token: "r", tenant_id: "ten", user_id: "u" }));

    const response = await login("a@b.dk", "secret-pw");

    expect(response).toMatchObject({ token: "t", tenant_id: "ten", user_id: "u" });
    expect(network.requests[0]).toMatchObject({ url: `${baseUrl}/auth/login`, method: "POST" });
    expect(network.requests[0].headers).toEqual({ "Content-Type": "application/json" });
    expect(JSON.parse(network.requests[0].body as string)).toEqual({ email: "a@b.dk", password: "secret-pw" });
    expect(await localStore.getItem("refresh_token")).toBe("r");
    expect(await localStore.getItem("token")).toBe("stale");
  });

  it("signup sends the company as tenant, the accepted terms and version 1.0", async () => {
    const network = installFakeNetwork(() => jsonResponse({ token: "t", tenant_id: "ten", user_id: "u" }));
    await signup({ email: "a@b.dk", password: "pw123456", name: "Anna" });
    expect(JSON.parse(network.requests[0].body as string)).toEqual({
      email: "a@b.dk",
      password: "pw123456",
      name: "Anna",
      tenant_name: "",
      accept_terms: true,
      terms_version: "1.0",
    });
    expect(network.requests[0].url).toBe(`${baseUrl}/auth/signup`);
  });

  it.each([
    ["the detail field", () => jsonResponse({ detail: "Invalid email or password" }, 401, "Unauthorized"), "Invalid email or password"],
    ["the message field", () => jsonResponse({ message: "Email already registered" }, 409), "Email already registered"],
    ["the body text, unmapped", () => textResponse("Internal Server Error", 500, "Internal Server Error"), "Internal Server Error"],
    ["the status text of an empty body", () => new Response("", { status: 502, statusText: "Bad Gateway" }), "API error: Bad Gateway"],
  ])("a rejected sign-in raises %s and stores nothing", async (_, answer, message) => {
    installFakeNetwork(answer);
    await expect(login("a@b.dk", "x")).rejects.toThrow(message);
    expect(await localStore.getAllKeys()).toEqual([]);
  });

  it("requestPasswordReset trims the address and accepts 202 without a body", async () => {
    const network = installFakeNetwork(() => new Response(null, { status: 202 }));
    await expect(requestPasswordReset("  a@b.dk ")).resolves.toBeUndefined();
    expect(network.requests[0].url).toBe(`${baseUrl}/auth/forgot-password`);
    expect(JSON.parse(network.requests[0].body as string)).toEqual({ email: "a@b.dk" });
  });
});

describe("session lifecycle", () => {
  it("a session stored without refresh token signs in, and the next 401 ends it without a refresh request", async () => {
    await storeSession({ token: "t", tenant_id: "ten", user_id: "u" });
    await expect(checkStoredSession()).resolves.toBe(true);

    const network = installFakeNetwork(() => textResponse("", 401));
    await expect(fetchWithAuth("/dashboard")).rejects.toThrow("Invalid token");

    expect(network.requests.map((r) => r.url)).toEqual([`${baseUrl}/dashboard`]);
    await expect(checkStoredSession()).resolves.toBe(false);
  });

  it("a forced sign-out keeps the refresh token and the next sign-in overwrites it", async () => {
    await storeSession({ token: "t", refresh_token: "r1", tenant_id: "ten", user_id: "u" });
    installFakeNetwork((request) => (request.url.endsWith("/auth/refresh") ? textResponse("", 500) : textResponse("", 401)));
    await expect(fetchWithAuth("/x")).rejects.toThrow("Invalid token");
    expect(await localStore.multiGet(["token", "tenant_id", "user_id", "refresh_token"])).toEqual([
      ["token", null],
      ["tenant_id", null],
      ["user_id", null],
      ["refresh_token", "r1"],
    ]);

    installFakeNetwork(() => jsonResponse({ token: "t2", refresh_token: "r2", tenant_id: "ten", user_id: "u" }));
    await storeSession(await login("a@b.dk", "pw"));
    expect(await localStore.getItem("refresh_token")).toBe("r2");
  });

  it("the start-up check counts a store slower than 2 seconds as signed out and keeps the session", async () => {
    vi.useFakeTimers();
    await localStore.setItem("token", "t");
    vi.spyOn(localStore, "getItem").mockImplementation(
      (key) => new Promise((resolve) => setTimeout(() => resolve(key === "token" ? "t" : null), 2500)),
    );

    const check = checkStoredSession();
    await vi.advanceTimersByTimeAsync(2000);
    await expect(check).resolves.toBe(false);
    expect(window.localStorage.getItem("token")).toBe("t");
  });

  it("sign-out clears session, language, theme and feature keys, sends nothing, and reloads at /login", async () => {
    const network = installFakeNetwork(() => jsonResponse({}));
    await storeSession({ token: "t", refresh_token: "r", tenant_id: "ten", user_id: "u" });
    await localStore.multiSet([
      ["norva_language", "en"],
      ["norva_theme", "dark"],
      ["dealsViewMode", "list"],
    ]);

    await signOut();

    expect(await localStore.getAllKeys()).toEqual([]);
    expect(network.requests).toHaveLength(0);
    expect(replacePage).toHaveBeenCalledWith("/login");
  });

  it.each([
    ["/inbox/5", true],
    ["/login", false],
  ])("a forced sign-out at %s reloads at /login: %s", (path, reloads) => {
    vi.mocked(currentPath).mockReturnValue(path);
    handleForcedSignOut();
    expect(vi.mocked(replacePage).mock.calls.length > 0).toBe(reloads);
  });
});
