import { Inbox, Loader2, Mail } from "lucide-react";
import { useEffect, useRef, useState } from "react";
import { useNavigate } from "react-router-dom";
import { useApiQuery } from "@/core/data";
import { useLanguage } from "@/core/i18n";
import { accountKeys, getIntegrations } from "@/features/account";
import { generateFAQFromMailbox, syncMailboxToKnowledge } from "../api";
import { KnowledgeDialog, primaryButton, secondaryButton } from "../ui";
import {
  CLOSE_AFTER_SUCCESS_MS, connectedProviders, EMAIL_COUNTS, IMPORT_STEP_COUNT, runMailboxImport, shownPercent, STEP_ADVANCE_MS,
  stepForPhase, type ImportOutput, type ImportState, type MailboxProvider,
} from "./mailboxImport";
import { mailboxImportTexts } from "./texts";

const operations = {
  generateFaqs: (provider: MailboxProvider, count: number) => generateFAQFromMailbox({ provider, num_emails: count }),
  importKnowledge: (provider: MailboxProvider, count: number) => syncMailboxToKnowledge({ provider, num_emails: count }),
};

const providerNames: Record<MailboxProvider, string> = { gmail: "Gmail", outlook: "Outlook" };

interface MailboxImportDialogProps {
  open: boolean;
  onOpenChange: (open: boolean) => void;
  /** The import worked: the lists have something new. */
  onImported: () => void;
}

export function MailboxImportDialog({ open, onOpenChange, onImported }: MailboxImportDialogProps) {
  if (!open) return null;
  return <MailboxImportBody onOpenChange={onOpenChange} onImported={onImported} />;
}

function MailboxImportBody({ onOpenChange, onImported }: Omit<MailboxImportDialogProps, "open">) {
  const { language } = useLanguage();
  const texts = mailboxImportTexts(language);
  const navigate = useNavigate();
  const integrations = useApiQuery({ queryKey: accountKeys.integrations, queryFn: getIntegrations, onError: (error) => console.warn("[MailboxImport] integrations:", error) });
  const providers = connectedProviders(integrations.data ?? []);
  const [output, setOutput] = useState<ImportOutput>("faq");
  const [provider, setProvider] = useState<MailboxProvider | null>(null);
  const [count, setCount] = useState<number>(100);
  const [state, setState] = useState<ImportState | null>(null);
  const [tick, setTick] = useState(0);
  const alive = useRef(true);
  useEffect(() => () => { alive.current = false; }, []);
  const chosen = provider ?? providers[0] ?? null;

  const checking = integrations.data === undefined && integrations.loading;
  const running = state?.running ?? false;
  const phaseStep = stepForPhase(state?.phase ?? null);
  const step = phaseStep ?? tick % IMPORT_STEP_COUNT;

  // Without a phase the steps move on by themselves while the import runs.
  useEffect(() => {
    if (!running || phaseStep !== null) return;
    const timer = window.setInterval(() => setTick((value) => value + 1), STEP_ADVANCE_MS);
    return () => window.clearInterval(timer);
  }, [running, phaseStep]);

  useEffect(() => {
    if (!state?.succeeded) return;
    const timer = window.setTimeout(() => {
      onImported();
      onOpenChange(false);
    }, CLOSE_AFTER_SUCCESS_MS);
    return () => window.clearTimeout(timer);
  }, [state?.succeeded, onImported, onOpenChange]);

  const start = () => {
    if (!chosen) return;
    setTick(0);
    void runMailboxImport(output, chosen, count, operations, language, (next) => alive.current && setState(next));
  };

  const goToIntegrations = () => {
    onOpenChange(false);
    void navigate("/integrations");
  };

  const radio = (value: ImportOutput, label: string, hint?: string) => (
    <label className={`flex cursor-pointer flex-col rounded-xl border p-3 text-sm ${output === value ? "border-accent-500 bg-accent-50 dark:bg-accent-500/10" : "border-line"}`}>
      <span className="flex items-center gap-2 font-medium">
        <input type="radio" name="mailbox-output" value={value} checked={output === value} onChange={() => setOutput(value)} className="accent-accent-600" />{label}
      </span>
      {hint && <span className="mt-1 pl-6 text-xs text-ink-muted">{hint}</span>}
    </label>
  );

  let body;
  if (checking) {
    body = <p role="status" className="flex items-center gap-2 py-6 text-sm text-ink-muted"><Loader2 className="size-4 animate-spin" aria-hidden="true" />{texts.checking}</p>;
  } else if (state === null && providers.length === 0) {
    body = (
      <div className="flex flex-col items-center gap-2 py-4 text-center">
        <Inbox className="size-8 text-ink-muted" aria-hidden="true" />
        <p className="font-medium">{texts.noMailbox}</p>
        <p className="text-sm text-ink-muted">{texts.noMailboxHint}</p>
        <button type="button" className={`${primaryButton} mt-2`} onClick={goToIntegrations}>{texts.goToIntegrations}</button>
      </div>
    );
  } else if (state === null) {
    body = (
      <div className="flex flex-col gap-4">
        <p className="text-sm text-ink-muted">{texts.description}</p>
        <fieldset className="flex flex-col gap-2">
          <legend className="mb-2 text-sm font-semibold">{texts.output}</legend>
          {radio("faq", texts.faqOnly)}
          {radio("knowledge", texts.knowledgeOnly, texts.knowledgeHint)}
          {radio("both", texts.both)}
        </fieldset>
        <fieldset>
          <legend className="mb-2 text-sm font-semibold">{texts.provider}</legend>
          <div className="flex gap-2">
            {providers.map((entry) => (
              <button key={entry} type="button" aria-pressed={chosen === entry} onClick={() => setProvider(entry)}
                className={`${secondaryButton} ${chosen === entry ? "border-accent-500 bg-accent-50 text-accent-700 dark:bg-accent-500/10 dark:text-accent-200" : ""}`}>
                <Mail className="size-4" aria-hidden="true" />{providerNames[entry]}
              </button>
            ))}
          </div>
        </fieldset>
        <label className="flex flex-col gap-1 text-sm font-semibold">
          {texts.emailCount}
          <select value={count} onChange={(event) => setCount(Number(event.target.value))}
            className="rounded-lg border border-line bg-surface px-3 py-2 text-sm font-normal outline-none focus:border-accent-500">
            {EMAIL_COUNTS.map((value) => <option key={value} value={value}>{value}</option>)}
          </select>
          <span className="text-xs font-normal text-ink-muted">{texts.emailCountHint}</span>
        </label>
        <div className="flex justify-end gap-2">
          <button type="button" className={secondaryButton} onClick={() => onOpenChange(false)}>{texts.cancel}</button>
          <button type="button" className={primaryButton} onClick={start} disabled={!chosen}>{texts.start}</button>
        </div>
      </div>
    );
  } else {
    body = <ImportProgress state={state} step={step} texts={texts} onRetry={start} onClose={() => onOpenChange(false)} />;
  }

  return (
    <KnowledgeDialog open title={texts.title} onOpenChange={onOpenChange} dismissible={!running} closeLabel={texts.close}>
      {body}
    </KnowledgeDialog>
  );
}

