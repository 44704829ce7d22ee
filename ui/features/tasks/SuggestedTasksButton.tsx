import * as Popover from "@radix-ui/react-popover";
import { ListChecks, Loader2, X } from "lucide-react";
import { useState } from "react";
import { useApiQuery, useQueryClient } from "@/core/data";
import { localeForLanguage, useLanguage, useTexts } from "@/core/i18n";
import { useToast } from "@/frame/toast";
import { acceptAllSuggestedTasks, acceptSuggestedTask, getSuggestedTasks, rejectAllSuggestedTasks, rejectSuggestedTask, type SuggestedTask } from "./api";
import { taskKeys } from "./queryKeys";
import { daysUntil, localDay } from "./taskGroups";
import { suggestedTaskTexts } from "./texts";

interface SuggestedTasksButtonProps {
  emailId: string;
  /** The toolbar's button style, so the button sits among its neighbours. */
  className: string;
  /** Only a tooltip in a narrow pane. */
  narrow: boolean;
}

const priorityTone: Record<string, string> = {
  high: "text-red-600 dark:text-red-400",
  medium: "text-amber-600 dark:text-amber-400",
  low: "text-sky-600 dark:text-sky-400",
};

/** "Extracted tasks" in the e-mail view: the count of the message's proposals, each to add or reject. */
export function SuggestedTasksButton({ emailId, className, narrow }: SuggestedTasksButtonProps) {
  const texts = useTexts(suggestedTaskTexts);
  const { language } = useLanguage();
  const toast = useToast();
  const client = useQueryClient();
  const [busy, setBusy] = useState<string | null>(null);
  const queryKey = taskKeys.suggested(emailId);
  const query = useApiQuery({ queryKey, queryFn: (signal) => getSuggestedTasks(emailId, signal) });
  const suggestions = query.data ?? [];
  if (suggestions.length === 0) return null;

  const remove = (ids: string[] | "all") =>
    query.setData((current) => (ids === "all" ? [] : (current ?? []).filter((entry) => !ids.includes(entry.id))));
  const tasksChanged = () => void client.invalidateQueries({ queryKey: taskKeys.all, refetchType: "active" });

  const run = async (id: string, work: () => Promise<void>, done: () => void, failed: () => void) => {
    setBusy(id);
    try {
      await work();
      done();
    } catch (error) {
      console.warn("[SuggestedTasks]", error);
      failed();
    } finally {
      setBusy(null);
    }
  };
  const handleAccept = (task: SuggestedTask) =>
    run(task.id, () => acceptSuggestedTask(emailId, task.id), () => {
      remove([task.id]);
      toast.success(texts.taskAdded);
      tasksChanged();
    }, () => toast.error(texts.addFailed));
  const handleReject = (task: SuggestedTask) => run(task.id, () => rejectSuggestedTask(emailId, task.id), () => remove([task.id]), () => {});
  const handleAcceptAll = () =>
    run("all", () => acceptAllSuggestedTasks(emailId), () => {
      toast.success(`${suggestions.length} ${texts.actionsAdded}`);
      remove("all");
      tasksChanged();
    }, () => toast.error(texts.addAllFailed));
  const handleRejectAll = () => run("all", () => rejectAllSuggestedTasks(emailId), () => remove("all"), () => {});

  const locale = localeForLanguage(language);
  const dueLabel = (due: string | undefined) => {
    const days = daysUntil(due, new Date());
    if (days === null) return null;
    if (days === 0) return texts.today;
    if (days === 1) return texts.tomorrow;
    return new Intl.DateTimeFormat(locale, { day: "numeric", month: "short" }).format(localDay(due) as Date);
  };
  const priorityText = (priority: string) => (priority === "high" || priority === "medium" || priority === "low" ? texts[priority] : priority);

  return (
    <Popover.Root>
      <Popover.Trigger className={className} title={narrow ? texts.extractedTasks : undefined}>
        <ListChecks size={14} className="text-orange-500" aria-hidden />
        <span className={narrow ? "sr-only" : undefined}>{texts.extractedTasks}</span>
        <span className="rounded-full bg-orange-500 px-1.5 text-[10px] font-semibold text-white" data-testid="extracted-task-count">
          {suggestions.length}
        </span>
      </Popover.Trigger>
      <Popover.Portal>
        <Popover.Content align="start" sideOffset={6} className="z-40 w-96 max-w-[90vw] rounded-xl border border-line bg-surface p-2 text-sm text-ink shadow-xl">
          <div className="flex items-center justify-between px-2 py-1">
            <p className="text-xs font-semibold text-ink-muted">
              {texts.extractedTasks} ({suggestions.length})
            </p>
            <div className="flex gap-1">
              <button type="button" disabled={busy !== null} onClick={() => void handleAcceptAll()} className="rounded-md px-2 py-1 text-xs font-medium text-accent-600 hover:bg-accent-50 disabled:opacity-50 dark:text-accent-300 dark:hover:bg-accent-500/10">
                {texts.addAll}
              </button>
              <button type="button" disabled={busy !== null} onClick={() => void handleRejectAll()} className="rounded-md px-2 py-1 text-xs font-medium text-ink-muted hover:bg-surface-muted disabled:opacity-50">
                {texts.rejectAll}
              </button>
            </div>
          </div>
          <ul>
            {suggestions.map((task) => {
              const due = dueLabel(task.dueDate);
              return (
                <li key={task.id} className="flex items-start gap-1">
                  <button
                    type="button"
                    disabled={busy !== null}
                    title={texts.add}
                    onClick={() => void handleAccept(task)}
                    className="flex flex-1 items-start gap-2 rounded-lg px-2 py-2 text-left hover:bg-surface-muted disabled:opacity-60"
                  >
                    {busy === task.id && <Loader2 className="mt-0.5 size-4 shrink-0 animate-spin text-accent-500" aria-hidden />}
                    <span className="flex-1">
                      <span className="block">{task.taskDescription}</span>
                      <span className="mt-0.5 flex gap-2 text-xs">
                        {due && <span className="text-ink-muted">{due}</span>}
                        <span className={priorityTone[task.priority] ?? "text-ink-muted"}>{priorityText(task.priority)}</span>
                      </span>
                    </span>
                  </button>
                  <button type="button" disabled={busy !== null} onClick={() => void handleReject(task)} title={texts.reject} aria-label={texts.reject} className="mt-1.5 rounded-md p-1 text-ink-muted hover:bg-surface-muted disabled:opacity-50">
                    <X className="size-3.5" aria-hidden />
                  </button>
                </li>
              );
            })}
          </ul>
        </Popover.Content>
      </Popover.Portal>
    </Popover.Root>
  );
}
