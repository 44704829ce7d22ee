import { DndContext, DragOverlay, KeyboardSensor, PointerSensor, useSensor, useSensors, type DragEndEvent, type DragStartEvent } from "@dnd-kit/core";
import * as DropdownMenu from "@radix-ui/react-dropdown-menu";
import { Loader2, Plus, RefreshCw, Search, Settings, X } from "lucide-react";
import { useCallback, useEffect, useMemo, useState } from "react";
import { Navigate, useSearchParams } from "react-router-dom";
import { fillPlaceholders, localeForLanguage, useLanguage, useTexts } from "@/core/i18n";
import { localStore } from "@/core/session";
import { useAppMode } from "@/frame/appMode";
import { useQueryClient } from "@/core/data";
import { useToast } from "@/frame/toast";
import { acceptStageSuggestion, rejectStageSuggestion, type Deal, type StageSuggestion } from "../api";
import { boardStageLabels, dealStages, type BoardColumnKey, type DealStage } from "../dealStages";
import { dealKeys } from "../queryKeys";
import { boardTexts } from "../texts";
import { DealPanel } from "../panel/DealPanel";
import { DealUpdatesPanel } from "../updates/DealUpdatesPanel";
import { alwaysVisibleStages, columnKeys, filterDeals, formatMoney, groupColumns, neighbourColumnKey, type ViewMode } from "./boardModel";
import { BoardSettingsDialog } from "./BoardSettingsDialog";
import { boardStorageKeys, defaultBoardSettings, loadBoardPreferences, storeBoardSettings, type BoardSettings } from "./boardSettings";
import { CreateDealDialog } from "./CreateDealDialog";
import { DealCard } from "./DealCard";
import { DealColumn } from "./DealColumn";
import { MissingDealsPanel } from "./MissingDealsPanel";
import { useDealBoard } from "./useDealBoard";

/** The pipeline at "/deals": stage columns of deal cards moved by drag and drop or keyboard. */
export function DealBoard() {
  // Only a known e-mail-only mode sends the user away; while the mode loads the board waits.
  const { mode, showCRM } = useAppMode();
  if (mode === "email") return <Navigate to="/" replace />;
  if (!showCRM) return null;
  return <DealBoardScreen />;
}

