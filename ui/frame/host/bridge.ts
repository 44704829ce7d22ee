/**
 * The page's only door to the desktop host. The host injects `window.__NORVA_HOST__`;
 * in a plain browser it is absent and every call rejects at once, so callers fall back.
 * (`NorvaHostBridge` and the window globals are declared in core/host-globals.d.ts.)
 */
export class HostUnavailableError extends Error {
  constructor() {
    super("Norva host is not available");
    this.name = "HostUnavailableError";
  }
}

function currentHost(): NorvaHostBridge | undefined {
  return typeof window === "undefined" ? undefined : window.__NORVA_HOST__;
}

export function isInsideHost(): boolean {
  return currentHost() !== undefined;
}

export function invoke(command: string, args?: object): Promise<unknown> {
  const host = currentHost();
  if (!host) return Promise.reject(new HostUnavailableError());
  // A host that throws synchronously still answers with a rejection.
  return new Promise((resolve) => resolve(host.invoke(command, args)));
}

export function listen(event: string, handler: (payload: unknown) => void): Promise<() => void> {
  const host = currentHost();
  if (!host) return Promise.reject(new HostUnavailableError());
  return new Promise((resolve) => resolve(host.listen(event, handler)));
}
