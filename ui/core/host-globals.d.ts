// Globals the desktop host injects into the page before any script runs.
// In a plain browser (development, tests) both are absent unless a test sets them.

interface NorvaRuntimeConfig {
  /** API base: an origin followed by "/api". */
  apiBase: string;
  /** What the first frame needs, so the page opens no storage before it has painted. */
  theme?: string;
  language?: string;
  /** The splash has shown in this run of the program (a reload skips it). */
  splashShown?: boolean;
}

interface NorvaHostBridge {
  /** Calls a host command or a built-in "plugin:<family>|<operation>"; rejects with the host's error text. */
  invoke(command: string, args?: object): Promise<unknown>;
  /** Subscribes to a host event; resolves to the unsubscribe operation. */
  listen(event: string, handler: (payload: unknown) => void): Promise<() => void>;
}

interface Window {
  __NORVA_CONFIG__?: NorvaRuntimeConfig;
  __NORVA_HOST__?: NorvaHostBridge;
}
