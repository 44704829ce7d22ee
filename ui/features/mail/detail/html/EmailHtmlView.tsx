import { useMemo, useRef, useState } from "react";
import { ImageOff } from "lucide-react";
import { useTexts } from "@/core/i18n";
import { useTheme } from "@/core/theme";
import { openExternallyOrInNewWindow } from "@/frame/host";
import { detailTexts } from "../../texts";
import { FRAME_HEIGHT, frameDocument, frameHeight, looksLikeHtml, plainTextAsHtml } from "./frameDocument";
import { sanitiseMailHtml } from "./mailHtmlPolicy";

interface EmailHtmlViewProps {
  /** The body: HTML, or plain text that is shown with its lines. */
  body: string;
  /** Addresses of the message's own inline images by Content-ID. */
  inlineImages?: ReadonlyMap<string, string>;
}

const OUTSIDE_LINK = /^(?:https?:|mailto:)/i;

/**
 * A mail body in a frame that runs nothing: no scripts, no forms, no navigation, nothing remote
 * until "Show images". The frame shares the app's origin only so that its height can be measured;
 * without scripts inside, the mail cannot use that to reach the app. Links go to the system browser.
 */
export function EmailHtmlView({ body, inlineImages }: EmailHtmlViewProps) {
  const texts = useTexts(detailTexts);
  const { isDark } = useTheme();
  const [allowRemote, setAllowRemote] = useState(false);
  const [height, setHeight] = useState<number>(FRAME_HEIGHT.initial);
  const frameRef = useRef<HTMLIFrameElement>(null);

  const html = useMemo(() => (looksLikeHtml(body) ? body : plainTextAsHtml(body)), [body]);
  const clean = useMemo(() => sanitiseMailHtml(html, { allowRemote, inlineImages }), [html, allowRemote, inlineImages]);
  const document = useMemo(() => frameDocument(clean.html, isDark, allowRemote), [clean.html, isDark, allowRemote]);

  if (body.trim() === "") {
    return <p className="text-sm text-[#6b7280] italic dark:text-[#9ca3af]">{texts.noEmailContent}</p>;
  }

  const handleLoad = () => {
    const frameDocumentNode = frameRef.current?.contentDocument;
    if (!frameDocumentNode?.documentElement) return;
    setHeight(frameHeight(frameDocumentNode.documentElement.scrollHeight));
    frameDocumentNode.addEventListener("click", (event) => {
      const link = (event.target as Element | null)?.closest?.("a");
      if (!link) return;
      event.preventDefault();
      const address = link.getAttribute("href") ?? "";
      if (OUTSIDE_LINK.test(address)) void openExternallyOrInNewWindow(address);
    });
  };

  return (
    <div className="flex flex-col gap-2">
      {clean.remoteBlocked && !allowRemote && (
        <div className="flex items-center gap-2 rounded-lg border border-line bg-surface-muted px-3 py-1.5 text-xs text-ink-muted dark:bg-white/5">
          <ImageOff size={14} aria-hidden />
          <span className="flex-1">{texts.remoteContentBlocked}</span>
          <button
            type="button"
            className="rounded-md px-2 py-0.5 font-medium text-accent-600 hover:bg-accent-50 dark:text-accent-300 dark:hover:bg-accent-500/15"
            onClick={() => setAllowRemote(true)}
          >
            {texts.showImages}
          </button>
        </div>
      )}
      <iframe
        // A new frame per document, so a changed theme or "Show images" starts clean.
        key={document}
        ref={frameRef}
        title={texts.emailContent}
        sandbox="allow-same-origin"
        referrerPolicy="no-referrer"
        srcDoc={document}
        onLoad={handleLoad}
        className="w-full border-0 bg-transparent"
        style={{ height }}
      />
    </div>
  );
}
