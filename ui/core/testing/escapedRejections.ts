/**
 * Runs `run` and returns every promise rejection that nobody handled meanwhile. Host calls
 * reject outside the desktop program; a caller that forgets to catch one only shows up here,
 * never as a thrown error.
 */
export async function escapedRejections(run: () => unknown): Promise<unknown[]> {
  const escaped: unknown[] = [];
  const collect = (reason: unknown) => escaped.push(reason);
  process.on("unhandledRejection", collect);
  try {
    await run();
    // Unhandled rejections are reported after the microtasks of the current turn.
    await new Promise((resolve) => setTimeout(resolve, 20));
  } finally {
    process.off("unhandledRejection", collect);
  }
  return escaped;
}
