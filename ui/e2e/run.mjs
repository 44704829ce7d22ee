// Runs every browser end-to-end test (ui/e2e/*.test.mjs) one file at a time against ui/dist.
import { spawn } from "node:child_process";
import { existsSync, readdirSync } from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";

const here = path.dirname(fileURLToPath(import.meta.url));
const dist = path.resolve(here, "../dist/index.html");

if (!existsSync(dist)) {
  console.error(`e2e: ${dist} is missing; build the UI first (cd ui && npm run build).`);
  process.exit(1);
}

const only = process.argv.slice(2);
const files = readdirSync(here)
  .filter((name) => name.endsWith(".test.mjs"))
  .filter((name) => only.length === 0 || only.some((wanted) => name.includes(wanted)))
  .sort()
  .map((name) => path.join(here, name));

if (files.length === 0) {
  console.error("e2e: no test files matched");
  process.exit(1);
}

const child = spawn(process.execPath, ["--test", "--test-concurrency=1", ...files], {
  stdio: "inherit",
});
child.on("exit", (code, signal) => process.exit(signal ? 1 : (code ?? 1)));
