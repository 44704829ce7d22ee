import { Monitor, Moon, Sun } from "lucide-react";
import { useTheme, type Theme } from "@/core/theme";
import { fixedDanishTexts } from "./layoutTexts";
import { SidebarTooltip } from "./SidebarTooltip";

const nextTheme: Record<Theme, Theme> = { light: "dark", dark: "system", system: "light" };
const themeIcons = { light: Sun, dark: Moon, system: Monitor };

/** Cycles light → dark → system and shows the icon of the current theme. */
export function ThemeCycleButton() {
  const { theme, setTheme } = useTheme();
  const Icon = themeIcons[theme];
  const label = fixedDanishTexts.switchTo + fixedDanishTexts.themeNames[nextTheme[theme]].toLowerCase();
  return (
    <SidebarTooltip enabled side="top" content={label}>
      <button
        type="button"
        aria-label={label}
        onClick={() => setTheme(nextTheme[theme])}
        className="inline-flex size-8 items-center justify-center rounded-md border border-line bg-surface text-ink-muted transition-colors duration-150 hover:bg-surface-muted hover:text-ink focus-visible:outline-2 focus-visible:outline-offset-2 focus-visible:outline-accent-500"
      >
        <Icon className="size-4" aria-hidden="true" />
      </button>
    </SidebarTooltip>
  );
}
