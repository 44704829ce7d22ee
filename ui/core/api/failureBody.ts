/**
 * The raw message of a failure answer: the JSON detail/message when the body carries JSON
 * (possibly after some leading text), else the body text, else a status line.
 */
export function rawMessageFromBody(bodyText: string, status: number, statusText: string): string {
  const text = bodyText.trim();
  const open = text.indexOf("{");
  const close = text.lastIndexOf("}");
  if (open !== -1 && close > open) {
    const fromJson = messageFromJson(text.slice(open, close + 1));
    if (fromJson !== null) return fromJson;
  }
  if (text !== "") return text;
  return `API error: ${status} ${statusText || "Unknown error"}`;
}

function messageFromJson(jsonText: string): string | null {
  let value: unknown;
  try {
    value = JSON.parse(jsonText);
  } catch {
    return null;
  }
  if (typeof value === "string") return value;
  if (value === null || typeof value !== "object") return JSON.stringify(value);
  const record = value as Record<string, unknown>;
  const detail = record.detail;
  if (detail !== null && typeof detail === "object") {
    const inner = detail as Record<string, unknown>;
    return textOf(inner.error) ?? textOf(inner.message) ?? JSON.stringify(detail);
  }
  return textOf(detail) ?? textOf(record.message) ?? JSON.stringify(value);
}

function textOf(value: unknown): string | null {
  if (typeof value === "string") return value === "" ? null : value;
  if (typeof value === "number" || typeof value === "boolean") return String(value);
  return null;
}

/** The message of a sign-in-family failure: detail, else message, else the body, else a status line. */
export function signInFailureMessage(bodyText: string, statusText: string): string {
  try {
    const value: unknown = JSON.parse(bodyText);
    if (value !== null && typeof value === "object") {
      const record = value as Record<string, unknown>;
      const found = textOf(record.detail) ?? textOf(record.message);
      if (found !== null) return found;
    }
  } catch {
    // Not JSON: the body text itself is the message.
  }
  if (bodyText.trim() !== "") return bodyText;
  return `API error: ${statusText}`;
}
