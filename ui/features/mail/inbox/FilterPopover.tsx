import * as Popover from "@radix-ui/react-popover";
import * as Switch from "@radix-ui/react-switch";
import * as Tabs from "@radix-ui/react-tabs";
import { ArrowUpDown, Check, ListFilter } from "lucide-react";
import type { LabelCount } from "../api";
import { filterTexts } from "../texts";
import {
  DEFAULT_INBOX_FILTERS,
  allIrrelevantHidden,
  filterBadgeCount,
  withAllIrrelevant,
  withExcludedLabel,
  withIncludedTag,
  type InboxFilters,
} from "./inboxFilters";
import type { InboxTab } from "./paging";

interface FilterPopoverProps {
  filters: InboxFilters;
  onFiltersChange: (filters: InboxFilters) => void;
  tab: InboxTab;
  onTabChange: (tab: InboxTab) => void;
  availableLabels: readonly LabelCount[];
  availableTags: readonly string[];
  disabled?: boolean;
}

const labelToggles = [
  ["Marketing", filterTexts.hideMarketing],
  ["Newsletter", filterTexts.hideNewsletters],
  ["Spam", filterTexts.hideSpam],
  ["Phishing", filterTexts.hidePhishing],
] as const;

function ToggleRow({ label, checked, onChange, badge }: { label: string; checked: boolean; onChange: (on: boolean) => void; badge?: string }) {
  return (
    <label className="flex cursor-pointer items-center justify-between gap-3 rounded-lg px-2 py-1.5 text-sm hover:bg-surface-muted">
      <span className="flex items-center gap-2">
        {label}
        {badge && (
          <span className="rounded bg-emerald-100 px-1.5 text-[10px] font-semibold text-emerald-700 dark:bg-emerald-500/20 dark:text-emerald-300">
            {badge}
          </span>
        )}
      </span>
      <Switch.Root
        checked={checked}
        onCheckedChange={onChange}
        className="relative h-5 w-9 shrink-0 rounded-full bg-line transition-colors data-[state=checked]:bg-accent-500"
      >
        <Switch.Thumb className="block size-4 translate-x-0.5 rounded-full bg-white shadow transition-transform duration-150 data-[state=checked]:translate-x-[18px]" />
      </Switch.Root>
    </label>
  );
}

function SectionTitle({ children }: { children: string }) {
  return <h3 className="px-2 pt-3 pb-1 text-[11px] font-semibold uppercase tracking-wide text-ink-muted">{children}</h3>;
}

function Choice({ label, active, onClick }: { label: string; active: boolean; onClick: () => void }) {
  return (
    <button
      type="button"
      aria-pressed={active}
      onClick={onClick}
      className={`rounded-lg border px-2.5 py-1 text-xs ${
        active ? "border-accent-400 bg-accent-50 text-accent-700 dark:bg-accent-500/20 dark:text-accent-200" : "border-line text-ink hover:bg-surface-muted"
      }`}
    >
      {label}
    </button>
  );
}

