// Deep links arrive from outside the program (the system browser, a second start), so nothing
// is acted on before it passes this check.

export type DeepLinkCheck = { valid: true; path: string } | { valid: false; reason: string };

export interface DeepLinkCallbacks {
  onOAuthCallback: (provider: string, parameters: URLSearchParams) => void;
  onUnknown?: (path: string) => void;
}

const BLOCKED_SCHEMES = ["javascript:", "data:", "vbscript:", "file:"];
const OAUTH_CALLBACK = "oauth-callback";

// "norva://host/path" is parsed as "http://host/path" so that the host part is read like a web
// address's host (the custom scheme alone would leave it opaque).
function parseAsAddress(payload: string): URL {
  return new URL(payload.replace(/^norva:\/\//i, "http://"));
}

function invalid(reason: string): DeepLinkCheck {
  return { valid: false, reason };
}

export function checkDeepLink(payload: unknown): DeepLinkCheck {
  if (typeof payload !== "string" || payload.trim() === "") return invalid("Empty payload");
  const trimmed = payload.trim();
  const lowered = trimmed.toLowerCase();
  const blocked = BLOCKED_SCHEMES.find((scheme) => lowered.startsWith(scheme));
  if (blocked) return invalid(`Blocked scheme: ${blocked}`);

  let address: URL;
  try {
    address = parseAsAddress(trimmed);
  } catch {
    return invalid("Invalid URL");
  }
  if (!lowered.startsWith("norva:")) return invalid("Only norva:// scheme allowed");

  let path = address.hostname + address.pathname;
  if (path.endsWith("/")) path = path.slice(0, -1);
  if (path === "") path = "/";
  const loweredPath = path.toLowerCase();
  if (loweredPath === OAUTH_CALLBACK || loweredPath.startsWith(`${OAUTH_CALLBACK}/`)) {
    return { valid: true, path };
  }
  return invalid(`Path not in whitelist: ${path}`);
}

/** Checks a deep-link payload and hands a valid one to the matching callback. */
export function dispatchDeepLink(payload: unknown, callbacks: DeepLinkCallbacks): void {
  const check = checkDeepLink(payload);
  if (!check.valid) {
    console.warn("[DeepLink] Rejected:", check.reason);
    return;
  }
  const prefix = `${OAUTH_CALLBACK}/`;
  if (!check.path.toLowerCase().startsWith(prefix)) {
    callbacks.onUnknown?.(check.path);
    return;
  }
  const provider = check.path.slice(prefix.length).split("?")[0];
  let address: URL;
  try {
    address = parseAsAddress((payload as string).trim());
  } catch (error) {
    console.error("[DeepLink] Failed to parse OAuth URL:", error);
    return;
  }
  callbacks.onOAuthCallback(provider, address.searchParams);
}
