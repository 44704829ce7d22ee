import { afterEach, describe, expect, it, vi } from "vitest";
import { setUpTestClient, testBaseUrl } from "@/core/testing/apiClient";
import { installFakeNetwork, jsonResponse, streamedResponse, textResponse } from "@/core/testing/fakeNetwork";
import { readEventStream, streamWithAuth } from "./eventStream";

afterEach(() => {
  vi.unstubAllGlobals();
});

async function tokensOf(chunks: (string | Uint8Array)[]): Promise<string[]> {
  const tokens: string[] = [];
  await readEventStream(streamedResponse(chunks), (token) => tokens.push(token));
  return tokens;
}

describe("readEventStream", () => {
  it("passes a token, skips a blank line and ends at [DONE] without reading further", async () => {
    expect(await tokensOf(['data: {"token": "Hej"}\n', "\n", "data: [DONE]\n", 'data: {"token": "late"}\n'])).toEqual(["Hej"]);
  });

  it.each([
    ["a line without the blank after data:", ['data:{"token": "x"}\n', 'data: {"token": "y"}\n'], ["y"]],
    ["a data line that is not JSON", ["data: not json\n", 'data: {"token": "ok"}\n'], ["ok"]],
    ["other event fields", ['event: token\nid: 4\n: comment\ndata: {"token": "a"}\n'], ["a"]],
    ["a line split over two chunks", ['data: {"tok', 'en": "whole"}\n'], ["whole"]],
    ["a last line without line break", ['data: {"token": "a"}\ndata: {"token": "dropped"}'], ["a"]],
    ["Windows line ends", ['data: {"token": "a"}\r\n\r\ndata: [DONE]\r\n'], ["a"]],
  ])("handles %s", async (_, chunks, expected) => {
    expect(await tokensOf(chunks)).toEqual(expected);
  });

  it("keeps a multi-byte character whole across chunks", async () => {
    const bytes = new TextEncoder().encode('data: {"token": "Ø"}\n');
    const splitAt = bytes.indexOf(0xc3) + 1;
    expect(await tokensOf([bytes.slice(0, splitAt), bytes.slice(splitAt)])).toEqual(["Ø"]);
  });

  it("raises an error event unmapped after passing its token", async () => {
    const tokens: string[] = [];
    await expect(
      readEventStream(streamedResponse(['data: {"token": "part", "error": "Internal Server Error"}\n']), (t) => tokens.push(t)),
    ).rejects.toThrow(/^Internal Server Error$/);
    expect(tokens).toEqual(["part"]);
  });

  it("refuses a response without a body", async () => {
    await expect(readEventStream(new Response(null), () => undefined)).rejects.toThrow("No response body for SSE stream");
  });
});

describe("streamWithAuth", () => {
  it("POSTs the JSON body with the session headers and streams the tokens", async () => {
    await setUpTestClient({ token: "access-1", tenant_id: "t" });
    const network = installFakeNetwork(() => streamedResponse(['data: {"token": "a"}\n', 'data: {"token": "b"}\n', "data: [DONE]\n"]));
    const tokens: string[] = [];

    await streamWithAuth("/emails/5/refine-section-stream", { section: 1 }, (t) => tokens.push(t));

    expect(tokens).toEqual(["a", "b"]);
    expect(network.requests[0]).toMatchObject({
      url: `${testBaseUrl}/emails/5/refine-section-stream`,
      method: "POST",
      body: '{"section":1}',
    });
    expect(network.requests[0].headers).toMatchObject({ Authorization: "Bearer access-1", "Content-Type": "application/json" });
  });

  it("cures a 401 before the stream starts and maps a failure status like any request", async () => {
    await setUpTestClient({ token: "old", refresh_token: "r" }, { getLanguage: () => "en" });
    installFakeNetwork((request) => {
      if (request.url.endsWith("/auth/refresh")) return jsonResponse({ token: "new" });
      if (request.url.endsWith("/broken")) return textResponse("Service Unavailable", 503);
      return request.headers.Authorization === "Bearer new" ? streamedResponse(['data: {"token": "after refresh"}\n']) : textResponse("", 401);
    });
    const tokens: string[] = [];

    await streamWithAuth("/stream", {}, (t) => tokens.push(t));
    expect(tokens).toEqual(["after refresh"]);
    await expect(streamWithAuth("/broken", {}, () => undefined)).rejects.toThrow(
      "The service is temporarily unavailable. Please try again in a moment.",
    );
  });
});
