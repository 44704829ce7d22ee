import { gzipSync } from "node:zlib";
import type { Plugin } from "vite";

export interface BundleBudget {
  /** Gzipped bytes of the JavaScript the page loads before any navigation. */
  firstLoadJs: number;
  /** Gzipped bytes of the style sheets the page loads before any navigation. */
  firstLoadCss: number;
  /** Source folders whose code must never be part of the first load (signed-in code). */
  lazyOnly: readonly string[];
}

interface ChunkLike {
  type: "chunk";
  code: string;
  isEntry: boolean;
  imports: string[];
  moduleIds: string[];
  viteMetadata?: { importedCss: Set<string> };
}
interface AssetLike {
  type: "asset";
  source: string | Uint8Array;
}

const gzipped = (text: string | Uint8Array) => gzipSync(text).length;
const kilobytes = (bytes: number) => `${(bytes / 1024).toFixed(1)} KB`;

/**
 * Fails the build when the first load outgrows its budget: the entry chunk and everything it
 * imports statically (what the page runs before the first navigation), and the style sheets
 * they bring. Screens are lazy chunks and do not count.
 */
export function bundleBudget(budget: BundleBudget): Plugin {
  return {
    name: "norva-bundle-budget",
    apply: "build",
    enforce: "post",
    generateBundle(_options, bundle) {
      const files = bundle as unknown as Record<string, ChunkLike | AssetLike>;
      const firstLoad = new Set<string>();
      const visit = (fileName: string) => {
        const chunk = files[fileName];
        if (firstLoad.has(fileName) || chunk?.type !== "chunk") return;
        firstLoad.add(fileName);
        chunk.imports.forEach(visit);
      };
      Object.entries(files).forEach(([fileName, file]) => file.type === "chunk" && file.isEntry && visit(fileName));

      let jsBytes = 0;
      const css = new Set<string>();
      const misplaced: string[] = [];
      for (const fileName of firstLoad) {
        const chunk = files[fileName] as ChunkLike;
        jsBytes += gzipped(chunk.code);
        chunk.viteMetadata?.importedCss.forEach((name) => css.add(name));
        for (const id of chunk.moduleIds) {
          if (budget.lazyOnly.some((folder) => id.includes(folder))) misplaced.push(id);
        }
      }
      let cssBytes = 0;
      for (const name of css) {
        const asset = files[name];
        if (asset?.type === "asset") cssBytes += gzipped(asset.source);
      }

      this.info(`first load: JS ${kilobytes(jsBytes)} gzipped (budget ${kilobytes(budget.firstLoadJs)}), CSS ${kilobytes(cssBytes)} gzipped (budget ${kilobytes(budget.firstLoadCss)})`);
      const problems: string[] = [];
      if (jsBytes > budget.firstLoadJs) problems.push(`first-load JS is ${kilobytes(jsBytes)} gzipped, over ${kilobytes(budget.firstLoadJs)}`);
      if (cssBytes > budget.firstLoadCss) problems.push(`first-load CSS is ${kilobytes(cssBytes)} gzipped, over ${kilobytes(budget.firstLoadCss)}`);
      if (misplaced.length > 0) problems.push(`the first load holds code that must load lazily:\n  ${misplaced.slice(0, 10).join("\n  ")}`);
      if (process.env.NORVA_BUNDLE_REPORT) {
        const sizes: [number, string][] = [];
        for (const fileName of firstLoad) {
          const modules = (files[fileName] as unknown as { modules: Record<string, { renderedLength: number }> }).modules ?? {};
          for (const [id, info] of Object.entries(modules)) sizes.push([info.renderedLength, id]);
        }
        sizes.sort((a, b) => b[0] - a[0]).slice(0, 60).forEach(([size, id]) => this.info(`${kilobytes(size)} ${id}`));
      }
      if (problems.length > 0) this.error(`bundle budget: ${problems.join("; ")}`);
    },
  };
}
