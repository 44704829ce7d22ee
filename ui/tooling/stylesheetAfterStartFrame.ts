import type { Plugin } from "vite";

/**
 * Moves the built style sheet links from <head> to the end of <body>. A style sheet in the head
 * holds back the first paint; after the start frame it only holds back what follows it, and the
 * module script still waits for it, so React never renders unstyled.
 */
export function stylesheetAfterStartFrame(): Plugin {
  return {
    name: "norva-stylesheet-after-start-frame",
    apply: "build",
    enforce: "post",
    transformIndexHtml: {
      order: "post",
      handler(html) {
        const links = html.match(/<link rel="stylesheet"[^>]*>/g) ?? [];
        let moved = html;
        for (const link of links) moved = moved.replace(link, "");
        return moved.replace("</body>", `${links.map((link) => `  ${link}\n`).join("")}  </body>`);
      },
    },
  };
}
