import * as Tooltip from "@radix-ui/react-tooltip";
import { Check, LoaderCircle, RefreshCw, Unplug } from "lucide-react";
import type { ReactNode } from "react";
import { MicrosoftLogo } from "@/core/login";
import type { Integration } from "../integrationRecords";
import type { ProviderCard as ProviderCardDefinition } from "./providerCards";
import { screenTexts } from "./texts";

function GoogleLogo({ className }: { className?: string }) {
  return (
    <svg viewBox="0 0 24 24" className={className} aria-hidden="true">
      <path fill="#4285F4" d="M22.56 12.25c0-.78-.07-1.53-.2-2.25H12v4.26h5.92a5.06 5.06 0 0 1-2.2 3.32v2.77h3.57c2.08-1.92 3.27-4.74 3.27-8.1z" />
      <path fill="#34A853" d="M12 23c2.97 0 5.46-.98 7.28-2.66l-3.57-2.77c-.98.66-2.23 1.06-3.71 1.06-2.86 0-5.29-1.93-6.16-4.53H2.18v2.84A11 11 0 0 0 12 23z" />
      <path fill="#FBBC05" d="M5.84 14.1a6.6 6.6 0 0 1 0-4.2V7.06H2.18a11 11 0 0 0 0 9.88l3.66-2.84z" />
      <path fill="#EA4335" d="M12 5.38c1.62 0 3.06.56 4.21 1.64l3.15-3.15A10.96 10.96 0 0 0 12 1 11 11 0 0 0 2.18 7.06l3.66 2.84C6.71 7.31 9.14 5.38 12 5.38z" />
    </svg>
  );
}

const logos = { gmail: GoogleLogo, outlook: MicrosoftLogo };

/** Last sync in Danish date and time, e.g. "05.01.2026 10.00". */
export function formatLastSync(iso: string): string {
  const date = new Date(iso);
  const day = date.toLocaleDateString("da-DK", { day: "2-digit", month: "2-digit", year: "numeric" });
  const time = date.toLocaleTimeString("da-DK", { hour: "2-digit", minute: "2-digit" });
  return `${day} ${time}`;
}

interface ProviderCardProps {
  card: ProviderCardDefinition;
  entry: Integration | undefined;
  connecting: boolean;
  syncing: boolean;
  disconnecting: boolean;
  onConnect: () => void;
  onSync: () => void;
  onDisconnect: () => void;
}

const primaryButton =
  "inline-flex items-center justify-center gap-2 rounded-lg bg-accent-600 px-4 py-2 text-sm font-semibold text-white shadow-sm transition-colors duration-150 hover:bg-accent-700 disabled:cursor-not-allowed disabled:opacity-60";
const secondaryButton =
  "inline-flex items-center justify-center gap-2 rounded-lg border border-line bg-surface px-4 py-2 text-sm font-medium text-ink transition-colors duration-150 hover:bg-surface-muted disabled:cursor-not-allowed disabled:opacity-60";

function Badge({ tone, children }: { tone: "connected" | "idle" | "soon"; children: ReactNode }) {
  const tones = {
    connected: "bg-emerald-50 text-emerald-700 ring-emerald-600/20 dark:bg-emerald-500/10 dark:text-emerald-300 dark:ring-emerald-400/30",
    idle: "bg-surface-muted text-ink-muted ring-line",
    soon: "bg-amber-50 text-amber-700 ring-amber-600/20 dark:bg-amber-500/10 dark:text-amber-300 dark:ring-amber-400/30",
  };
  return <span className={`rounded-full px-2.5 py-0.5 text-xs font-medium ring-1 ring-inset ${tones[tone]}`}>{children}</span>;
}

/** One provider: state, account, what it gives, and the actions that fit its state. */
export function ProviderCard(props: ProviderCardProps) {
  const { card, entry, connecting, syncing, disconnecting, onConnect, onSync, onDisconnect } = props;
  const connected = entry?.connected === true;
  const Logo = logos[card.id];

  let actions: ReactNode;
  if (!card.offered) {
    actions = (
      <Tooltip.Root delayDuration={150}>
        <Tooltip.Trigger asChild>
          {/* A disabled button gets no pointer events; the wrapper carries the tooltip. */}
          <span tabIndex={0} className="inline-flex rounded-lg">
            <button type="button" disabled className={secondaryButton}>
              {screenTexts.comingSoon}
            </button>
          </span>
        </Tooltip.Trigger>
        <Tooltip.Portal>
          <Tooltip.Content sideOffset={6} className="z-50 rounded-md bg-ink px-2.5 py-1.5 text-xs font-medium text-surface shadow-lg">
            {screenTexts.comingSoonTooltip}
            <Tooltip.Arrow className="fill-ink" />
          </Tooltip.Content>
        </Tooltip.Portal>
      </Tooltip.Root>
    );
  } else if (connected) {
    actions = (
      <>
        <button type="button" onClick={onSync} disabled={syncing} className={primaryButton}>
          <RefreshCw className={`size-4 ${syncing ? "animate-spin" : ""}`} aria-hidden="true" />
          {syncing ? screenTexts.syncing : screenTexts.sync}
        </button>
        <button type="button" onClick={onDisconnect} disabled={disconnecting} className={secondaryButton}>
          <Unplug className="size-4" aria-hidden="true" />
          {screenTexts.disconnect}
        </button>
      </>
    );
  } else {
    actions = (
      <button type="button" onClick={onConnect} disabled={connecting} className={primaryButton}>
        {connecting && <LoaderCircle className="size-4 animate-spin" aria-hidden="true" />}
        {connecting ? screenTexts.connecting : screenTexts.connectPrefix + card.name}
      </button>
    );
  }

  return (
    <article
      aria-label={card.name}
      className={`flex flex-col rounded-2xl border bg-surface p-6 shadow-sm transition-shadow duration-150 ${
        connected ? "border-emerald-300/70 dark:border-emerald-500/40" : "border-line"
      } ${card.offered ? "hover:shadow-md" : "opacity-60"}`}
    >
      <div className="flex items-start gap-4">
        <div className="flex size-12 shrink-0 items-center justify-center rounded-xl border border-line bg-surface-muted">
          <Logo className="size-6" />
        </div>
        <div className="min-w-0 flex-1">
          <div className="flex flex-wrap items-center gap-2">
            <h3 className="font-display text-lg font-semibold text-ink">{card.name}</h3>
            {card.offered ? (
              <Badge tone={connected ? "connected" : "idle"}>{connected ? screenTexts.connected : screenTexts.notConnected}</Badge>
            ) : (
              <Badge tone="soon">{screenTexts.comingSoon}</Badge>
            )}
          </div>
          <p className="mt-1 text-sm text-ink-muted">{card.description}</p>
          {connected && entry?.email && <p className="mt-2 truncate text-sm font-medium text-ink">{entry.email}</p>}
        </div>
      </div>

      <ul className="mt-5 grid grid-cols-2 gap-x-4 gap-y-2 text-sm text-ink">
        {card.features.map((feature) => (
          <li key={feature} className="flex items-center gap-2">
            <Check className="size-4 shrink-0 text-accent-500" aria-hidden="true" />
            {feature}
          </li>
        ))}
      </ul>

      <div className="mt-6 flex flex-wrap items-center gap-3 border-t border-line pt-5">
        {actions}
        {connected && entry?.last_sync && (
          <span className="ml-auto text-xs text-ink-muted">
            {screenTexts.lastSync}
            {formatLastSync(entry.last_sync)}
          </span>
        )}
      </div>
    </article>
  );
}
