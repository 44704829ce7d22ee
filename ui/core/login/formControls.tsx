import { Eye, EyeOff } from "lucide-react";
import { useState, type InputHTMLAttributes, type ReactNode } from "react";

export const inputClass =
  "block w-full rounded-lg border border-line bg-surface px-3 py-2.5 text-sm text-ink placeholder:text-ink-muted/70 transition-colors duration-150 hover:border-ink-muted/40 focus:border-accent-500 focus:ring-2 focus:ring-accent-500/20 focus:outline-none";

interface LabelledFieldProps {
  id: string;
  label: ReactNode;
  children: ReactNode;
}

export function LabelledField({ id, label, children }: LabelledFieldProps) {
  return (
    <div className="space-y-1.5">
      <label htmlFor={id} className="block text-sm font-medium text-ink">
        {label}
      </label>
      {children}
    </div>
  );
}

interface PasswordInputProps extends Omit<InputHTMLAttributes<HTMLInputElement>, "type"> {
  showLabel: string;
  hideLabel: string;
}

/** A password input with its own reveal toggle. */
export function PasswordInput({ showLabel, hideLabel, className = "", ...input }: PasswordInputProps) {
  const [revealed, setRevealed] = useState(false);
  const Icon = revealed ? EyeOff : Eye;
  return (
    <div className="relative">
      <input {...input} type={revealed ? "text" : "password"} className={`${inputClass} pr-10 ${className}`} />
      <button
        type="button"
        onClick={() => setRevealed((shown) => !shown)}
        aria-label={revealed ? hideLabel : showLabel}
        aria-pressed={revealed}
        className="absolute inset-y-0 right-0 flex w-10 items-center justify-center rounded-r-lg text-ink-muted hover:text-ink"
      >
        <Icon className="size-4" aria-hidden="true" />
      </button>
    </div>
  );
}
