import * as Switch from "@radix-ui/react-switch";

/** A labelled on/off switch with its help line. */
export function Toggle({ label, help, checked, onChange, disabled }: {
  label: string;
  help?: string;
  checked: boolean;
  onChange: (checked: boolean) => void;
  disabled?: boolean;
}) {
  return (
    <label className="flex items-start justify-between gap-4 py-2 text-sm">
      <span>
        <span className="font-medium">{label}</span>
        {help && <span className="mt-0.5 block text-xs text-ink-muted">{help}</span>}
      </span>
      <Switch.Root checked={checked} onCheckedChange={onChange} disabled={disabled}
        className="relative h-5 w-9 shrink-0 rounded-full bg-line transition-colors data-[state=checked]:bg-accent-600 disabled:opacity-50 focus-visible:outline-2 focus-visible:outline-offset-2 focus-visible:outline-accent-500">
        <Switch.Thumb className="block size-4 translate-x-0.5 rounded-full bg-white shadow transition-transform data-[state=checked]:translate-x-[18px]" />
      </Switch.Root>
    </label>
  );
}
