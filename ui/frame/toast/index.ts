export { ToastService, useToast, type ToastApi } from "./ToastService";
export type { ToastAction, ToastInput, ToastType } from "./toastModel";