function DealBoardScreen() {
  const texts = useTexts(boardTexts);
  const { language } = useLanguage();
  const locale = localeForLanguage(language);
  const toast = useToast();
  const queryClient = useQueryClient();
  const refreshUpdates = useCallback(() => void queryClient.invalidateQueries({ queryKey: dealKeys.notifications }), [queryClient]);
  const [viewMode, setViewMode] = useState<ViewMode>("advanced");
  const [visibleStages, setVisibleStages] = useState<DealStage[]>([...dealStages]);
  const [settings, setSettings] = useState<BoardSettings>(defaultBoardSettings);
  const [searchText, setSearchText] = useState("");
  const [errorBanner, setErrorBanner] = useState<string | null>(null);
  const [creating, setCreating] = useState(false);
  const [editingSettings, setEditingSettings] = useState(false);
  const [showMissing, setShowMissing] = useState(false);
  const [selectedId, setSelectedId] = useState<string | null>(null);
  const [dragged, setDragged] = useState<Deal | null>(null);
  const [announcement, setAnnouncement] = useState("");
  const [searchParams, setSearchParams] = useSearchParams();
  const board = useDealBoard(settings);
  const { deals, suggestions, loading, reload, moveDeal, removeSuggestion, patchDeal, removeDeal } = board;

  useEffect(() => {
    void loadBoardPreferences(localStore).then((stored) => {
      setViewMode(stored.viewMode);
      setVisibleStages(stored.visibleStages);
      setSettings(stored.settings);
    });
  }, []);

  useEffect(() => {
    setErrorBanner(board.error ? texts.loadFailed : null);
  }, [board.error, texts.loadFailed]);

  // "/deals?id=…" opens that deal once the list is in, then leaves the address.
  const wantedId = searchParams.get("id");
  useEffect(() => {
    if (!wantedId || loading) return;
    if (deals.some((entry) => entry.id === wantedId)) setSelectedId(wantedId);
    setSearchParams((params) => {
      params.delete("id");
      return params;
    }, { replace: true });
  }, [wantedId, loading, deals, setSearchParams]);

  const selectedDeal = useMemo(() => deals.find((deal) => deal.id === selectedId) ?? null, [deals, selectedId]);
  const labels = boardStageLabels[language] ?? boardStageLabels.da;
  const formatValue = useCallback((value: number) => formatMoney(value, locale, settings.currency), [locale, settings.currency]);
  const visible = useMemo(() => filterDeals(deals, searchText), [deals, searchText]);
  const columns = useMemo(() => groupColumns(visible, viewMode, visibleStages), [visible, viewMode, visibleStages]);
  const keys = useMemo(() => columnKeys(viewMode, visibleStages), [viewMode, visibleStages]);

  const sensors = useSensors(useSensor(PointerSensor, { activationConstraint: { distance: 4 } }), useSensor(KeyboardSensor));

  const handleMove = useCallback(
    async (deal: Deal, column: BoardColumnKey) => {
      try {
        const moved = await moveDeal(deal, column);
        if (!moved) return;
        toast.success(texts.dealMoved, `"${deal.title}" → ${labels[column]}`);
        setAnnouncement(fillPlaceholders(texts.movedAnnouncement, { title: deal.title, stage: labels[column] }));
      } catch (error) {
        console.error("[Deals] Move failed:", error);
        toast.error(texts.moveFailed, texts.tryAgain);
      }
    },
    [moveDeal, toast, texts, labels],
  );

  const handleStep = useCallback(
    (deal: Deal, step: 1 | -1) => {
      const column = neighbourColumnKey(keys, deal, viewMode, step);
      if (column) void handleMove(deal, column);
    },
    [keys, viewMode, handleMove],
  );

  const handleDragStart = (event: DragStartEvent) => setDragged((event.active.data.current?.deal as Deal | undefined) ?? null);
  const handleDragEnd = (event: DragEndEvent) => {
    setDragged(null);
    const deal = event.active.data.current?.deal as Deal | undefined;
    if (deal && event.over) void handleMove(deal, event.over.id as BoardColumnKey);
  };

  const handleAcceptSuggestion = useCallback(
    async (suggestion: StageSuggestion) => {
      try {
        await acceptStageSuggestion(suggestion.id);
        removeSuggestion(suggestion.dealId);
        toast.success(texts.stageUpdated);
        refreshUpdates();
        void reload();
      } catch (error) {
        console.error("[Deals] Accepting the suggestion failed:", error);
      }
    },
    [removeSuggestion, toast, texts.stageUpdated, refreshUpdates, reload],
  );

  const handleRejectSuggestion = useCallback(
    async (suggestion: StageSuggestion) => {
      try {
        await rejectStageSuggestion(suggestion.id);
        removeSuggestion(suggestion.dealId);
        refreshUpdates();
      } catch (error) {
        console.error("[Deals] Rejecting the suggestion failed:", error);
      }
    },
    [removeSuggestion, refreshUpdates],
  );

  const storeViewMode = (mode: ViewMode) => {
    setViewMode(mode);
    void localStore.setItem(boardStorageKeys.viewMode, mode);
  };
  const handleSettingsChange = (next: BoardSettings) => {
    setSettings(next);
    void storeBoardSettings(localStore, next);
  };
  const toggleStage = (stage: DealStage) => {
    if (alwaysVisibleStages.includes(stage)) return;
    const next = visibleStages.includes(stage) ? visibleStages.filter((entry) => entry !== stage) : [...visibleStages, stage];
    setVisibleStages(next);
    void localStore.setItem(boardStorageKeys.visibleStages, JSON.stringify(next));
  };

  const openDealById = useCallback(
    (id: string) => {
      if (deals.some((entry) => entry.id === id)) setSelectedId(id);
    },
    [deals],
  );

  const showEmptyState = !loading && visible.length === 0 && !searchText;
  const toolButton = "flex items-center gap-1.5 rounded-lg border border-line px-3 py-1.5 text-sm font-medium hover:bg-surface-muted disabled:opacity-50";

  return (
    <div className="flex h-full min-h-0 flex-col overflow-y-auto bg-surface-muted/30 text-ink">
      <header className="px-6 pt-6 pb-3">
        <h1 className="font-display text-2xl font-semibold">{texts.title}</h1>
      </header>
      <div className="flex flex-wrap items-center gap-2 px-6 pb-3">
        <div className="flex rounded-lg border border-line p-0.5" role="group">
          {(["simple", "advanced"] as const).map((mode) => (
            <button key={mode} type="button" aria-pressed={viewMode === mode} onClick={() => storeViewMode(mode)}
              className={`rounded-md px-3 py-1 text-sm font-medium ${viewMode === mode ? "bg-accent-600 text-white" : "text-ink-muted hover:bg-surface-muted"}`}>
              {mode === "simple" ? texts.simple : texts.advanced}
            </button>
          ))}
        </div>
        {viewMode === "advanced" && (
          <DropdownMenu.Root>
            <DropdownMenu.Trigger className={toolButton}>{texts.view}</DropdownMenu.Trigger>
            <DropdownMenu.Portal>
              <DropdownMenu.Content align="start" sideOffset={6} className="z-50 min-w-44 rounded-lg border border-line bg-surface p-1 text-sm text-ink shadow-lg">
                {dealStages.map((stage) => (
                  <DropdownMenu.CheckboxItem key={stage} checked={alwaysVisibleStages.includes(stage) || visibleStages.includes(stage)}
                    disabled={stage === "kontakt" || stage === "afsluttet"} onSelect={(event) => { event.preventDefault(); toggleStage(stage); }}
                    className="flex cursor-default items-center gap-2 rounded px-2 py-1.5 outline-none data-[disabled]:opacity-50 data-[highlighted]:bg-surface-muted">
                    <span className="size-3.5 rounded border border-line text-center text-[10px] leading-3">
                      <DropdownMenu.ItemIndicator>✓</DropdownMenu.ItemIndicator>
                    </span>
                    {labels[stage]}
                  </DropdownMenu.CheckboxItem>
                ))}
              </DropdownMenu.Content>
            </DropdownMenu.Portal>
          </DropdownMenu.Root>
        )}
        <label className="relative flex min-w-56 flex-1 items-center">
          <Search className="pointer-events-none absolute left-2.5 size-4 text-ink-muted" aria-hidden="true" />
          <input type="search" value={searchText} onChange={(event) => setSearchText(event.target.value)} placeholder={texts.searchPlaceholder}
            aria-label={texts.searchPlaceholder} className="w-full rounded-lg border border-line bg-surface py-1.5 pr-8 pl-8 text-sm outline-none focus:border-accent-500" />
          {searchText && (
            <button type="button" aria-label={texts.clearSearch} onClick={() => setSearchText("")} className="absolute right-2 rounded p-0.5 text-ink-muted hover:bg-surface-muted">
              <X className="size-3.5" aria-hidden="true" />
            </button>
          )}
        </label>
        <button type="button" title={texts.refresh} aria-label={texts.refresh} disabled={loading} onClick={() => void reload()} className={toolButton}>
          <RefreshCw className={`size-4 ${loading ? "animate-spin" : ""}`} aria-hidden="true" />
        </button>
        <button type="button" title={texts.settings} aria-label={texts.settings} onClick={() => setEditingSettings(true)} className={toolButton}>
          <Settings className="size-4" aria-hidden="true" />
        </button>
        <button type="button" aria-expanded={showMissing} onClick={() => setShowMissing((shown) => !shown)} className={toolButton}>
          {texts.missingDeals}
        </button>
        <button type="button" onClick={() => setCreating(true)} className="flex items-center gap-1.5 rounded-lg bg-accent-600 px-3 py-1.5 text-sm font-semibold text-white hover:bg-accent-700">
          <Plus className="size-4" aria-hidden="true" />
          {texts.createDeal}
        </button>
      </div>
      <p className="sr-only" id="deal-board-keys">{texts.keyboardHelp}</p>
      <p className="sr-only" aria-live="polite" role="status">{announcement}</p>
      {errorBanner && (
        <div role="alert" className="mx-6 mb-3 flex items-center gap-2 rounded-lg border border-red-500/30 bg-red-500/10 px-3 py-2 text-sm text-red-700 dark:text-red-300">
          <span className="flex-1">{errorBanner}</span>
          <button type="button" aria-label={texts.closeBanner} onClick={() => setErrorBanner(null)} className="rounded p-0.5 hover:bg-red-500/10">
            <X className="size-4" aria-hidden="true" />
          </button>
        </div>
      )}
      {showMissing && (
        <MissingDealsPanel onFailed={setErrorBanner}
          onCreated={(name) => { setShowMissing(false); toast.success(texts.dealCreated, name); void reload(); }} />
      )}
      {loading && deals.length === 0 ? (
        <div className="flex flex-1 items-center justify-center py-24">
          <Loader2 className="size-6 animate-spin text-accent-600" aria-label={texts.refresh} />
        </div>
      ) : showEmptyState ? (
        <div className="flex flex-1 flex-col items-center justify-center gap-2 py-24 text-center">
          <p className="text-lg font-semibold">{texts.noDeals}</p>
          <p className="text-sm text-ink-muted">{texts.emptyText}</p>
          <button type="button" onClick={() => setCreating(true)} className="mt-3 rounded-lg bg-accent-600 px-4 py-2 text-sm font-semibold text-white hover:bg-accent-700">
            {texts.createDeal}
          </button>
        </div>
      ) : (
        <DndContext sensors={sensors} onDragStart={handleDragStart} onDragEnd={handleDragEnd} onDragCancel={() => setDragged(null)}>
          <div className="flex min-h-[28rem] gap-3 px-6 pb-4" aria-describedby="deal-board-keys">
            {columns.map((column) => (
              <DealColumn key={column.key} column={column} label={labels[column.key]} emptyText={texts.noDeals}
                total={column.total > 0 ? formatValue(column.total) : undefined}>
                {column.deals.map((deal) => {
                  const suggestion = suggestions.get(deal.id);
                  return (
                    <DealCard key={deal.id} deal={deal} suggestion={suggestion} texts={texts} formatValue={formatValue}
                      suggestionLabel={suggestion ? ((labels as Record<string, string>)[suggestion.suggestedStage] ?? suggestion.suggestedStage) : undefined}
                      onOpen={(deal) => setSelectedId(deal.id)} onStep={handleStep}
                      onAcceptSuggestion={(entry) => void handleAcceptSuggestion(entry)} onRejectSuggestion={(entry) => void handleRejectSuggestion(entry)} />
                  );
                })}
              </DealColumn>
            ))}
          </div>
          <DragOverlay dropAnimation={null}>
            {dragged && (
              <DealCard deal={dragged} texts={texts} formatValue={formatValue} overlay onOpen={() => undefined} onStep={() => undefined}
                onAcceptSuggestion={() => undefined} onRejectSuggestion={() => undefined} />
            )}
          </DragOverlay>
        </DndContext>
      )}
      <DealUpdatesPanel onOpenDeal={openDealById} onBoardReload={() => void reload()} />
      <CreateDealDialog open={creating} onOpenChange={setCreating}
        onCreated={(title) => { toast.success(texts.dealCreated, title); void reload(); }}
        onFailed={setErrorBanner} />
      <BoardSettingsDialog open={editingSettings} onOpenChange={setEditingSettings} settings={settings} onChange={handleSettingsChange} />
      <DealPanel deal={selectedDeal} currency={settings.currency} onClose={() => setSelectedId(null)}
        onDealChanged={patchDeal} onDealRemoved={removeDeal} onBoardReload={() => void reload()} />
    </div>
  );
}