function ImportProgress({ state, step, texts, onRetry, onClose }: { state: ImportState; step: number; texts: ReturnType<typeof mailboxImportTexts>; onRetry: () => void; onClose: () => void }) {
  const percent = shownPercent(state.progress, step);
  const [heading, subtext] = texts.steps[step] ?? texts.steps[0]!;
  const statistics = state.statistics;
  const figures: [string, number | null | undefined][] = statistics
    ? [[texts.emailsScanned, statistics.emailsScanned ?? statistics.emailsIncluded], [texts.threadsFound, statistics.threadsFound], [texts.qaPairs, statistics.qaPairsFound], [texts.faqsCreated, statistics.faqsCreated]]
    : [];
  return (
    <div className="flex flex-col items-center gap-4 text-center">
      <div className="relative flex size-24 items-center justify-center rounded-full"
        style={{ background: `conic-gradient(var(--color-accent-500, #6366f1) ${percent * 3.6}deg, var(--norva-line) 0deg)` }}
        role="progressbar" aria-valuemin={0} aria-valuemax={100} aria-valuenow={percent}>
        <div className="flex size-20 items-center justify-center rounded-full bg-surface font-display text-xl font-semibold">{percent}%</div>
      </div>
      {state.error === null ? (
        <>
          <div>
            <p className="font-semibold">{state.message || heading}</p>
            <p className="text-sm text-ink-muted">{subtext}</p>
          </div>
          <div className="flex gap-1.5" aria-hidden="true">
            {Array.from({ length: IMPORT_STEP_COUNT }, (_, index) => (
              <span key={index} className={`size-2 rounded-full ${index === step ? "bg-accent-600" : index < step ? "bg-accent-300" : "bg-line"}`} />
            ))}
          </div>
        </>
      ) : (
        <>
          <p className="font-semibold">{texts.syncCompleted}</p>
          <p role="alert" className="w-full rounded-xl bg-red-50 p-3 text-sm text-red-800 dark:bg-red-500/10 dark:text-red-200">⚠️ {state.error}</p>
        </>
      )}
      {figures.some(([, value]) => value !== null && value !== undefined) && (
        <dl className="grid w-full grid-cols-2 gap-2">
          {figures.filter(([, value]) => value !== null && value !== undefined).map(([label, value]) => (
            <div key={label} className="rounded-xl bg-surface-muted p-2">
              <dt className="text-xs text-ink-muted">{label}</dt>
              <dd className="font-semibold">{value}</dd>
            </div>
          ))}
        </dl>
      )}
      <div className="flex gap-2">
        {state.error !== null && <button type="button" className={primaryButton} onClick={onRetry}>{texts.tryAgain}</button>}
        <button type="button" className={secondaryButton} onClick={onClose}>{texts.close}</button>
      </div>
    </div>
  );
}
