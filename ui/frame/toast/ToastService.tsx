import { createContext, useCallback, useContext, useEffect, useMemo, useRef, useState } from "react";
import type { ReactNode } from "react";
import { dispatchGlobalRefresh } from "@/frame/globalRefresh";
import { describeApiError } from "./describeApiError";
import { toastTexts } from "./toastTexts";
import { ToastViewport } from "./ToastViewport";
import type { ShownToast } from "./ToastViewport";
import { isReplacedBy, staysOpen, TOAST_EXIT_MS, withToastDefaults } from "./toastModel";
import type { ToastAction, ToastInput } from "./toastModel";

export interface ToastApi {
  addToast(toast: ToastInput): string;
  removeToast(id: string): void;
  replaceToast(toast: ToastInput, byType?: boolean, byTitle?: boolean): string;
  success(title: string, message?: string): string;
  error(title: string, message?: string, action?: ToastAction): string;
  warning(title: string, message?: string): string;
  info(title: string, message?: string): string;
  /** The one error toast of the UI for a failed request. */
  handleApiError(error: unknown, fallbackMessage?: string): string;
}

const ToastContext = createContext<ToastApi | null>(null);

export function useToast(): ToastApi {
  const api = useContext(ToastContext);
  if (!api) throw new Error("useToast must be used inside ToastService");
  return api;
}

export function ToastService({ children }: { children: ReactNode }) {
  const [toasts, setToasts] = useState<ShownToast[]>([]);
  const timers = useRef(new Map<string, ReturnType<typeof setTimeout>>());

  const clearTimer = useCallback((id: string) => {
    const timer = timers.current.get(id);
    if (timer !== undefined) clearTimeout(timer);
    timers.current.delete(id);
  }, []);

  const removeToast = useCallback(
    (id: string) => {
      clearTimer(id);
      setToasts((current) =>
        current.map((toast) => (toast.id === id ? { ...toast, leaving: true } : toast)),
      );
      // The exit plays first; the toast leaves the stack when it has faded.
      timers.current.set(
        id,
        setTimeout(() => {
          timers.current.delete(id);
          setToasts((current) => current.filter((toast) => toast.id !== id));
        }, TOAST_EXIT_MS),
      );
    },
    [clearTimer],
  );

  const addToast = useCallback(
    (input: ToastInput) => {
      const toast = withToastDefaults(input);
      setToasts((current) => [...current, { ...toast, leaving: false }]);
      if (!staysOpen(toast)) {
        timers.current.set(
          toast.id,
          setTimeout(() => removeToast(toast.id), toast.duration ?? 0),
        );
      }
      return toast.id;
    },
    [removeToast],
  );

  const replaceToast = useCallback(
    (input: ToastInput, byType = true, byTitle = true) => {
      setToasts((current) =>
        current.filter((toast) => {
          const replaced = isReplacedBy(toast, input, byType, byTitle);
          if (replaced) clearTimer(toast.id);
          return !replaced;
        }),
      );
      return addToast(input);
    },
    [addToast, clearTimer],
  );

  const handleApiError = useCallback(
    (error: unknown, fallbackMessage?: string) => {
      console.error("[Toast] API error:", error);
      const { title, message, offersRetry } = describeApiError(error, fallbackMessage, toastTexts);
      let id = "";
      const action: ToastAction | undefined = offersRetry
        ? {
            label: toastTexts.retry,
            onClick: () => {
              dispatchGlobalRefresh("network-error-retry");
              removeToast(id);
            },
          }
        : undefined;
      id = addToast({ type: "error", title, message, action });
      return id;
    },
    [addToast, removeToast],
  );

  const api = useMemo<ToastApi>(
    () => ({
      addToast,
      removeToast,
      replaceToast,
      handleApiError,
      success: (title, message) => addToast({ type: "success", title, message }),
      error: (title, message, action) => addToast({ type: "error", title, message, action }),
      warning: (title, message) => addToast({ type: "warning", title, message }),
      info: (title, message) => addToast({ type: "info", title, message }),
    }),
    [addToast, removeToast, replaceToast, handleApiError],
  );

  useEffect(() => {
    const pending = timers.current;
    return () => {
      pending.forEach((timer) => clearTimeout(timer));
      pending.clear();
    };
  }, []);

  return (
    <ToastContext.Provider value={api}>
      {children}
      <ToastViewport toasts={toasts} closeLabel={toastTexts.close} onClose={removeToast} />
    </ToastContext.Provider>
  );
}
