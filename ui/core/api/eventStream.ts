import { fetchWithAuth } from "./fetchWithAuth";

/**
 * Reads a server-sent event stream of "data: " lines carrying JSON with `token` or `error`,
 * ended by "[DONE]". An `error` event is raised as it is, unmapped.
 */
export async function readEventStream(response: Response, onToken: (token: string) => void): Promise<void> {
  if (!response.body) throw new Error("No response body for SSE stream");
  const reader = response.body.getReader();
  const decoder = new TextDecoder("utf-8");
  let buffer = "";
  try {
    for (;;) {
      const { done, value } = await reader.read();
      if (done) return;
      buffer += decoder.decode(value, { stream: true });
      const lines = buffer.split("\n");
      buffer = lines.pop() ?? "";
      for (const line of lines) {
        if (handleLine(line, onToken) === "done") return;
      }
    }
  } finally {
    await reader.cancel().catch(() => undefined);
    reader.releaseLock();
  }
}

function handleLine(line: string, onToken: (token: string) => void): "done" | "more" {
  if (!line.startsWith("data: ")) return "more";
  const data = line.slice("data: ".length).trim();
  if (data === "[DONE]") return "done";
  let event: { token?: unknown; error?: unknown };
  try {
    event = JSON.parse(data) as typeof event;
  } catch {
    return "more";
  }
  if (event === null || typeof event !== "object") return "more";
  if (typeof event.token === "string" && event.token !== "") onToken(event.token);
  if (typeof event.error === "string" && event.error !== "") throw new Error(event.error);
  return "more";
}

/** POSTs a JSON body and hands every streamed token to `onToken`; completes when the stream ends. */
export async function streamWithAuth(
  path: string,
  body: unknown,
  onToken: (token: string) => void,
  signal?: AbortSignal,
): Promise<void> {
  const response = await fetchWithAuth(path, {
    method: "POST",
    body: JSON.stringify(body),
    headers: { "Content-Type": "application/json" },
    signal,
    rawResponse: true,
  });
  await readEventStream(response, onToken);
}
