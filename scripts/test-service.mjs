// Starts a fresh local service for tests: temp database, free loopback port, torn down by stop().
//
//   import { startService } from '../../scripts/test-service.mjs';
//   const service = await startService({ demo: true, allowOrigins: ['http://127.0.0.1:4173'] });
//   ... fetch(`${service.apiBase}/auth/login`, …) ...
//   await service.stop();
//
// Run directly (`node scripts/test-service.mjs`) it starts one with the demo account and keeps it
// until Ctrl-C. No dependencies beyond Node itself.
import { spawn } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

const root = resolve(dirname(fileURLToPath(import.meta.url)), '..');

export const serviceBinary =
  process.env.NORVA_SERVICE_BINARY ?? join(root, 'build', 'bin', 'norva-service');

export const demoAccount = Object.freeze({ email: 'demo@norva.ai', password: 'norva-demo' });

const listeningLine = /listening on (http:\/\/127\.0\.0\.1:\d+)/;

/**
 * @param {{ demo?: boolean, allowOrigins?: string[], allowPrivateCrawl?: boolean, extraArgs?: string[],
 *           timeoutMs?: number, echoLog?: boolean }} [options]
 * @returns {Promise<{ origin: string, apiBase: string, log: () => string, stop: () => Promise<void> }>}
 */
export async function startService({
  demo = false,
  allowOrigins = [],
  // Website crawls may reach loopback (a test serves its site there).
  allowPrivateCrawl = false,
  extraArgs = [],
  timeoutMs = 30000,
  echoLog = false,
} = {}) {
  const directory = mkdtempSync(join(tmpdir(), 'norva-service-'));
  const databasePath = join(directory, 'service.db');
  const args = ['--listen', '127.0.0.1:0', '--db', databasePath];
  if (demo) args.push('--demo');
  for (const origin of allowOrigins) args.push('--allow-origin', origin);
  if (allowPrivateCrawl) args.push('--allow-private-crawl');
  args.push(...extraArgs);

  const child = spawn(serviceBinary, args, { stdio: ['ignore', 'pipe', 'pipe'] });
  let log = '';
  let exited = false;
  const exitedPromise = new Promise((resolveExit) => {
    child.once('exit', () => {
      exited = true;
      resolveExit();
    });
  });
  const collect = (chunk) => {
    log += chunk;
    if (echoLog) process.stderr.write(chunk);
  };
  child.stdout.setEncoding('utf8').on('data', collect);
  child.stderr.setEncoding('utf8').on('data', collect);
  // Never leave a service behind when the test process ends early.
  const killOnExit = () => child.kill('SIGKILL');
  process.once('exit', killOnExit);

  let stopped = false;
  const stop = async () => {
    if (stopped) return;
    stopped = true;
    process.removeListener('exit', killOnExit);
    if (!exited) {
      child.kill('SIGTERM');
      const timer = setTimeout(() => child.kill('SIGKILL'), 5000);
      await exitedPromise;
      clearTimeout(timer);
    }
    rmSync(directory, { recursive: true, force: true });
  };

  try {
    const origin = await new Promise((resolveOrigin, reject) => {
      const timer = setTimeout(() => reject(new Error(`norva-service did not start:\n${log}`)), timeoutMs);
      const check = () => {
        const match = listeningLine.exec(log);
        if (match) {
          clearTimeout(timer);
          resolveOrigin(match[1]);
        }
      };
      child.stdout.on('data', check);
      child.once('error', (error) => {
        clearTimeout(timer);
        reject(new Error(`cannot run ${serviceBinary} (build it with make build): ${error.message}`));
      });
      exitedPromise.then(() => {
        clearTimeout(timer);
        reject(new Error(`norva-service exited:\n${log}`));
      });
      check();
    });
    await waitForHealth(`${origin}/api/health`, timeoutMs);
    return { origin, apiBase: `${origin}/api`, databasePath, log: () => log, stop };
  } catch (error) {
    await stop();
    throw error;
  }
}

async function waitForHealth(url, timeoutMs) {
  const deadline = Date.now() + timeoutMs;
  for (;;) {
    try {
      const response = await fetch(url);
      if (response.ok) return;
    } catch {
      // not accepting connections yet
    }
    if (Date.now() > deadline) throw new Error(`no answer from ${url}`);
    await new Promise((resolveWait) => setTimeout(resolveWait, 50));
  }
}

if (process.argv[1] && resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const service = await startService({ demo: true, echoLog: true });
  console.log(`API base: ${service.apiBase}  (demo sign-in ${demoAccount.email} / ${demoAccount.password})`);
  const shutdown = () => service.stop().then(() => process.exit(0));
  process.once('SIGINT', shutdown);
  process.once('SIGTERM', shutdown);
}
