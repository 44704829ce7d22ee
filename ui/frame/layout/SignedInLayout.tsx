import "./signedIn.css";
import * as Tooltip from "@radix-ui/react-tooltip";
import { useCallback, useEffect, useLayoutEffect, useMemo, useRef, useState } from "react";
import { Outlet, useNavigate } from "react-router-dom";
import { useLanguage } from "@/core/i18n";
import { useAppMode } from "../appMode/AppModeProvider";
import { commandForAppAction, INBOX_SEARCH_FIELD_ID } from "../commands/frameCommands";
import type { FrameContext } from "../commands/frameCommands";
import { usesCommandKey } from "../commands/keyHints";
import { handleShortcutKey } from "../commands/shortcuts";
import { useMenuTexts, useTaskReminders, useTrayCounters } from "../host/useFrameHostEffects";
import { useHostEvent } from "../host/useHostEvent";
import { CommandPalette } from "../palette/CommandPalette";
import { ConnectionLostBar } from "./ConnectionLostBar";
import { Sidebar } from "./Sidebar";
import { useFrameAccount } from "./useFrameAccount";

export const APP_ACTION_EVENT = "app-action";

/** The signed-in frame: sidebar, content area, command palette, shortcuts and host effects. */
export function SignedInLayout() {
  // Nothing of the frame's state is stored: every load starts collapsed with the palette shut.
  const [collapsed, setCollapsed] = useState(true);
  const [paletteOpen, setPaletteOpen] = useState(false);
  const navigate = useNavigate();
  const { language } = useLanguage();
  const { showCRM } = useAppMode();
  const account = useFrameAccount();

  const toggleSidebar = useCallback(() => setCollapsed((current) => !current), []);
  const openPalette = useCallback(() => setPaletteOpen(true), []);
  const closePalette = useCallback(() => setPaletteOpen(false), []);

  const context = useMemo<FrameContext>(
    () => ({
      navigate: (path) => {
        setPaletteOpen(false);
        navigate(path);
      },
      toggleSidebar,
      openPalette,
      reload: () => window.location.reload(),
      focusInboxSearch: () => document.getElementById(INBOX_SEARCH_FIELD_ID)?.focus(),
    }),
    [navigate, toggleSidebar, openPalette],
  );

  const shortcutState = useRef({ context, showCRM });
  useLayoutEffect(() => {
    shortcutState.current = { context, showCRM };
  });
  useEffect(() => {
    const commandKey = usesCommandKey();
    // Capture phase: the shortcuts work wherever the focus is, text fields included.
    const handleKeyDown = (event: KeyboardEvent) => {
      const { context: current, showCRM: crm } = shortcutState.current;
      handleShortcutKey(event, current, { showCRM: crm, commandKey });
    };
    window.addEventListener("keydown", handleKeyDown, true);
    return () => window.removeEventListener("keydown", handleKeyDown, true);
  }, []);

  useHostEvent(APP_ACTION_EVENT, (action) => commandForAppAction(action)?.perform(context));
  useMenuTexts(language);
  useTrayCounters(language);
  useTaskReminders();

  return (
    <Tooltip.Provider delayDuration={150} skipDelayDuration={300}>
      <ConnectionLostBar />
      <div data-testid="signed-in-frame" className="flex h-full overflow-hidden bg-surface text-ink">
        <Sidebar collapsed={collapsed} account={account} onToggle={toggleSidebar} onOpenPalette={openPalette} />
        <main className="min-w-0 flex-1 overflow-y-auto">
          <Outlet />
        </main>
      </div>
      <CommandPalette open={paletteOpen} onClose={closePalette} context={context} />
    </Tooltip.Provider>
  );
}
