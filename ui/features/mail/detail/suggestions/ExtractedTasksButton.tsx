import * as Popover from "@radix-ui/react-popover";
import { ListChecks } from "lucide-react";
import { useApiQuery } from "@/core/data";
import { useTexts } from "@/core/i18n";
import { mailKeys } from "../../queryKeys";
import { suggestionTexts } from "../../texts";
import { SuggestedActionsPanel } from "./SuggestedActionsPanel";
import { loadEmailSuggestions } from "./suggestionLoad";

interface ExtractedTasksButtonProps {
  emailId: string;
  showCrm: boolean;
  language: string;
  /** The toolbar's button style, so the button sits among its neighbours. */
  className: string;
  /** Only a tooltip in a narrow pane. */
  narrow: boolean;
  open: boolean;
  onOpenChange: (open: boolean) => void;
}

/**
 * "Extracted tasks" in the e-mail view, with the number of proposed tasks. It also shows for a
 * message with only a proposed meeting or deal, and while automatic extraction is off, so the
 * panel's bookings and its manual extraction can be reached.
 */
export function ExtractedTasksButton({ emailId, showCrm, language, className, narrow, open, onOpenChange }: ExtractedTasksButtonProps) {
  const texts = useTexts(suggestionTexts);
  const query = useApiQuery({ queryKey: mailKeys.suggestions(emailId, showCrm), queryFn: (signal) => loadEmailSuggestions(emailId, showCrm, signal) });
  const data = query.data;
  if (!data) return null;
  const count = data.tasks.length;
  const anything = count > 0 || data.bookings.length > 0 || data.deals.length > 0 || !data.autoExtract;
  if (!anything && !open) return null;

  return (
    <Popover.Root open={open} onOpenChange={onOpenChange}>
      <Popover.Trigger className={className} title={narrow ? texts.extractedTasks : undefined} aria-label={open ? texts.hideExtracted : texts.showExtracted}>
        <ListChecks size={14} className="text-orange-500" aria-hidden />
        <span className={narrow ? "sr-only" : undefined}>{texts.extractedTasks}</span>
        {count > 0 && (
          <span className="rounded-full bg-orange-500 px-1.5 text-[10px] font-semibold text-white" data-testid="extracted-task-count">
            {count}
          </span>
        )}
      </Popover.Trigger>
      <Popover.Portal>
        <Popover.Content align="start" sideOffset={6} className="z-40 max-h-[70vh] w-96 max-w-[90vw] overflow-y-auto rounded-xl border border-line bg-surface p-2 text-sm text-ink shadow-xl">
          <SuggestedActionsPanel emailId={emailId} showCrm={showCrm} language={language} onChanged={() => void query.reload()} />
        </Popover.Content>
      </Popover.Portal>
    </Popover.Root>
  );
}
