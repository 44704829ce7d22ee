import { Link, useLocation } from "react-router-dom";
import { useTexts } from "@/core/i18n";
import { useAppMode } from "../appMode/AppModeProvider";
import { layoutTexts } from "./layoutTexts";
import { isActivePath, visibleNavigationItems } from "./navigationItems";
import { ShortcutHint, SidebarTooltip } from "./SidebarTooltip";

export const sidebarItemClass =
  "flex w-full items-center gap-3 rounded-lg px-2.5 py-2 text-sm font-medium transition-colors duration-150 focus-visible:outline-2 focus-visible:outline-offset-2 focus-visible:outline-accent-500";

export const sidebarItemIdleClass = "text-ink-muted hover:bg-ink/5 hover:text-ink dark:hover:bg-white/5";

export function SidebarNavigation({ collapsed }: { collapsed: boolean }) {
  const texts = useTexts(layoutTexts);
  const { showCRM } = useAppMode();
  const { pathname } = useLocation();

  return (
    <nav aria-label={texts.mainNavigation} className="flex flex-col gap-0.5 px-3">
      {visibleNavigationItems(showCRM).map(({ label, command }) => {
        const Icon = command.icon;
        const active = isActivePath(command.path, pathname);
        const text = texts.navigation[label];
        return (
          <SidebarTooltip
            key={command.id}
            enabled={collapsed}
            content={
              <>
                {text}
                {command.hint && <ShortcutHint hint={command.hint} />}
              </>
            }
          >
            <Link
              to={command.path}
              aria-current={active ? "page" : undefined}
              aria-label={collapsed ? text : undefined}
              className={`${sidebarItemClass} ${collapsed ? "justify-center px-0" : ""} ${
                active
                  ? "bg-accent-50 text-accent-700 dark:bg-accent-500/15 dark:text-accent-300"
                  : sidebarItemIdleClass
              }`}
            >
              <Icon className="size-[18px] shrink-0" aria-hidden="true" strokeWidth={active ? 2.25 : 1.75} />
              {!collapsed && (
                <>
                  <span className="flex-1 truncate">{text}</span>
                  {command.hint && <ShortcutHint hint={command.hint} />}
                </>
              )}
            </Link>
          </SidebarTooltip>
        );
      })}
    </nav>
  );
}
