import { commonTexts, useTexts } from "@/core/i18n";

/** Stands centred while a screen's code is fetched on first use. */
export function ScreenLoading() {
  const texts = useTexts(commonTexts);
  return (
    <div role="status" className="flex min-h-full items-center justify-center p-10 text-ink-muted">
      {texts.loading}
    </div>
  );
}
