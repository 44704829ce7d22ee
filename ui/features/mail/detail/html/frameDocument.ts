import { frameContentPolicy } from "./mailHtmlPolicy";

const BASE_STYLE = `
:root { color-scheme: light; }
html, body { margin: 0; padding: 0; background: transparent; }
body { font-family: system-ui, -apple-system, "Segoe UI", Roboto, sans-serif; font-size: 14px; line-height: 1.7;
  color: #1d1d1f; overflow-wrap: anywhere; word-wrap: break-word; }
p { margin: 0 0 1em; }
a { color: #4f46e5; text-decoration: none; }
a:hover { text-decoration: underline; }
img, table { max-width: 100% !important; }
img { height: auto; }
blockquote { margin: 0 0 1em; padding-left: 12px; border-left: 3px solid #d1d5db; }
pre, code { font-family: ui-monospace, SFMono-Regular, Menlo, Consolas, monospace; font-size: 13px;
  background: rgba(99, 102, 241, 0.08); border-radius: 4px; }
pre { padding: 8px; white-space: pre-wrap; }
body > div, body > table, body > center, table { width: auto !important; max-width: 100% !important; }
img[width="0"], img[width="1"], img[height="0"], img[height="1"], img[hidden] { display: none !important; }
`;

// Mail is written for white paper; in the dark theme its colours give way so that no dark text
// lands on the dark background.
// The frame's colour scheme must match the app's, or the engine paints it an opaque white.
const DARK_STYLE = `
:root { color-scheme: dark; }
body { color: #e5e7eb; }
body *, font, .gmail_quote, .gmail_attr, .OutlookMessageHeader, .MsoNormal, [class^="x_"] { color: #e5e7eb !important; }
div, p, span, td, th, tr, table, tbody, center, section, article { background-color: transparent !important; }
[bgcolor], [style*="background: #fff"], [style*="background:#fff"], [style*="background-color: #fff"],
[style*="background-color:#fff"], [style*="background-color: white"], [style*="background: white"] { background: transparent !important; }
a, a * { color: #818cf8 !important; }
blockquote, blockquote * { color: #9ca3af !important; border-left-color: #4b5563 !important; }
hr { border-color: #374151 !important; }
`;

/** The whole document of the mail frame: its policy, its look, the cleaned mail. */
export function frameDocument(cleanHtml: string, dark: boolean, allowRemote: boolean): string {
  const policy = frameContentPolicy(allowRemote);
  return `<!doctype html><html><head><meta charset="utf-8"><meta http-equiv="Content-Security-Policy" content="${policy}"><meta name="viewport" content="width=device-width, initial-scale=1"><style>${BASE_STYLE}${dark ? DARK_STYLE : ""}</style></head><body>${cleanHtml}</body></html>`;
}

const ESCAPES: Record<string, string> = { "&": "&amp;", "<": "&lt;", ">": "&gt;", '"': "&quot;", "'": "&#39;" };

/** A plain-text body shown as mail HTML: escaped, its lines kept. */
export function plainTextAsHtml(text: string): string {
  return text.replace(/[&<>"']/g, (sign) => ESCAPES[sign]).replace(/\r?\n/g, "<br>");
}

/** Whether a body is HTML rather than plain text. */
export function looksLikeHtml(body: string): boolean {
  return /<\/?[a-z][a-z0-9]*(?:\s[^>]*)?>/i.test(body);
}

export const FRAME_HEIGHT = { initial: 200, min: 100, max: 2000, extra: 20 } as const;

/** The frame's height for a document of this scroll height. */
export function frameHeight(scrollHeight: number): number {
  return Math.min(FRAME_HEIGHT.max, Math.max(FRAME_HEIGHT.min, scrollHeight + FRAME_HEIGHT.extra));
}
