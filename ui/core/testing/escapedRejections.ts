// Tests run in Node; the UI's own types know nothing of its process object.
interface RejectionEvents {
  on(event: "unhandledRejection", listener: (reason: unknown) => void): void;
  off(event: "unhandledRejection", listener: (reason: unknown) => void): void;
}
const nodeProcess = (globalThis as unknown as { process: RejectionEvents }).process;

/**
 * Runs `run` and returns every promise rejection that nobody handled meanwhile. Host calls
 * reject outside the desktop program; a caller that forgets to catch one only shows up here,
 * never as a thrown error.
 */
export async function escapedRejections(run: () => unknown): Promise<unknown[]> {
  const escaped: unknown[] = [];
  const collect = (reason: unknown) => escaped.push(reason);
  nodeProcess.on("unhandledRejection", collect);
  try {
    await run();
    // Unhandled rejections are reported after the microtasks of the current turn.
    await new Promise((resolve) => setTimeout(resolve, 20));
  } finally {
    nodeProcess.off("unhandledRejection", collect);
  }
  return escaped;
}
