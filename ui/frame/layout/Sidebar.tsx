import { ChevronLeft, ChevronRight, Search } from "lucide-react";
import { useTexts } from "@/core/i18n";
import { ProductMark } from "../brand/ProductMark";
import { commandById } from "../commands/frameCommands";
import { keyHintText } from "../commands/keyHints";
import { fixedDanishTexts, layoutTexts } from "./layoutTexts";
import { SidebarFooter } from "./SidebarFooter";
import { SidebarNavigation } from "./SidebarNavigation";
import { ShortcutHint } from "./SidebarTooltip";
import type { FrameAccount } from "./useFrameAccount";

interface SidebarProps {
  collapsed: boolean;
  account: FrameAccount;
  onToggle: () => void;
  onOpenPalette: () => void;
}

const paletteHint = commandById("open-command-palette").hint;
const toggleHint = commandById("action-toggle-sidebar").hint;

export function Sidebar({ collapsed, account, onToggle, onOpenPalette }: SidebarProps) {
  const texts = useTexts(layoutTexts);
  const toggleWord = collapsed ? fixedDanishTexts.expand : fixedDanishTexts.collapse;
  const toggleLabel = toggleHint ? `${toggleWord} (${keyHintText(toggleHint)})` : toggleWord;
  const ToggleIcon = collapsed ? ChevronRight : ChevronLeft;

  return (
    <aside
      data-collapsed={collapsed}
      className={`relative flex h-full shrink-0 flex-col border-r border-line bg-surface-muted transition-[width] duration-150 ease-out ${
        collapsed ? "w-16" : "w-64"
      }`}
    >
      {/* A click anywhere on the collapsed header expands the sidebar. */}
      <div
        onClick={collapsed ? onToggle : undefined}
        className={`flex h-16 items-center gap-2.5 px-4 ${collapsed ? "cursor-pointer justify-center px-0" : ""}`}
      >
        <ProductMark className="size-8 shrink-0" />
        {!collapsed && <span className="font-display text-xl font-bold tracking-tight text-ink">norva</span>}
        <button
          type="button"
          aria-label={toggleLabel}
          title={toggleLabel}
          aria-expanded={!collapsed}
          onClick={(event) => {
            event.stopPropagation();
            onToggle();
          }}
          className="absolute top-5 -right-3 z-10 flex size-6 items-center justify-center rounded-full border border-line bg-surface text-ink-muted shadow-sm transition-colors duration-150 hover:text-accent-600 focus-visible:outline-2 focus-visible:outline-offset-2 focus-visible:outline-accent-500"
        >
          <ToggleIcon className="size-3.5" aria-hidden="true" />
        </button>
      </div>

      <div className="min-h-0 flex-1 overflow-y-auto">
        <SidebarNavigation collapsed={collapsed} />
        {!collapsed && (
          <div className="px-3 pt-3 pb-3">
            <button
              type="button"
              onClick={onOpenPalette}
              className="flex w-full items-center gap-2 rounded-lg border border-line bg-surface px-2.5 py-1.5 text-sm text-ink-muted transition-colors duration-150 hover:border-accent-300 hover:text-ink focus-visible:outline-2 focus-visible:outline-offset-2 focus-visible:outline-accent-500"
            >
              <Search className="size-4 shrink-0" aria-hidden="true" />
              <span className="flex-1 truncate text-left">{texts.searchHint}</span>
              {paletteHint && <ShortcutHint hint={paletteHint} />}
            </button>
          </div>
        )}
      </div>

      <SidebarFooter collapsed={collapsed} account={account} />
    </aside>
  );
}
