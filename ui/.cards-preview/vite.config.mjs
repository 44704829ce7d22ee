import { defineConfig } from "/work/wt-i22-ui/ui/node_modules/vite/dist/node/index.js";
import react from "/work/wt-i22-ui/ui/node_modules/@vitejs/plugin-react/dist/index.js";
import tailwindcss from "/work/wt-i22-ui/ui/node_modules/@tailwindcss/vite/dist/index.mjs";
export default defineConfig({
  root: "/work/wt-i22-ui/ui/.cards-preview",
  plugins: [react(), tailwindcss()],
  resolve: { alias: { "@": "/work/wt-i22-ui/ui" } },
  build: { outDir: "/tmp/i22cards/dist", emptyOutDir: true, target: "es2022" },
});
