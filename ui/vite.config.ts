import { defineConfig } from "vite";
import react from "@vitejs/plugin-react";
import tailwindcss from "@tailwindcss/vite";
import { fileURLToPath } from "node:url";

const root = fileURLToPath(new URL(".", import.meta.url));

export default defineConfig({
  root: `${root}assets`,
  publicDir: `${root}assets/public`,
  plugins: [react(), tailwindcss()],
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
