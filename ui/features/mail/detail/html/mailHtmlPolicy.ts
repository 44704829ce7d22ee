import DOMPurify from "dompurify";

/**
 * What may show of a mail's HTML. Mail is written by strangers: nothing in it may run, submit,
 * navigate the app or tell the sender that it was opened. Remote content (images, CSS, fonts)
 * stays blocked until the user asks for it for this message.
 */
export interface MailHtmlOptions {
  /** The user chose "Show images" for this message. */
  allowRemote: boolean;
  /** Addresses of the message's own attachments by Content-ID (without "cid:"), e.g. blob: URLs. */
  inlineImages?: ReadonlyMap<string, string>;
}

export interface SanitisedMail {
  html: string;
  /** Something remote was held back; the view offers "Show images". */
  remoteBlocked: boolean;
}

const FORBIDDEN_TAGS = [
  "script", "noscript", "iframe", "frame", "frameset", "object", "embed", "applet", "base", "link", "meta",
  "form", "input", "button", "select", "option", "textarea", "portal", "template", "video", "audio", "source",
  "track", "svg", "math",
];
// Attributes that fetch, navigate or submit; handled below or dropped.
const FORBIDDEN_ATTRIBUTES = ["action", "formaction", "ping", "lowsrc", "dynsrc", "longdesc", "srcset", "poster", "data", "xmlns"];

