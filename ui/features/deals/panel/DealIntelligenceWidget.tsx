import { AlertTriangle, ArrowRight, Lightbulb, Mail, RefreshCw, Sparkles } from "lucide-react";
import { useNavigate } from "react-router-dom";
import { localeForLanguage, useLanguage, useTexts } from "@/core/i18n";
import type { DealAnalysis, DealSignal } from "../dealRecords";
import { grade, healthWarning, visibleSignals } from "./dealPanelRules";
import { panelTexts, type PanelTexts } from "./panelTexts";
import { signalPresentation, toneClasses } from "./signalTypes";
import { useDealIntelligence } from "./useDealIntelligence";

const gradeBar = { high: "bg-emerald-500", medium: "bg-amber-500", low: "bg-red-500" } as const;
const severityClasses: Record<string, string> = {
  high: "bg-red-500/10 text-red-700 dark:text-red-300",
  medium: "bg-amber-500/10 text-amber-700 dark:text-amber-300",
  low: "bg-sky-500/10 text-sky-700 dark:text-sky-300",
};

function useTimeFormat(texts: PanelTexts) {
  const { language } = useLanguage();
  const locale = localeForLanguage(language);
  return (value: string | null | undefined) => {
    if (!value) return texts.never;
    const date = new Date(value);
    if (Number.isNaN(date.getTime())) return texts.unknownTime;
    return date.toLocaleString(locale, { day: "numeric", month: "short", hour: "2-digit", minute: "2-digit" });
  };
}

/** The AI analysis of a deal: win score with its factors, risks, next actions and the mail signals. */
export function DealIntelligenceWidget({ dealId }: { dealId: string }) {
  const texts = useTexts(panelTexts);
  const { intelligence, loading, analyzing, failed, retry, analyze } = useDealIntelligence(dealId);
  const analysis = intelligence?.analysis;

  let body;
  if (failed) {
    body = (
      <div role="alert" className="flex flex-col items-start gap-2 text-sm">
        <p className="text-red-700 dark:text-red-300">{texts.analysisFailed}</p>
        <button type="button" onClick={() => void retry()} className="rounded-lg border border-line px-3 py-1.5 text-sm font-medium hover:bg-surface-muted">
          {texts.tryAgain}
        </button>
      </div>
    );
  } else if (loading) {
    body = (
      <div className="animate-pulse space-y-2" aria-busy="true" aria-label={texts.loading}>
        <div className="h-4 w-1/3 rounded bg-surface-muted" />
        <div className="h-2 w-full rounded bg-surface-muted" />
        <div className="h-3 w-2/3 rounded bg-surface-muted" />
      </div>
    );
  } else if (!analysis) {
    body = (
      <div className="flex flex-col items-center gap-2 py-3 text-center text-sm">
        <Sparkles className="size-5 text-accent-600" aria-hidden="true" />
        <p className="font-semibold">{texts.noAnalysis}</p>
        <p className="text-ink-muted">{texts.noAnalysisHint}</p>
        <button type="button" disabled={analyzing} onClick={() => void analyze()}
          className="mt-1 rounded-lg bg-accent-600 px-3 py-1.5 text-sm font-semibold text-white hover:bg-accent-700 disabled:opacity-60">
          {analyzing ? texts.analyzing : texts.runAnalysis}
        </button>
      </div>
    );
  } else {
    body = <AnalysisView analysis={analysis} signals={intelligence?.signals ?? []} texts={texts} />;
  }

  return (
    <section aria-labelledby="deal-analysis-title" className="rounded-xl border border-line p-4">
      <div className="mb-3 flex items-center gap-2">
        <Sparkles className="size-4 text-accent-600" aria-hidden="true" />
        <h3 id="deal-analysis-title" className="flex-1 text-sm font-semibold">{texts.aiAnalysis}</h3>
        {analysis && (
          <button type="button" title={texts.updateAnalysis} aria-label={texts.updateAnalysis} disabled={analyzing} onClick={() => void analyze()}
            className="rounded p-1 text-ink-muted hover:bg-surface-muted disabled:opacity-50">
            <RefreshCw className={`size-4 ${analyzing ? "animate-spin" : ""}`} aria-hidden="true" />
          </button>
        )}
      </div>
      {analyzing && analysis && <p className="mb-2 text-xs text-ink-muted" role="status">{texts.analyzing}</p>}
      {body}
    </section>
  );
}

