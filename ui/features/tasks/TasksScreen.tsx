import { AlertTriangle, CheckCheck, Clock, Loader2, Plus, Search, X } from "lucide-react";
import { useCallback, useEffect, useMemo, useState } from "react";
import { useNavigate } from "react-router-dom";
import { ConfirmDialog } from "@/core/dialogs/ConfirmDialog";
import { SyncStatusBanner, useSyncingStatus } from "@/features/account";
import { localeForLanguage, useLanguage, useTexts } from "@/core/i18n";
import { useToast } from "@/frame/toast";
import { completeAllTasks, createTask, deleteTask, restoreTask, undoCompleteAllTasks, updateTask } from "./api";
import { createBody, editBody, emptyTaskForm, formFromTask, type TaskFormValues } from "./taskForm";
import { groupItems, isOpen, matchesSearch, progressPercent, sectionsFor, taskFilters, type TaskFilter } from "./taskGroups";
import { TaskDetailPanel } from "./TaskDetailPanel";
import { TaskFormDialog } from "./TaskFormDialog";
import type { TaskListItem } from "./taskRecords";
import { TaskSection } from "./TaskSection";
import { taskTexts } from "./texts";
import { useNow } from "./useNow";
import { useTaskList, withStatus } from "./useTaskList";

interface FormState {
  open: boolean;
  editing: TaskListItem | null;
  initial: TaskFormValues;
}

const closedForm: FormState = { open: false, editing: null, initial: emptyTaskForm };

