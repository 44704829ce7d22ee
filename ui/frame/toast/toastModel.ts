export type ToastType = "success" | "error" | "warning" | "info";

export interface ToastAction {
  label: string;
  onClick: () => void;
}

/** What a caller hands to `addToast`; `id`, `duration` and `dismissible` get defaults. */
export interface ToastInput {
  id?: string;
  type: ToastType;
  title: string;
  message?: string;
  action?: ToastAction;
  /** Milliseconds on screen; 0 or null keeps the toast until it is closed. */
  duration?: number | null;
  dismissible?: boolean;
}

export interface Toast {
  id: string;
  type: ToastType;
  title: string;
  message?: string;
  action?: ToastAction;
  duration: number | null;
  dismissible: boolean;
}

export const ERROR_TOAST_DURATION_MS = 8000;
export const DEFAULT_TOAST_DURATION_MS = 5000;
export const TOAST_EXIT_MS = 200;

export function createToastId(now: number = Date.now()): string {
  const random = Math.random().toString(36).slice(2).padEnd(9, "0").slice(0, 9);
  return `toast-${now}-${random}`;
}

export function withToastDefaults(input: ToastInput): Toast {
  return {
    ...input,
    id: input.id ?? createToastId(),
    duration:
      input.duration === undefined
        ? input.type === "error"
          ? ERROR_TOAST_DURATION_MS
          : DEFAULT_TOAST_DURATION_MS
        : input.duration,
    dismissible: input.dismissible ?? true,
  };
}

/** Whether `replaceToast` removes `existing` to make room for `incoming`. */
export function isReplacedBy(
  existing: Pick<Toast, "type" | "title">,
  incoming: Pick<Toast, "type" | "title">,
  byType: boolean,
  byTitle: boolean,
): boolean {
  if (byType && existing.type !== incoming.type) return false;
  if (byTitle && existing.title !== incoming.title) return false;
  return true;
}

export function staysOpen(toast: Toast): boolean {
  return toast.duration === null || toast.duration <= 0;
}