function AnalysisView({ analysis, signals, texts }: { analysis: DealAnalysis; signals: DealSignal[]; texts: PanelTexts }) {
  const navigate = useNavigate();
  const { language } = useLanguage();
  const formatTime = useTimeFormat(texts);
  const score = Math.round(analysis.winScore);
  const level = grade(score);
  const warning = healthWarning(analysis.healthScore);
  const shown = visibleSignals(signals);
  const gradeLabel = { high: texts.gradeHigh, medium: texts.gradeMedium, low: texts.gradeLow }[level];
  return (
    <div className="space-y-4 text-sm">
      <div>
        <div className="flex items-baseline justify-between">
          <span className="text-ink-muted">{texts.probability}</span>
          <span className="text-lg font-semibold" data-grade={level}>{score}%<span className="sr-only"> ({gradeLabel})</span></span>
        </div>
        <div className="mt-1 h-2 rounded-full bg-surface-muted" aria-hidden="true">
          <div className={`h-2 rounded-full ${gradeBar[level]}`} style={{ width: `${Math.min(100, Math.max(0, score))}%` }} />
        </div>
        {warning && (
          <p className={`mt-1.5 flex items-center gap-1 text-xs font-medium ${warning === "atRisk" ? "text-red-600 dark:text-red-400" : "text-amber-600 dark:text-amber-400"}`}>
            <AlertTriangle className="size-3.5" aria-hidden="true" />
            {warning === "atRisk" ? texts.atRisk : texts.needsAttention}
          </p>
        )}
      </div>
      {analysis.factors.length > 0 && (
        <div>
          <h4 className="mb-1 text-xs font-semibold uppercase tracking-wide text-ink-muted">{texts.factors}</h4>
          <ul className="space-y-0.5">
            {analysis.factors.map((factor, index) => (
              <li key={index} className="flex justify-between gap-2">
                <span>{factor.factor}</span>
                <span className={`tabular-nums ${factor.impact < 0 ? "text-red-600 dark:text-red-400" : "text-ink-muted"}`}>
                  {factor.impact > 0 && index > 0 ? "+" : ""}{factor.impact}
                </span>
              </li>
            ))}
          </ul>
        </div>
      )}
      {analysis.riskFactors.length > 0 && (
        <div>
          <h4 className="mb-1 text-xs font-semibold uppercase tracking-wide text-ink-muted">{texts.riskFactors}</h4>
          <ul className="space-y-1.5">
            {analysis.riskFactors.map((risk, index) => {
              const entry = typeof risk === "string" ? { factor: risk, severity: "", mitigation: undefined } : risk;
              const severity = entry.severity.toLowerCase();
              return (
                <li key={index}>
                  <span className="flex items-center gap-1.5">
                    {severity && <span className={`rounded px-1.5 py-0.5 text-[11px] font-medium ${severityClasses[severity] ?? severityClasses.low}`}>{severity}</span>}
                    {entry.factor}
                  </span>
                  {entry.mitigation && (
                    <span className="mt-0.5 flex items-center gap-1 text-xs text-ink-muted"><ArrowRight className="size-3" aria-hidden="true" />{entry.mitigation}</span>
                  )}
                </li>
              );
            })}
          </ul>
        </div>
      )}
      {analysis.recommendations.length > 0 && (
        <div>
          <h4 className="mb-1 text-xs font-semibold uppercase tracking-wide text-ink-muted">{texts.recommendations}</h4>
          <ul className="space-y-1.5">
            {analysis.recommendations.map((recommendation, index) => {
              const entry = typeof recommendation === "string" ? { action: recommendation, reason: undefined } : recommendation;
              return (
                <li key={index} className="flex gap-1.5">
                  <Lightbulb className="mt-0.5 size-3.5 shrink-0 text-accent-600" aria-hidden="true" />
                  <span>
                    {entry.action}
                    {entry.reason && <span className="block text-xs text-ink-muted">{entry.reason}</span>}
                  </span>
                </li>
              );
            })}
          </ul>
        </div>
      )}
      {shown.length > 0 && (
        <div>
          <h4 className="mb-1 text-xs font-semibold uppercase tracking-wide text-ink-muted">{texts.recentSignals}</h4>
          <ul className="space-y-1.5">
            {shown.map((signal) => {
              const { label, tone } = signalPresentation(signal.signalType, language);
              const content = (
                <>
                  <span className="flex items-center gap-2">
                    <span className={`rounded px-1.5 py-0.5 text-[11px] font-medium ${toneClasses[tone]}`}>{label}</span>
                    <span className="ml-auto text-xs text-ink-muted">{formatTime(signal.signalAt ?? signal.createdAt)}</span>
                  </span>
                  {signal.description && <span className="mt-0.5 block text-xs text-ink-muted">{signal.description}</span>}
                </>
              );
              return (
                <li key={signal.id}>
                  {signal.emailId ? (
                    <button type="button" title={texts.openMail} onClick={() => navigate(`/inbox/${encodeURIComponent(signal.emailId!)}`)}
                      className="group block w-full rounded-lg p-1.5 text-left hover:bg-surface-muted focus-visible:outline-2 focus-visible:outline-accent-500">
                      {content}
                      <span className="mt-0.5 flex items-center gap-1 text-xs text-accent-700 dark:text-accent-300"><Mail className="size-3" aria-hidden="true" />{texts.openMail}</span>
                    </button>
                  ) : (
                    <div className="p-1.5">{content}</div>
                  )}
                </li>
              );
            })}
          </ul>
        </div>
      )}
      <p className="text-xs text-ink-muted">{texts.lastUpdated}{formatTime(analysis.lastAnalysisAt)}</p>
    </div>
  );
}
