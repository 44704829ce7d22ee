import * as Switch from "@radix-ui/react-switch";
import { Bot } from "lucide-react";
import { bookingTexts as texts } from "../texts";
import { useBookingAssistant } from "./useBookingAssistant";

function SettingSwitch({ label, hint, checked, disabled, onChange }: { label: string; hint: string; checked: boolean; disabled: boolean; onChange: (value: boolean) => void }) {
  return (
    <label className="flex items-center gap-4 py-3">
      <span className="flex-1">
        <span className="block text-sm font-medium">{label}</span>
        <span className="block text-xs text-ink-muted">{hint}</span>
      </span>
      <Switch.Root
        checked={checked}
        disabled={disabled}
        onCheckedChange={onChange}
        className="relative h-5 w-9 shrink-0 rounded-full bg-line transition-colors disabled:opacity-50 data-[state=checked]:bg-accent-500"
      >
        <Switch.Thumb className="block size-4 translate-x-0.5 rounded-full bg-white shadow transition-transform duration-150 data-[state=checked]:translate-x-[18px]" />
      </Switch.Root>
    </label>
  );
}

/** Two switches of the booking assistant; only when the mail assistant books meetings at all. */
export function BookingAssistantSettings() {
  const assistant = useBookingAssistant();
  if (!assistant.shown) return null;
  return (
    <section className="mt-6 rounded-xl border border-line bg-surface p-4" aria-labelledby="booking-assistant-heading">
      <div className="flex items-center gap-3">
        <span className="flex size-9 items-center justify-center rounded-lg bg-accent-50 text-accent-600 dark:bg-accent-500/15 dark:text-accent-300">
          <Bot className="size-5" aria-hidden />
        </span>
        <div>
          <h2 id="booking-assistant-heading" className="font-semibold">
            {texts.assistantTitle}
          </h2>
          <p className="text-xs text-ink-muted">{texts.assistantSubtitle}</p>
        </div>
      </div>
      <div className="mt-2 divide-y divide-line">
        <SettingSwitch label={texts.autoSuggest} hint={texts.autoSuggestText} checked={assistant.switches.autoSuggest} disabled={assistant.saving} onChange={(value) => assistant.change({ autoSuggest: value })} />
        <SettingSwitch label={texts.reminders} hint={texts.remindersText} checked={assistant.switches.reminders} disabled={assistant.saving} onChange={(value) => assistant.change({ reminders: value })} />
      </div>
    </section>
  );
}
