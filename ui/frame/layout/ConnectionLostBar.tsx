import { WifiOff } from "lucide-react";
import { statusTexts, useTexts } from "@/core/i18n";
import { layoutTexts } from "./layoutTexts";
import { useOnlineStatus } from "./useOnlineStatus";

/** Across the top of the window, above everything, while the web view is offline. */
export function ConnectionLostBar() {
  const online = useOnlineStatus();
  const status = useTexts(statusTexts);
  const texts = useTexts(layoutTexts);
  if (online) return null;
  return (
    <div
      role="alert"
      className="fixed inset-x-0 top-0 z-[100] flex items-center justify-center gap-2 bg-red-600 px-4 py-2 text-sm text-white shadow-md dark:bg-red-700"
    >
      <WifiOff className="size-4 shrink-0" aria-hidden="true" />
      <p>
        <strong className="font-semibold">{status.connectionLost}</strong> – {texts.checkConnection}
      </p>
    </div>
  );
}
