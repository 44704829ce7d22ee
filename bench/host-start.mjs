// Desktop program start: process start → first paint of the page, and the resident memory of
// the host and its web-engine processes (proportional set size) 5 s after start, idle. Medians over several starts.
import { readFileSync, readdirSync } from "node:fs";

import { removeUser, sleep, startHost, waitFor } from "../host/tests/desktop/harness.mjs";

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

const paints = [];
const memories = [];
for (let run = 0; run < runs; run += 1) {
  const started = Date.now();
  const host = await startHost();
  try {
    const paint = await waitFor(
      () =>
        host.page.evaluate(() => {
          const entry = performance.getEntriesByType("paint").find((each) => each.name === "first-paint");
          return entry ? performance.timeOrigin + entry.startTime : null;
        }),
      { what: "the first paint" },
    );
    paints.push(paint - started);
    await sleep(Math.max(0, started + 5000 - Date.now()));
    const memory = residentKilobytes(host.child.pid);
    memories.push(memory.kilobytes / 1024);
    console.log(
      `run ${run + 1}: first paint ${Math.round(paint - started)} ms, ` +
        `${(memory.kilobytes / 1024).toFixed(0)} MB in ${memory.processes} processes`,
    );
  } finally {
    await host.stop();
    removeUser(host.user);
  }
}
console.log(`median of ${runs}: first paint ${Math.round(median(paints))} ms (goal < 1000), ` +
  `resident ${median(memories).toFixed(0)} MB (goal < 250)`);
