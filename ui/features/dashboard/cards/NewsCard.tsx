import { ExternalLink, Newspaper } from "lucide-react";
import { useTexts } from "@/core/i18n";
import { openExternallyOrInNewWindow } from "@/frame/host";
import { dashboardSettings } from "../dashboardSettings";
import { dashboardTexts } from "../texts";

/** A pointer to the product blog, opened in the system browser. */
export function NewsCard() {
  const texts = useTexts(dashboardTexts);
  return (
    <section aria-label={texts.newsTitle} className="dashboard-news rounded-2xl border border-line p-5">
      <Newspaper className="size-8 shrink-0 text-accent-500" aria-hidden="true" />
      <div className="flex-1">
        <h2 className="font-display text-base font-semibold">{texts.newsTitle}</h2>
        <p className="text-sm text-ink-muted">{texts.newsText}</p>
      </div>
      <button type="button" onClick={() => void openExternallyOrInNewWindow(dashboardSettings.blogUrl).catch((error: unknown) => console.warn("[Dashboard] blog:", error))}
        className="flex items-center gap-1.5 rounded-lg border border-line bg-surface px-4 py-2 text-sm font-medium hover:bg-surface-muted">
        {texts.visitBlog}
        <ExternalLink className="size-3.5" aria-hidden="true" />
      </button>
    </section>
  );
}
