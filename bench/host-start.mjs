// Desktop program start beside its floor (bench/floor: a bare web view with a tiny page from a
// custom scheme), started alternately: process start → first paint, the memory of the process tree
// (proportional set size) 5 s after start, the CPU time it used in those 5 s and, idle, in the
// 5 s after. Medians over several starts of each, and the program's ratio to the floor.
import { spawn } from "node:child_process";
import { existsSync, readFileSync, readdirSync } from "node:fs";
import { join } from "node:path";

import {
  freePort, newUserDirectories, puppeteer, removeUser, repositoryRoot, sleep, startHost, waitFor,
} from "../host/tests/desktop/harness.mjs";

const runs = Number(process.env.BENCH_RUNS ?? 5);

function childrenOf() {
  const parents = new Map();
  for (const name of readdirSync("/proc")) {
    if (!/^\d+$/.test(name)) continue;
    try {
      // The command may hold spaces and parentheses: the fields start after the last ")".
      const stat = readFileSync(`/proc/${name}/stat`, "utf8");
      const parent = Number(stat.slice(stat.lastIndexOf(")") + 2).split(" ")[1]);
      parents.set(Number(name), parent);
    } catch {
      // The process ended meanwhile.
    }
  }
  return parents;
}

function processTree(rootPid) {
  const parents = childrenOf();
  const tree = new Set([rootPid]);
  for (let grown = true; grown; ) {
    grown = false;
    for (const [pid, parent] of parents) {
      if (tree.has(parent) && !tree.has(pid)) {
        tree.add(pid);
        grown = true;
      }
    }
  }
  return tree;
}

/** "browser" for the program itself, else the engine's --type (renderer, gpu-process, zygote, utility). */
function kindOf(pid, rootPid) {
  if (pid === rootPid) return "browser";
  try {
    // The engine's helper rewrites its command line into one space-separated string.
    const type = readFileSync(`/proc/${pid}/cmdline`, "utf8").match(/--type=([\w-]+)/);
    return type ? type[1] : "other";
  } catch {
    return "gone";
  }
}

