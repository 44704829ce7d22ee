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

function residentKilobytes(rootPid) {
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
  let total = 0;
  for (const pid of tree) {
    try {
      // Proportional share: libraries the processes share are counted once in the total.
      const line = readFileSync(`/proc/${pid}/smaps_rollup`, "utf8").match(/^Pss:\s+(\d+)/m);
      total += line ? Number(line[1]) : 0;
    } catch {
      // Gone.
    }
  }
  return { kilobytes: total, processes: tree.size };
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const ticksPerSecond = 100;

/** CPU seconds (user + system) used so far by the process tree under `rootPid`. */
function cpuSeconds(rootPid) {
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
  let ticks = 0;
  for (const pid of tree) {
    try {
      const stat = readFileSync(`/proc/${pid}/stat`, "utf8");
      const fields = stat.slice(stat.lastIndexOf(")") + 2).split(" ");
      ticks += Number(fields[11]) + Number(fields[12]);
    } catch {
      // Gone.
    }
  }
  return ticks / ticksPerSecond;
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
    const memory = residentKilobytes(pid).kilobytes / 1024;
    const startCpu = cpuSeconds(pid);
    await sleep(5000);
    const idleCpu = ((cpuSeconds(pid) - startCpu) / 5) * 100;
    return { paint: paint - started, memory, startCpu, idleCpu };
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
const program = summary("program");
const floor = summary("floor");
console.log(`\nmedians of ${runs} alternating starts   program    floor    program / floor`);
console.log(`first paint (goal ≤ 1.1× floor)        ${Math.round(program.paint)} ms    ${Math.round(floor.paint)} ms    ${(program.paint / floor.paint).toFixed(2)}×`);
console.log(`PSS after 5 s (goal ≤ floor + 40 MB)   ${program.memory.toFixed(0)} MB    ${floor.memory.toFixed(0)} MB    +${(program.memory - floor.memory).toFixed(0)} MB`);
console.log(`CPU in the first 5 s (goal ≤ 2× floor)  ${program.startCpu.toFixed(2)} s    ${floor.startCpu.toFixed(2)} s    ${(program.startCpu / floor.startCpu).toFixed(2)}×`);
console.log(`idle CPU (goal ≤ 0.5% of a core)       ${program.idleCpu.toFixed(1)}%    ${floor.idleCpu.toFixed(1)}%`);
