import { COMMAND_CATEGORIES, frameCommands } from "../commands/frameCommands";
import type { CommandCategory, FrameCommand } from "../commands/frameCommands";
import type { PaletteLanguage } from "./paletteTexts";

export interface PaletteEntry {
  command: FrameCommand;
  label: string;
  /** Position in the listed commands, which is what the selection counts. */
  index: number;
}

export interface PaletteGroup {
  category: CommandCategory;
  entries: PaletteEntry[];
}

/**
 * The commands matching the query, grouped by category in category order; inside a group the
 * table order holds. Groups without a match are left out.
 */
export function filterPalette(
  query: string,
  language: PaletteLanguage,
  commands: readonly FrameCommand[] = frameCommands,
): { groups: PaletteGroup[]; listed: PaletteEntry[] } {
  const needle = query.toLowerCase();
  const groups: PaletteGroup[] = [];
  const listed: PaletteEntry[] = [];
  for (const category of COMMAND_CATEGORIES) {
    const entries: PaletteEntry[] = [];
    for (const command of commands) {
      if (command.palette?.category !== category) continue;
      const label = command.palette.label[language];
      if (needle !== "" && !label.toLowerCase().includes(needle)) continue;
      const entry = { command, label, index: listed.length };
      entries.push(entry);
      listed.push(entry);
    }
    if (entries.length > 0) groups.push({ category, entries });
  }
  return { groups, listed };
}

/** Moves the selection by one step without wrapping at either end. */
export function moveSelection(selected: number, step: 1 | -1, count: number): number {
  if (count === 0) return 0;
  return Math.min(Math.max(selected + step, 0), count - 1);
}