/** Proportional set size per process kind and in total, in MB. */
function memoryOf(rootPid) {
  const kinds = {};
  let total = 0;
  for (const pid of processTree(rootPid)) {
    try {
      // Proportional share: libraries the processes share are counted once in the total.
      const line = readFileSync(`/proc/${pid}/smaps_rollup`, "utf8").match(/^Pss:\s+(\d+)/m);
      const megabytes = line ? Number(line[1]) / 1024 : 0;
      const kind = kindOf(pid, rootPid);
      kinds[kind] = (kinds[kind] ?? 0) + megabytes;
      total += megabytes;
    } catch {
      // Gone.
    }
  }
  return { total, kinds };
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const ticksPerSecond = 100;

/** CPU seconds (user + system) used so far by the process tree under `rootPid`, per process. */
function cpuOf(rootPid) {
  const perProcess = new Map();
  for (const pid of processTree(rootPid)) {
    try {
      const stat = readFileSync(`/proc/${pid}/stat`, "utf8");
      const fields = stat.slice(stat.lastIndexOf(")") + 2).split(" ");
      perProcess.set(pid, { kind: kindOf(pid, rootPid), seconds: (Number(fields[11]) + Number(fields[12])) / ticksPerSecond });
    } catch {
      // Gone.
    }
  }
  return perProcess;
}

const totalSeconds = (perProcess) => [...perProcess.values()].reduce((sum, each) => sum + each.seconds, 0);

/** CPU seconds per process kind between two readings (a process that started between them counts from zero). */
function cpuByKind(before, after) {
  const kinds = {};
  for (const [pid, { kind, seconds }] of after) kinds[kind] = (kinds[kind] ?? 0) + seconds - (before?.get(pid)?.seconds ?? 0);
  return kinds;
}

const floorBinary = process.env.NORVA_FLOOR_BIN ?? join(repositoryRoot, "build/bin/norva-bench-floor");

async function startFloor() {
  const user = newUserDirectories("norva-floor-");
  const port = await freePort();
  const child = spawn(floorBinary, [], {
    env: {
      ...process.env,
      ...user.folders,
      QTWEBENGINE_REMOTE_DEBUGGING: `127.0.0.1:${port}`,
      QT_QPA_PLATFORM: "xcb",
      // As the program does: the engine's sandbox cannot start as root.
      ...(process.getuid?.() === 0 ? { QTWEBENGINE_DISABLE_SANDBOX: "1" } : {}),
    },
    cwd: user.folders.HOME,
    stdio: "ignore",
  });
  const floor = { user, child };
  floor.browser = await waitFor(() => puppeteer.connect({ browserURL: `http://127.0.0.1:${port}`, defaultViewport: null }), {
    what: "the floor's remote-debugging port",
  });
  floor.page = await waitFor(async () => (await floor.browser.pages()).find((page) => page.url().startsWith("floor://")), {
    what: "the floor page",
  });
  floor.stop = async () => {
    await floor.browser.disconnect();
    child.kill("SIGTERM");
    await new Promise((done) => (child.exitCode === null ? child.on("exit", done) : done()));
  };
  return floor;
}

async function measure(start) {
  const started = Date.now();
  const program = await start();
  const pid = program.child.pid;
  try {
    const paint = await waitFor(
      () =>
        program.page.evaluate(() => {
          const entry = performance.getEntriesByType("paint").find((each) => each.name === "first-paint");
          return entry ? performance.timeOrigin + entry.startTime : null;
        }),
      { what: "the first paint" },
    );
    await sleep(Math.max(0, started + 5000 - Date.now()));
    const memory = memoryOf(pid);
    const atFive = cpuOf(pid);
    await sleep(5000);
    const idle = cpuByKind(atFive, cpuOf(pid));
    return {
      paint: paint - started,
      memory: memory.total,
      memoryByKind: memory.kinds,
      startCpu: totalSeconds(atFive),
      startCpuByKind: cpuByKind(null, atFive),
      idleCpu: (Object.values(idle).reduce((sum, each) => sum + each, 0) / 5) * 100,
      idleCpuByKind: Object.fromEntries(Object.entries(idle).map(([kind, seconds]) => [kind, (seconds / 5) * 100])),
    };
  } finally {
    await program.stop();
    if (program.user) removeUser(program.user);
  }
}

if (!existsSync(floorBinary)) throw new Error(`${floorBinary} is missing: build it (cmake --build build --target norva-bench-floor)`);
const results = { program: [], floor: [] };
for (let run = 0; run < runs; run += 1) {
  // Alternating, so a busy moment of the machine weighs on both alike.
  for (const [name, start] of [["program", startHost], ["floor", startFloor]]) {
    const result = await measure(start);
    results[name].push(result);
    console.log(
      `run ${run + 1} ${name.padEnd(7)}: first paint ${Math.round(result.paint)} ms, ${result.memory.toFixed(0)} MB, ` +
        `CPU ${result.startCpu.toFixed(2)} s in the first 5 s, idle ${result.idleCpu.toFixed(1)}% of a core`,
    );
  }
}

const summary = (name) => ({
  paint: median(results[name].map((each) => each.paint)),
  memory: median(results[name].map((each) => each.memory)),
  startCpu: median(results[name].map((each) => each.startCpu)),
  idleCpu: median(results[name].map((each) => each.idleCpu)),
});
// Where it goes: medians per process kind.
const kindsOf = (name, field) => [...new Set(results[name].flatMap((each) => Object.keys(each[field])))].sort();
const byKind = (name, field, format) =>
  kindsOf(name, field)
    .map((kind) => `${kind} ${format(median(results[name].map((each) => each[field][kind] ?? 0)))}`)
    .join(", ");
for (const name of ["program", "floor"]) {
  console.log(`\n${name} by process: PSS ${byKind(name, "memoryByKind", (value) => `${value.toFixed(0)} MB`)}`);
  console.log(`${name} by process: CPU in the first 5 s ${byKind(name, "startCpuByKind", (value) => `${value.toFixed(2)} s`)}`);
  console.log(`${name} by process: idle CPU ${byKind(name, "idleCpuByKind", (value) => `${value.toFixed(1)}%`)}`);
}

const program = summary("program");
const floor = summary("floor");
console.log(`\nmedians of ${runs} alternating starts   program    floor    program / floor`);
console.log(`first paint (goal ≤ 1.1× floor)        ${Math.round(program.paint)} ms    ${Math.round(floor.paint)} ms    ${(program.paint / floor.paint).toFixed(2)}×`);
console.log(`PSS after 5 s (goal ≤ floor + 40 MB)   ${program.memory.toFixed(0)} MB    ${floor.memory.toFixed(0)} MB    +${(program.memory - floor.memory).toFixed(0)} MB`);
console.log(`CPU in the first 5 s (goal ≤ 2× floor)  ${program.startCpu.toFixed(2)} s    ${floor.startCpu.toFixed(2)} s    ${(program.startCpu / floor.startCpu).toFixed(2)}×`);
console.log(`idle CPU (goal ≤ 0.5% of a core)       ${program.idleCpu.toFixed(1)}%    ${floor.idleCpu.toFixed(1)}%`);
