import { invoke } from "./bridge";

/** Asks the host to open an address in the system's default handler (http, https, mailto, tel). */
export async function openExternally(address: string): Promise<void> {
  await invoke("plugin:shell|open", { path: address });
}

/**
 * Opens an address outside the web view; when the host cannot (plain browser, refused address)
 * it opens in a new browser window that gets no handle back to this page.
 */
export async function openExternallyOrInNewWindow(address: string): Promise<void> {
  try {
    await openExternally(address);
  } catch {
    window.open(address, "_blank", "noopener,noreferrer");
  }
}

/** The desktop program's version, for the settings screen. */
export async function getAppVersion(): Promise<string> {
  const version = await invoke("plugin:app|version");
  if (typeof version !== "string") throw new Error("The host answered no version");
  return version;
}