/** "/tasks": tasks and deal activities together, by day, with completion, creation and undo. */
export function TasksScreen() {
  const texts = useTexts(taskTexts);
  const { language } = useLanguage();
  const locale = localeForLanguage(language);
  const toast = useToast();
  const navigate = useNavigate();
  const now = useNow();
  const syncing = useSyncingStatus();
  const [filter, setFilter] = useState<TaskFilter>("all");
  const [search, setSearch] = useState("");
  const [includeArchived, setIncludeArchived] = useState(false);
  const [selectedId, setSelectedId] = useState<string | null>(null);
  const [form, setForm] = useState<FormState>(closedForm);
  const [confirming, setConfirming] = useState(false);
  const [clearing, setClearing] = useState(false);
  const list = useTaskList(includeArchived, { onToggleFailed: () => toast.error(texts.updateFailed, texts.tryAgain) });
  const { items: allItems, setItems, reload } = list;

  const items = useMemo(() => (allItems ?? []).filter((item) => matchesSearch(item, search)), [allItems, search]);
  const groups = useMemo(() => groupItems(items, now), [items, now]);
  const sections = sectionsFor(filter, groups);
  const selected = allItems?.find((item) => item.id === selectedId) ?? null;
  const openCount = (allItems ?? []).filter(isOpen).length;

  const openCreate = useCallback(() => setForm({ open: true, editing: null, initial: emptyTaskForm }), []);
  const openEdit = (item: TaskListItem) => item.task && setForm({ open: true, editing: item, initial: formFromTask(item.task) });
  const openEmail = (emailId: string) => navigate(`/inbox/${encodeURIComponent(emailId)}`);

  useEffect(() => {
    const handleKey = (event: KeyboardEvent) => {
      if ((event.ctrlKey || event.metaKey) && !event.altKey && !event.shiftKey && event.key.toLowerCase() === "n") {
        event.preventDefault();
        openCreate();
      }
    };
    window.addEventListener("keydown", handleKey);
    return () => window.removeEventListener("keydown", handleKey);
  }, [openCreate]);

  const handleSubmit = async (values: TaskFormValues): Promise<boolean> => {
    try {
      if (form.editing) {
        await updateTask(form.editing.id, editBody(values));
        toast.success(texts.taskSaved);
      } else {
        const answer = await createTask(createBody(values));
        if (!answer.success) throw new Error("not created");
        toast.success(texts.taskCreated);
      }
      setForm(closedForm);
      void reload();
      return true;
    } catch (error) {
      console.error("[Tasks] Saving the task failed:", error);
      if (form.editing) toast.error(texts.saveFailed, error instanceof Error && error.message !== "not created" ? error.message : texts.tryAgain);
      else toast.error(texts.createFailed, texts.createFailedHint);
      return false;
    }
  };

  // Gone from the list at once; the notice's Undo brings it back from the service.
  const handleDelete = async (item: TaskListItem) => {
    if (selectedId === item.id) setSelectedId(null);
    const previous = allItems;
    setItems((current) => current?.filter((entry) => entry.id !== item.id));
    try {
      await deleteTask(item.id);
      toast.addToast({
        type: "success",
        title: texts.taskDeleted,
        message: item.title,
        duration: 8000,
        action: {
          label: texts.undo,
          onClick: () => {
            restoreTask(item.id)
              .then(() => reload())
              .catch(() => toast.error(texts.undoFailed, texts.tryAgain));
          },
        },
      });
    } catch (error) {
      console.error("[Tasks] Delete failed:", error);
      setItems(() => previous);
      toast.error(texts.deleteFailed, texts.tryAgain);
    }
  };

  const handleCompleteAll = async () => {
    setClearing(true);
    try {
      const answer = await completeAllTasks();
      if (!answer.success) throw new Error("refused");
      setItems((current) => withStatus(current, new Set((current ?? []).filter(isOpen).map((item) => item.id)), () => "completed"));
      setConfirming(false);
      const restore = answer.completedIds.map((id) => ({ id, original_status: answer.originalStatuses[id] ?? "pending" }));
      toast.addToast({
        type: "success",
        title: texts.allDone,
        duration: 8000,
        action:
          restore.length > 0
            ? {
                label: texts.undo,
                onClick: () => {
                  undoCompleteAllTasks(restore)
                    .then((undone) => {
                      if (!undone.success) throw new Error("refused");
                      const statuses = new Map(restore.map((entry) => [entry.id, entry.original_status]));
                      setItems((current) => withStatus(current, new Set(statuses.keys()), (item) => (statuses.get(item.id) === "suggested" ? "suggested" : "pending")));
                    })
                    .catch(() => toast.error(texts.undoFailed, texts.tryAgain));
                },
              }
            : undefined,
      });
    } catch (error) {
      console.error("[Tasks] Completing all failed:", error);
      toast.error(texts.markFailed, texts.tryAgain);
    } finally {
      setClearing(false);
    }
  };

  const percent = progressPercent(items);
  const filterLabels: Record<TaskFilter, string> = { all: texts.all, today: texts.today, upcoming: texts.upcoming, completed: texts.completed };
  const emptyList = allItems !== undefined && allItems.length === 0;

  return (
    <div className="flex h-full min-h-0 text-ink">
      <div className="flex min-w-0 flex-1 flex-col overflow-y-auto bg-surface-muted/30">
        <header className="flex flex-wrap items-center gap-3 px-6 pt-6 pb-3">
          <h1 className="font-display text-2xl font-semibold">{texts.title}</h1>
          <div className="ml-auto flex items-center gap-2">
            <button
              type="button"
              disabled={openCount === 0}
              onClick={() => setConfirming(true)}
              className="flex items-center gap-1.5 rounded-lg border border-line px-3 py-1.5 text-sm font-medium hover:bg-surface-muted disabled:opacity-50"
            >
              <CheckCheck className="size-4" aria-hidden="true" />
              {texts.clearAll}
            </button>
            <button type="button" onClick={openCreate} className="flex items-center gap-1.5 rounded-lg bg-accent-600 px-3 py-1.5 text-sm font-semibold text-white hover:bg-accent-700">
              <Plus className="size-4" aria-hidden="true" />
              {texts.newTask}
              <kbd className="ml-1 hidden rounded bg-white/20 px-1 text-[10px] font-medium sm:inline">⌘N</kbd>
            </button>
          </div>
        </header>
        <div className="flex flex-wrap items-center gap-2 px-6 pb-3">
          <label className="relative min-w-56 flex-1">
            <span className="sr-only">{texts.searchPlaceholder}</span>
            <Search className="pointer-events-none absolute top-1/2 left-3 size-4 -translate-y-1/2 text-ink-muted" aria-hidden="true" />
            <input
              type="search"
              value={search}
              onChange={(event) => setSearch(event.target.value)}
              placeholder={texts.searchPlaceholder}
              className="w-full rounded-lg border border-line bg-surface py-1.5 pr-8 pl-9 text-sm outline-none focus:border-accent-500"
            />
            {search && (
              <button type="button" onClick={() => setSearch("")} aria-label={texts.clear} className="absolute top-1/2 right-2 -translate-y-1/2 rounded p-0.5 text-ink-muted hover:bg-surface-muted">
                <X className="size-3.5" aria-hidden="true" />
              </button>
            )}
          </label>
          <div className="flex rounded-lg border border-line bg-surface p-0.5" role="group" aria-label={texts.filterLabel}>
            {taskFilters.map((entry) => (
              <button
                key={entry}
                type="button"
                aria-pressed={filter === entry}
                onClick={() => setFilter(entry)}
                className={`rounded-md px-3 py-1 text-sm font-medium ${filter === entry ? "bg-accent-600 text-white" : "text-ink-muted hover:bg-surface-muted"}`}
              >
                {filterLabels[entry]}
              </button>
            ))}
          </div>
          <button
            type="button"
            aria-pressed={includeArchived}
            onClick={() => setIncludeArchived((value) => !value)}
            title={includeArchived ? texts.hideArchive : texts.showArchive}
            aria-label={includeArchived ? texts.hideArchive : texts.showArchive}
            className="rounded-lg border border-line p-2 text-ink-muted hover:bg-surface-muted aria-pressed:border-accent-500 aria-pressed:text-accent-600"
          >
            <Clock className="size-4" aria-hidden="true" />
          </button>
        </div>
        {allItems && allItems.length > 0 && (
          <div className="flex items-center gap-3 px-6 pb-4" aria-label={texts.progress}>
            <div className="h-1.5 flex-1 overflow-hidden rounded-full bg-line/60" role="progressbar" aria-valuenow={percent} aria-valuemin={0} aria-valuemax={100} aria-label={texts.progress}>
              <div className="h-full rounded-full bg-accent-500 transition-[width] duration-200" style={{ width: `${percent}%` }} />
            </div>
            <span className="text-xs font-semibold text-ink-muted tabular-nums">{percent}%</span>
          </div>
        )}
        {syncing && (
          <div className="px-6 pb-3">
            <SyncStatusBanner syncing />
          </div>
        )}
        <main className="flex-1 px-6 pb-8">
          {list.loading ? (
            <div className="flex justify-center py-16" role="status" aria-label={texts.title}>
              <Loader2 className="size-6 animate-spin text-accent-500" aria-hidden="true" />
            </div>
          ) : list.error && !allItems ? (
            <div role="alert" className="mx-auto mt-10 max-w-md rounded-2xl border border-line bg-surface p-6 text-center">
              <AlertTriangle className="mx-auto size-6 text-amber-500" aria-hidden="true" />
              <p className="mt-2 font-medium">{texts.loadFailed}</p>
              <button type="button" onClick={() => void reload()} className="mt-4 rounded-lg border border-line px-4 py-1.5 text-sm font-medium hover:bg-surface-muted">
                {texts.retry}
              </button>
            </div>
          ) : emptyList ? (
            <div className="mx-auto mt-16 max-w-sm text-center">
              <CheckCheck className="mx-auto size-10 text-accent-500" aria-hidden="true" />
              <p className="mt-3 font-display text-lg font-semibold">{texts.emptyTitle}</p>
              <p className="mt-1 text-sm text-ink-muted">{texts.emptyText}</p>
              <button type="button" onClick={openCreate} className="mt-5 rounded-lg bg-accent-600 px-4 py-2 text-sm font-semibold text-white hover:bg-accent-700">
                {texts.newTask}
              </button>
            </div>
          ) : (
            <div className="space-y-6">
              {sections.map((section) => (
                <TaskSection
                  key={section.key}
                  sectionKey={section.key}
                  items={section.items}
                  now={now}
                  locale={locale}
                  texts={texts}
                  selectedId={selectedId}
                  onSelect={(item) => setSelectedId(item.id)}
                  onToggle={list.toggle}
                  onEdit={openEdit}
                  onDelete={(item) => void handleDelete(item)}
                  onOpenEmail={openEmail}
                />
              ))}
            </div>
          )}
        </main>
      </div>
      {selected && (
        <TaskDetailPanel
          item={selected}
          locale={locale}
          texts={texts}
          onClose={() => setSelectedId(null)}
          onToggle={() => list.toggle(selected)}
          onEdit={() => openEdit(selected)}
          onDelete={() => void handleDelete(selected)}
          onOpenEmail={openEmail}
        />
      )}
      <TaskFormDialog open={form.open} initial={form.initial} editing={form.editing !== null} texts={texts} onClose={() => setForm(closedForm)} onSubmit={handleSubmit} />
      <ConfirmDialog
        open={confirming}
        icon={CheckCheck}
        title={texts.confirmTitle}
        description={`${openCount} ${texts.confirmText}`}
        cancelLabel={texts.cancel}
        confirmLabel={clearing ? texts.clearing : texts.confirmYes}
        onAnswer={(yes) => (yes ? void handleCompleteAll() : setConfirming(false))}
      />
    </div>
  );
}

