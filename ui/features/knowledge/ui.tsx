import * as Dialog from "@radix-ui/react-dialog";
import { ArrowLeft, Loader2, X, type LucideIcon } from "lucide-react";
import type { ReactNode } from "react";
import type { NavigateFunction } from "react-router-dom";

// The knowledge screens' shared frame pieces: dialog, header, section, states, classes.

export const primaryButton =
  "inline-flex items-center justify-center gap-1.5 rounded-lg bg-accent-600 px-4 py-2 text-sm font-semibold text-white hover:bg-accent-700 focus-visible:outline-2 focus-visible:outline-offset-2 focus-visible:outline-accent-500 disabled:opacity-50";
export const secondaryButton =
  "inline-flex items-center justify-center gap-1.5 rounded-lg border border-line px-4 py-2 text-sm font-medium hover:bg-surface-muted focus-visible:outline-2 focus-visible:outline-offset-2 focus-visible:outline-accent-500 disabled:opacity-50";
export const iconButton =
  "inline-flex size-8 items-center justify-center rounded-lg text-ink-muted hover:bg-surface-muted hover:text-ink focus-visible:outline-2 focus-visible:outline-accent-500 disabled:opacity-50";
export const inputClass =
  "w-full rounded-lg border border-line bg-surface px-3 py-2 text-sm text-ink outline-none placeholder:text-ink-muted focus:border-accent-500 focus:ring-2 focus:ring-accent-500/20";
export const cardClass = "rounded-2xl border border-line bg-surface p-5 shadow-sm";
export const pillClass = "inline-flex items-center gap-1 rounded-full px-2 py-0.5 text-xs font-medium";

interface KnowledgeDialogProps {
  open: boolean;
  title: string;
  description?: string;
  onOpenChange: (open: boolean) => void;
  /** False while work runs that the dialog must not lose: no cross, a click outside does nothing. */
  dismissible?: boolean;
  wide?: boolean;
  closeLabel: string;
  children: ReactNode;
}

export function KnowledgeDialog({ open, title, description, onOpenChange, dismissible = true, wide = false, closeLabel, children }: KnowledgeDialogProps) {
  const keepOpen = (event: Event) => {
    if (!dismissible) event.preventDefault();
  };
  return (
    <Dialog.Root open={open} onOpenChange={onOpenChange}>
      <Dialog.Portal>
        <Dialog.Overlay className="fixed inset-0 z-50 bg-black/40 backdrop-blur-sm" />
        <Dialog.Content onPointerDownOutside={keepOpen} onEscapeKeyDown={keepOpen}
          className={`fixed top-1/2 left-1/2 z-50 max-h-[90vh] ${wide ? "w-[min(40rem,calc(100vw-2rem))]" : "w-[min(30rem,calc(100vw-2rem))]"} -translate-x-1/2 -translate-y-1/2 overflow-y-auto rounded-2xl border border-line bg-surface p-6 text-ink shadow-2xl`}>
          <div className="flex items-start justify-between gap-4">
            <div>
              <Dialog.Title className="font-display text-lg font-semibold">{title}</Dialog.Title>
              {description ? <Dialog.Description className="mt-1 text-sm text-ink-muted">{description}</Dialog.Description> : <Dialog.Description className="sr-only">{title}</Dialog.Description>}
            </div>
            {dismissible && (
              <Dialog.Close className={iconButton} aria-label={closeLabel}>
                <X className="size-4" aria-hidden="true" />
              </Dialog.Close>
            )}
          </div>
          <div className="mt-5">{children}</div>
        </Dialog.Content>
      </Dialog.Portal>
    </Dialog.Root>
  );
}

export function PageHeader({ title, subtitle, backLabel, onBack, actions }: { title: string; subtitle: string; backLabel?: string; onBack?: () => void; actions?: ReactNode }) {
  return (
    <header className="flex flex-wrap items-start gap-4">
      {onBack && (
        <button type="button" onClick={onBack} className={`${secondaryButton} px-3`}>
          <ArrowLeft className="size-4" aria-hidden="true" />{backLabel}
        </button>
      )}
      <div className="min-w-0 flex-1">
        <h1 className="font-display text-2xl font-semibold">{title}</h1>
        <p className="mt-1 text-sm text-ink-muted">{subtitle}</p>
      </div>
      {actions && <div className="flex items-center gap-2">{actions}</div>}
    </header>
  );
}

export function Section({ icon: Icon, title, hint, actions, children, labelledBy }: { icon: LucideIcon; title: string; hint: string; actions?: ReactNode; children: ReactNode; labelledBy: string }) {
  return (
    <section aria-labelledby={labelledBy} className={cardClass}>
      <div className="mb-4 flex flex-wrap items-center gap-3">
        <span className="flex size-9 items-center justify-center rounded-xl bg-accent-50 text-accent-600 dark:bg-accent-500/15 dark:text-accent-300">
          <Icon className="size-5" aria-hidden="true" />
        </span>
        <div className="min-w-0 flex-1">
          <h2 id={labelledBy} className="font-display text-base font-semibold">{title}</h2>
          <p className="text-xs text-ink-muted">{hint}</p>
        </div>
        {actions}
      </div>
      {children}
    </section>
  );
}

export function LoadingLine({ label }: { label: string }) {
  return (
    <div role="status" className="flex items-center justify-center gap-2 py-10 text-sm text-ink-muted">
      <Loader2 className="size-4 animate-spin text-accent-600" aria-hidden="true" />{label}
    </div>
  );
}

export function EmptyState({ icon: Icon, title, hint, action }: { icon: LucideIcon; title: string; hint?: string; action?: ReactNode }) {
  return (
    <div className="flex flex-col items-center gap-2 rounded-xl border border-dashed border-line px-6 py-10 text-center">
      <Icon className="size-8 text-ink-muted" aria-hidden="true" />
      <p className="font-medium">{title}</p>
      {hint && <p className="max-w-sm text-sm text-ink-muted">{hint}</p>}
      {action}
    </div>
  );
}

/** Back in history when this run has one (the router counts its entries), else to `fallback`. */
export function goBack(navigate: NavigateFunction, fallback: string) {
  const index = (window.history.state as { idx?: number } | null)?.idx ?? 0;
  if (index > 0) void navigate(-1);
  else void navigate(fallback);
}
