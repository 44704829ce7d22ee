import { vi } from "vitest";

/** One request as the fake network saw it. */
export interface SeenRequest {
  url: string;
  method: string;
  headers: Record<string, string>;
  body: string | FormData | undefined;
  cache: RequestCache | undefined;
  signal: AbortSignal | undefined;
}

export type FakeHandler = (request: SeenRequest) => Response | Promise<Response>;

/** Replaces the global fetch with a handler and records every request it receives. */
export function installFakeNetwork(handler: FakeHandler) {
  const requests: SeenRequest[] = [];
  const fetchMock = vi.fn(async (input: RequestInfo | URL, init: RequestInit = {}) => {
    const request: SeenRequest = {
      url: String(input),
      method: init.method ?? "GET",
      headers: { ...(init.headers as Record<string, string> | undefined) },
      body: init.body as string | FormData | undefined,
      cache: init.cache,
      signal: init.signal ?? undefined,
    };
    requests.push(request);
    return handler(request);
  });
  vi.stubGlobal("fetch", fetchMock);
  return { requests, fetchMock };
}

export function jsonResponse(body: unknown, status = 200, statusText = ""): Response {
  return new Response(JSON.stringify(body), { status, statusText, headers: { "Content-Type": "application/json" } });
}

export function textResponse(body: string, status: number, statusText = ""): Response {
  return new Response(body, { status, statusText, headers: { "Content-Type": "text/plain" } });
}

/** The failure fetch raises when no answer arrives (connection refused, blocked request). */
export function networkFailure(message = "Failed to fetch"): never {
  throw new TypeError(message);
}

/** A request that never answers until its signal aborts. */
export function hangUntilAborted(request: SeenRequest): Promise<Response> {
  return new Promise((_, reject) => {
    request.signal?.addEventListener("abort", () => reject(new DOMException("The operation was aborted.", "AbortError")));
  });
}

/** A response whose body arrives in the given chunks (UTF-8 bytes). */
export function streamedResponse(chunks: (string | Uint8Array)[]): Response {
  const encoder = new TextEncoder();
  const body = new ReadableStream<Uint8Array>({
    start(controller) {
      for (const chunk of chunks) controller.enqueue(typeof chunk === "string" ? encoder.encode(chunk) : chunk);
      controller.close();
    },
  });
  return new Response(body, { status: 200, headers: { "Content-Type": "text/event-stream" } });
}