/** Filter and sort settings of the list; every change applies at once. */
export function FilterPopover({ filters, onFiltersChange, tab, onTabChange, availableLabels, availableTags, disabled }: FilterPopoverProps) {
  const count = filterBadgeCount(filters);
  const update = (change: Partial<InboxFilters>) => onFiltersChange({ ...filters, ...change });
  const tabTrigger =
    "flex-1 rounded-md px-3 py-1.5 text-sm text-ink-muted data-[state=active]:bg-surface data-[state=active]:font-medium data-[state=active]:text-ink data-[state=active]:shadow-sm";

  return (
    <Popover.Root>
      <Popover.Trigger
        disabled={disabled}
        className="flex h-9 shrink-0 items-center gap-1.5 rounded-lg border border-line px-3 text-sm text-ink hover:bg-surface-muted disabled:opacity-60 data-[state=open]:border-accent-400 data-[state=open]:bg-accent-50 dark:data-[state=open]:bg-accent-500/15"
      >
        <ListFilter size={15} aria-hidden />
        {filterTexts.trigger}
        {count > 0 && (
          <span data-testid="filter-badge" className="rounded-full bg-accent-500 px-1.5 text-[11px] font-semibold text-white">
            {count}
          </span>
        )}
      </Popover.Trigger>
      <Popover.Portal>
        <Popover.Content
          align="end"
          sideOffset={6}
          className="z-40 w-80 rounded-xl border border-line bg-surface text-ink shadow-xl"
        >
          <Tabs.Root defaultValue="filter">
            <Tabs.List className="m-2 flex gap-1 rounded-lg bg-surface-muted p-1">
              <Tabs.Trigger value="filter" className={tabTrigger}>
                {filterTexts.tabFilter}
              </Tabs.Trigger>
              <Tabs.Trigger value="sort" className={tabTrigger}>
                {filterTexts.tabSort}
              </Tabs.Trigger>
            </Tabs.List>
            <Tabs.Content value="filter" className="max-h-[60vh] overflow-y-auto px-2 pb-2">
              <SectionTitle>{filterTexts.quickSettings}</SectionTitle>
              <ToggleRow
                label={filterTexts.allIrrelevant}
                badge={filterTexts.recommended}
                checked={allIrrelevantHidden(filters)}
                onChange={(on) => onFiltersChange(withAllIrrelevant(filters, on))}
              />
              {labelToggles.map(([label, text]) => (
                <ToggleRow
                  key={label}
                  label={text}
                  checked={filters.excludeLabels.includes(label)}
                  onChange={() => onFiltersChange(withExcludedLabel(filters, label))}
                />
              ))}
              <ToggleRow label={filterTexts.unreadFirst} checked={filters.unreadFirst} onChange={(on) => update({ unreadFirst: on })} />
              <ToggleRow label={filterTexts.draftReadyOnly} checked={filters.hasDraftOnly} onChange={(on) => update({ hasDraftOnly: on })} />

              <SectionTitle>{filterTexts.organizations}</SectionTitle>
              <div className="flex gap-1.5 px-2">
                <Choice label={filterTexts.organizationsAll} active={tab === "all"} onClick={() => onTabChange("all")} />
                <Choice label={filterTexts.organizationsMine} active={tab === "mine"} onClick={() => onTabChange("mine")} />
                <Choice label={filterTexts.organizationsOrganization} active={tab === "organisation"} onClick={() => onTabChange("organisation")} />
              </div>

              {availableLabels.length > 0 && (
                <>
                  <SectionTitle>{filterTexts.hideCategories}</SectionTitle>
                  {availableLabels.map(({ label, count: labelCount }) => {
                    const hidden = filters.excludeLabels.includes(label);
                    return (
                      <button
                        key={label}
                        type="button"
                        role="checkbox"
                        aria-checked={hidden}
                        onClick={() => onFiltersChange(withExcludedLabel(filters, label))}
                        className="flex w-full items-center gap-2 rounded-lg px-2 py-1.5 text-left text-sm hover:bg-surface-muted"
                      >
                        <span className={`flex size-4 items-center justify-center rounded border ${hidden ? "border-accent-500 bg-accent-500 text-white" : "border-line"}`}>
                          {hidden && <Check size={12} aria-hidden />}
                        </span>
                        <span className="flex-1 truncate">{label}</span>
                        <span className="text-xs text-ink-muted">{labelCount}</span>
                      </button>
                    );
                  })}
                </>
              )}

              {availableTags.length > 0 && (
                <>
                  <SectionTitle>{filterTexts.showOnlyWithTags}</SectionTitle>
                  <div className="flex flex-wrap gap-1.5 px-2">
                    {availableTags.map((tag) => (
                      <Choice key={tag} label={tag} active={filters.includeTags.includes(tag)} onClick={() => onFiltersChange(withIncludedTag(filters, tag))} />
                    ))}
                  </div>
                </>
              )}
            </Tabs.Content>
            <Tabs.Content value="sort" className="px-2 pb-2">
              <SectionTitle>{filterTexts.sortBy}</SectionTitle>
              <div className="flex gap-1.5 px-2">
                <Choice label={filterTexts.sortDate} active={filters.sortBy === "date"} onClick={() => update({ sortBy: "date" })} />
                <Choice label={filterTexts.sortPriority} active={filters.sortBy === "priority"} onClick={() => update({ sortBy: "priority" })} />
                <Choice label={filterTexts.sortSender} active={filters.sortBy === "sender"} onClick={() => update({ sortBy: "sender" })} />
              </div>
              <SectionTitle>{filterTexts.order}</SectionTitle>
              <div className="px-2">
                <button
                  type="button"
                  onClick={() => update({ sortOrder: filters.sortOrder === "desc" ? "asc" : "desc" })}
                  className="flex items-center gap-2 rounded-lg border border-line px-2.5 py-1.5 text-sm hover:bg-surface-muted"
                >
                  <ArrowUpDown size={14} aria-hidden />
                  {filters.sortOrder === "desc" ? filterTexts.newestFirst : filterTexts.oldestFirst}
                </button>
              </div>
            </Tabs.Content>
          </Tabs.Root>
          <div className="flex justify-end border-t border-line px-3 py-2">
            <button
              type="button"
              onClick={() => onFiltersChange(DEFAULT_INBOX_FILTERS)}
              className="rounded-md px-2 py-1 text-sm text-accent-600 hover:bg-accent-50 dark:text-accent-300 dark:hover:bg-accent-500/15"
            >
              {filterTexts.resetAll}
            </button>
          </div>
        </Popover.Content>
      </Popover.Portal>
    </Popover.Root>
  );
}
