/** The quiet dark background shown while the start-up session check runs (at most 2 s). */
export function WaitingArea() {
  return (
    <div
      data-testid="session-waiting"
      aria-busy="true"
      className="fixed inset-0 bg-[linear-gradient(145deg,#0c0a1d,#1a1333_50%,#0f0d1f)]"
    />
  );
}
