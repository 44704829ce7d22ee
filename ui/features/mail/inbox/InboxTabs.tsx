import type { InboxTextSet } from "../texts";
import type { InboxTab } from "./paging";

interface InboxTabsProps {
  tab: InboxTab;
  onChange: (tab: InboxTab) => void;
  disabled?: boolean;
  texts: InboxTextSet;
}

export function InboxTabs({ tab, onChange, disabled, texts }: InboxTabsProps) {
  const tabs: [InboxTab, string][] = [
    ["all", texts.tabAll],
    ["mine", texts.tabMine],
    ["organisation", texts.tabOrganization],
  ];
  return (
    <div className="flex gap-1 rounded-lg bg-surface-muted p-1" role="group">
      {tabs.map(([value, label]) => (
        <button
          key={value}
          type="button"
          disabled={disabled}
          aria-pressed={tab === value}
          onClick={() => onChange(value)}
          className={`rounded-md px-3 py-1 text-xs font-medium disabled:opacity-60 ${
            tab === value ? "bg-surface text-ink shadow-sm dark:bg-white/10" : "text-ink-muted hover:text-ink"
          }`}
        >
          {label}
        </button>
      ))}
    </div>
  );
}
