import { BookOpen, HelpCircle, Search, type LucideIcon } from "lucide-react";
import { useEffect, useRef, useState } from "react";
import { useLanguage } from "@/core/i18n";
import { localeForLanguage } from "@/core/i18n";
import { animatedValue, COUNTER_ANIMATION_MS, type KnowledgeCounters } from "../knowledgeRules";

/** A number that counts from its old value to a new one instead of jumping. */
export function useAnimatedCount(target: number): number {
  const [shown, setShown] = useState(target);
  const from = useRef(target);
  useEffect(() => {
    const start = performance.now();
    const origin = from.current;
    if (origin === target) return;
    let frame = requestAnimationFrame(function step(now) {
      const value = animatedValue(origin, target, now - start);
      from.current = value;
      setShown(value);
      if (now - start < COUNTER_ANIMATION_MS) frame = requestAnimationFrame(step);
    });
    return () => cancelAnimationFrame(frame);
  }, [target]);
  return shown;
}

function Counter({ icon: Icon, value, label }: { icon: LucideIcon; value: number; label: string }) {
  const { language } = useLanguage();
  const shown = useAnimatedCount(value);
  return (
    <div className="flex items-center gap-3 rounded-xl bg-surface-muted p-4">
      <Icon className="size-5 text-accent-600 dark:text-accent-300" aria-hidden="true" />
      <div>
        <p className="font-display text-2xl font-semibold tabular-nums" aria-label={`${value} ${label}`}>{shown.toLocaleString(localeForLanguage(language))}</p>
        <p className="text-xs text-ink-muted">{label}</p>
      </div>
    </div>
  );
}

export function OverviewCounters({ counters, labels }: { counters: KnowledgeCounters; labels: { faqs: string; documents: string; searches: string } }) {
  return (
    <div className="grid grid-cols-1 gap-3 sm:grid-cols-3">
      <Counter icon={HelpCircle} value={counters.faqs} label={labels.faqs} />
      <Counter icon={BookOpen} value={counters.documents} label={labels.documents} />
      <Counter icon={Search} value={counters.searches} label={labels.searches} />
    </div>
  );
}
