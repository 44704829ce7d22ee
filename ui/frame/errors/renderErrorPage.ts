function asError(value: unknown): Error {
  return value instanceof Error ? value : new Error(String(value));
}

/**
 * Shown when React itself could not render: written with plain DOM calls, as text only,
 * because nothing of the UI can be trusted to work at that point.
 */
export function renderErrorPage(rootElement: HTMLElement, failure: unknown): void {
  const error = asError(failure);
  const page = document.createElement("div");
  Object.assign(page.style, {
    background: "#ffffff",
    color: "#dc2626",
    fontFamily: "ui-monospace, SFMono-Regular, Menlo, Consolas, monospace",
    padding: "24px",
    minHeight: "100%",
    boxSizing: "border-box",
  });
  const heading = document.createElement("h1");
  heading.textContent = "Render Error";
  const message = document.createElement("p");
  message.textContent = error.message;
  const stack = document.createElement("pre");
  stack.textContent = error.stack ?? "";
  stack.style.whiteSpace = "pre-wrap";
  page.append(heading, message, stack);
  rootElement.replaceChildren(page);
}