const REMOTE_URL = /^\s*(?:https?:)?\/\//i;
const SAFE_LINK = /^\s*(?:https?:|mailto:)/i;
const INLINE_IMAGE = /^\s*data:image\/(?:png|gif|jpe?g|webp|bmp);base64,[a-z0-9+/=\s]*$/i;
const CSS_URL = /url\(\s*(['"]?)(.*?)\1\s*\)/gi;
const CSS_IMAGE_SET = /(?:-webkit-)?image-set\([^)]*\)/gi;
// Old engines ran these as code or fetched them; none has a place in mail.
const CSS_DANGEROUS = /(?:-moz-binding|behavior)\s*:[^;}]*|expression\s*\(|javascript:|@import[^;]*;?/gi;
const LOAD_ATTRIBUTES = ["src", "srcset", "poster", "background", "data", "lowsrc", "dynsrc"];

/** Tracking pixels: images declared 0 or 1 pixel wide or high. */
function isTrackingPixel(element: Element): boolean {
  return ["width", "height"].some((name) => /^\s*[01](?:px)?\s*$/i.test(element.getAttribute(name) ?? ""));
}

export function sanitiseCss(css: string, options: MailHtmlOptions, blocked: { remote: boolean }): string {
  let result = css.replace(CSS_DANGEROUS, "");
  result = result.replace(CSS_IMAGE_SET, (match) => {
    if (options.allowRemote && !/url\(\s*['"]?\s*(?!https?:)/i.test(match)) return match;
    blocked.remote = true;
    return "none";
  });
  return result.replace(CSS_URL, (match, _quote: string, address: string) => {
    if (INLINE_IMAGE.test(address)) return match;
    if (options.allowRemote && /^\s*https?:/i.test(address)) return match;
    if (REMOTE_URL.test(address)) blocked.remote = true;
    return "none";
  });
}

function imageSource(address: string, options: MailHtmlOptions, blocked: { remote: boolean }): string | null {
  if (/^\s*cid:/i.test(address)) {
    const contentId = address.trim().slice(4).replace(/^<|>$/g, "");
    return options.inlineImages?.get(contentId) ?? null;
  }
  if (INLINE_IMAGE.test(address)) return address;
  if (/^\s*https?:/i.test(address) || REMOTE_URL.test(address)) {
    if (options.allowRemote && /^\s*https?:/i.test(address)) return address;
    blocked.remote = true;
  }
  return null;
}

function cleanElement(element: Element, options: MailHtmlOptions, blocked: { remote: boolean }): void {
  const tag = element.tagName.toLowerCase();
  if (tag === "img") {
    const source = element.getAttribute("src") ?? "";
    const allowed = imageSource(source, options, blocked);
    if (allowed) element.setAttribute("src", allowed);
    else element.removeAttribute("src");
  } else if (element.hasAttribute("src")) {
    element.removeAttribute("src");
  }
  if (element.hasAttribute("background")) {
    const address = element.getAttribute("background") ?? "";
    if (options.allowRemote && /^\s*https?:/i.test(address)) {
      element.setAttribute("style", `${element.getAttribute("style") ?? ""};background-image:url("${address.replace(/["\\()]/g, "")}")`);
    } else if (REMOTE_URL.test(address) || /^\s*https?:/i.test(address)) {
      blocked.remote = true;
    }
    element.removeAttribute("background");
  }
  for (const name of FORBIDDEN_ATTRIBUTES) {
    if (element.hasAttribute(name)) {
      if (name === "srcset" || name === "poster") blocked.remote = true;
      element.removeAttribute(name);
    }
  }
  if (element.hasAttribute("style")) {
    element.setAttribute("style", sanitiseCss(element.getAttribute("style") ?? "", options, blocked));
  }
  if (tag === "style") {
    element.textContent = sanitiseCss(element.textContent ?? "", options, blocked);
  }
  if (tag === "a" || tag === "area") {
    const address = element.getAttribute("href") ?? "";
    if (SAFE_LINK.test(address)) {
      element.setAttribute("href", address.trim());
      // The frame may not open windows; the view hands the address to the system browser.
      element.setAttribute("target", "_blank");
      element.setAttribute("rel", "noopener noreferrer");
    } else {
      element.removeAttribute("href");
    }
  } else if (element.hasAttribute("href")) {
    element.removeAttribute("href");
  }
}

function isRemote(address: string): boolean {
  return /(?:^|[\s,'"(])(?:https?:)?\/\//i.test(address);
}

/**
 * Before the purifier drops anything: tracking pixels lose their address (never shown, so never
 * fetched, not even after "Show images"), and remote loads of elements the purifier will remove
 * (video posters, picture sources) still count as held back.
 */
function inspectElement(element: Element, options: MailHtmlOptions, blocked: { remote: boolean }): void {
  if (element.tagName.toLowerCase() === "img" && isTrackingPixel(element)) {
    for (const name of LOAD_ATTRIBUTES) element.removeAttribute(name);
    element.setAttribute("hidden", "");
    return;
  }
  if (options.allowRemote) return;
  if (LOAD_ATTRIBUTES.some((name) => isRemote(element.getAttribute(name) ?? ""))) blocked.remote = true;
}

/** Cleans a mail body for showing in the sandboxed frame. */
export function sanitiseMailHtml(html: string, options: MailHtmlOptions): SanitisedMail {
  const blocked = { remote: false };
  const purifier = DOMPurify();
  purifier.addHook("beforeSanitizeElements", (node) => {
    if (node.nodeType === 1) inspectElement(node as Element, options, blocked);
  });
  purifier.addHook("afterSanitizeAttributes", (node) => {
    if (node.nodeType === 1) cleanElement(node as Element, options, blocked);
  });
  const clean = purifier.sanitize(html, {
    USE_PROFILES: { html: true },
    FORBID_TAGS: FORBIDDEN_TAGS,
    FORBID_ATTR: FORBIDDEN_ATTRIBUTES,
    ADD_TAGS: ["style"],
    ADD_ATTR: ["target", "hidden"],
    // Only these schemes survive in any address attribute; everything else (javascript:, data:
    // documents, vbscript:, file:) is removed by the purifier before our own rules run.
    ALLOWED_URI_REGEXP: /^(?:https?:|mailto:|cid:|blob:|data:image\/(?:png|gif|jpe?g|webp|bmp);|\/\/)/i,
    WHOLE_DOCUMENT: false,
    FORCE_BODY: true,
  });
  return { html: clean, remoteBlocked: blocked.remote };
}

/**
 * The frame's own policy: even if a rule above missed something, the frame's document can load
 * nothing remote (until allowed), run nothing and submit nothing.
 */
export function frameContentPolicy(allowRemote: boolean): string {
  const images = allowRemote ? "data: blob: https: http:" : "data: blob:";
  const remoteStyle = allowRemote ? " https: http:" : "";
  return [
    "default-src 'none'",
    `img-src ${images}`,
    `style-src 'unsafe-inline'${remoteStyle}`,
    `font-src data:${remoteStyle}`,
    "script-src 'none'",
    "form-action 'none'",
    "base-uri 'none'",
  ].join("; ");
}
