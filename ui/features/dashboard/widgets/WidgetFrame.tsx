import type { ReactNode } from "react";
import { AlertCircle, RotateCw } from "lucide-react";

/** The block every dashboard widget sits in. */
export function WidgetFrame({ label, children, className = "" }: { label: string; children: ReactNode; className?: string }) {
  return (
    <section aria-label={label} className={`rounded-2xl border border-line bg-surface p-5 text-ink shadow-sm ${className}`}>
      {children}
    </section>
  );
}

/** Grey blocks standing in for the content while it loads. */
export function WidgetPlaceholder({ rows = 3, label }: { rows?: number; label: string }) {
  return (
    <div role="status" aria-label={label} className="flex animate-pulse flex-col gap-3">
      <div className="h-5 w-1/3 rounded bg-surface-muted" />
      {Array.from({ length: rows }, (_, index) => (
        <div key={index} className="h-12 rounded-lg bg-surface-muted" />
      ))}
    </div>
  );
}

/** A widget's own failure, with the way to try again. */
export function WidgetError({ message, retryLabel, onRetry }: { message: string; retryLabel: string; onRetry: () => void }) {
  return (
    <div role="alert" className="flex flex-col items-center gap-3 py-6 text-center text-sm">
      <AlertCircle className="size-6 text-red-500" aria-hidden="true" />
      <p className="text-ink-muted">{message}</p>
      <button type="button" onClick={onRetry}
        className="flex items-center gap-1.5 rounded-lg border border-line px-3 py-1.5 font-medium hover:bg-surface-muted focus-visible:outline-2 focus-visible:outline-accent-500">
        <RotateCw className="size-3.5" aria-hidden="true" />
        {retryLabel}
      </button>
    </div>
  );
}
