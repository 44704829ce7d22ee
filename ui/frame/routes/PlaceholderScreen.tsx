interface PlaceholderScreenProps {
  /** Route pattern as written in the route table, e.g. "inbox/:id". */
  route: string;
  title: string;
}

/** Stands in for a screen that is not built yet: it names its route and claims nothing more. */
export function PlaceholderScreen({ route, title }: PlaceholderScreenProps) {
  return (
    <main className="flex min-h-full flex-col gap-2 bg-surface p-10 text-ink">
      <h1 className="font-display text-3xl font-semibold">{title}</h1>
      <p className="font-mono text-sm text-ink-muted">{route}</p>
    </main>
  );
}
