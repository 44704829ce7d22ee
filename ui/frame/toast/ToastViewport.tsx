import { CircleCheck, CircleX, Info, TriangleAlert, X } from "lucide-react";
import type { LucideIcon } from "lucide-react";
import type { Toast, ToastType } from "./toastModel";

export interface ShownToast extends Toast {
  /** Playing its exit; removed from the stack when that ends. */
  leaving: boolean;
}

const iconByType: Record<ToastType, { Icon: LucideIcon; tone: string }> = {
  success: { Icon: CircleCheck, tone: "text-emerald-500" },
  error: { Icon: CircleX, tone: "text-red-500" },
  warning: { Icon: TriangleAlert, tone: "text-amber-500" },
  info: { Icon: Info, tone: "text-accent-500" },
};

interface ToastViewportProps {
  toasts: ShownToast[];
  closeLabel: string;
  onClose: (id: string) => void;
}

export function ToastViewport({ toasts, closeLabel, onClose }: ToastViewportProps) {
  return (
    <section
      aria-live="polite"
      className="pointer-events-none fixed right-4 bottom-4 z-[100] flex w-[min(24rem,calc(100vw-2rem))] flex-col gap-2"
    >
      {toasts.map((toast) => (
        <ToastCard key={toast.id} toast={toast} closeLabel={closeLabel} onClose={onClose} />
      ))}
    </section>
  );
}

interface ToastCardProps {
  toast: ShownToast;
  closeLabel: string;
  onClose: (id: string) => void;
}

function ToastCard({ toast, closeLabel, onClose }: ToastCardProps) {
  const { Icon, tone } = iconByType[toast.type];
  return (
    <div
      role={toast.type === "error" ? "alert" : "status"}
      data-type={toast.type}
      data-state={toast.leaving ? "closed" : "open"}
      className="pointer-events-auto flex items-start gap-3 rounded-xl border border-line bg-surface p-4 text-ink shadow-lg shadow-black/10 transition duration-200 ease-out starting:translate-y-2 starting:opacity-0 data-[state=closed]:translate-x-4 data-[state=closed]:opacity-0 dark:shadow-black/40"
    >
      <Icon aria-hidden className={`mt-0.5 size-5 shrink-0 ${tone}`} />
      <div className="min-w-0 flex-1">
        <p className="text-sm font-semibold">{toast.title}</p>
        {toast.message && (
          <p className="mt-1 text-sm break-words text-ink-muted">{toast.message}</p>
        )}
        {toast.action && (
          <button
            type="button"
            onClick={toast.action.onClick}
            className="mt-2 rounded-md text-sm font-medium text-accent-600 hover:text-accent-700 dark:text-accent-400 dark:hover:text-accent-300"
          >
            {toast.action.label}
          </button>
        )}
      </div>
      {toast.dismissible && (
        <button
          type="button"
          aria-label={closeLabel}
          onClick={() => onClose(toast.id)}
          className="-m-1 rounded-md p-1 text-ink-muted hover:bg-surface-muted hover:text-ink"
        >
          <X aria-hidden className="size-4" />
        </button>
      )}
    </div>
  );
}
