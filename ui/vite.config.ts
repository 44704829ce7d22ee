import { defineConfig } from "vite";
import react from "@vitejs/plugin-react";
import tailwindcss from "@tailwindcss/vite";
import { fileURLToPath } from "node:url";
import { bundleBudget } from "./tooling/bundleBudget";
import { stylesheetAfterStartFrame } from "./tooling/stylesheetAfterStartFrame";

const root = fileURLToPath(new URL(".", import.meta.url));

export default defineConfig({
  root: `${root}assets`,
  publicDir: `${root}assets/public`,
  plugins: [
    react(),
    tailwindcss(),
    stylesheetAfterStartFrame(),
    // The first load stays flat as screens are added: every screen is a lazy chunk.
    bundleBudget({
      firstLoadJs: 120 * 1024,
      firstLoadCss: 15 * 1024,
      lazyOnly: ["/ui/features/", "/ui/frame/layout/", "/ui/frame/palette/", "/ui/core/login/"],
    }),
  ],
  resolve: { alias: { "@": root.replace(/\/$/, "") } },
  server: { port: 1420, strictPort: true, fs: { allow: [root] } },
  build: {
    outDir: `${root}dist`,
    emptyOutDir: true,
    target: "es2022",
    assetsInlineLimit: 0,
  },
  test: {
    root,
    environment: "jsdom",
    globals: true,
    setupFiles: [`${root}test-setup.ts`],
    include: ["core/**/*.test.{ts,tsx}", "frame/**/*.test.{ts,tsx}", "features/**/*.test.{ts,tsx}"],
    // Component tests render whole screens; on a busy two-core machine one can pass 5 s.
    testTimeout: 20_000,
  },
});
