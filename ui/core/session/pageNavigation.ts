/** Replaces the whole page (a full reload of the UI) at a path of the UI. */
export function replacePage(path: string): void {
  window.location.replace(path);
}

export function currentPath(): string {
  return window.location.pathname;
}
