import { CheckCircle2, Circle, Clock3, Inbox, Sparkles } from "lucide-react";
import { ProductMark } from "@/frame/brand/ProductMark";

// Decorative samples; the same Danish texts in every language.
const sampleMails = [
  { sender: "Mette Larsen", subject: "Tilbud på nyt tag", tag: "Tilbud", tagClass: "bg-emerald-400/15 text-emerald-200" },
  { sender: "Jens Holm", subject: "Kan vi flytte mødet til torsdag?", tag: "Møde", tagClass: "bg-sky-400/15 text-sky-200" },
];

const sampleTasks = [
  { text: "Send tilbud til Larsen VVS", done: true },
  { text: "Ring til Jens om mødet", done: false },
  { text: "Følg op på faktura 1042", done: false },
];

const cardClass = "rounded-2xl border border-white/10 bg-white/[0.06] p-4 shadow-xl shadow-black/20 backdrop-blur";

/** The left half of the sign-in screen: the product and what it does, as a still picture. */
export function ShowcasePanel() {
  return (
    <aside
      aria-hidden="true"
      className="relative hidden w-1/2 flex-col overflow-hidden bg-[linear-gradient(145deg,#0c0a1d,#1a1333_50%,#0f0d1f)] p-10 text-white select-none lg:flex"
    >
      <div className="pointer-events-none absolute -top-32 -left-24 size-96 rounded-full bg-accent-500/25 blur-3xl" />
      <div className="pointer-events-none absolute -right-24 bottom-0 size-80 rounded-full bg-fuchsia-500/10 blur-3xl" />

      <div className="relative flex items-center gap-3">
        <ProductMark className="size-10" />
        <span className="font-display text-3xl font-semibold tracking-tight">norva</span>
      </div>

      <div className="relative my-auto grid max-w-xl grid-cols-5 gap-4 py-10">
        <div className={`${cardClass} col-span-3`}>
          <div className="flex items-center justify-between">
            <span className="flex items-center gap-2 text-sm font-medium">
              <Inbox className="size-4 text-accent-300" /> Indbakke
            </span>
            <span className="rounded-full bg-accent-500 px-2 py-0.5 text-xs font-semibold">3 nye</span>
          </div>
          <ul className="mt-3 space-y-2">
            {sampleMails.map((mail) => (
              <li key={mail.sender} className="rounded-xl bg-white/[0.05] px-3 py-2">
                <div className="flex items-center justify-between gap-2">
                  <span className="text-sm font-medium">{mail.sender}</span>
                  <span className={`rounded-full px-2 py-0.5 text-[11px] font-medium ${mail.tagClass}`}>{mail.tag}</span>
                </div>
                <p className="mt-0.5 truncate text-xs text-white/60">{mail.subject}</p>
              </li>
            ))}
          </ul>
        </div>

        <div className={`${cardClass} col-span-2 flex flex-col justify-between bg-gradient-to-br from-accent-500/30 to-accent-700/20`}>
          <Clock3 className="size-5 text-accent-200" />
          <div>
            <p className="font-display text-4xl font-semibold">2.5 timer</p>
            <p className="text-sm text-white/70">sparet i dag</p>
          </div>
        </div>

        <div className={`${cardClass} col-span-2`}>
          <p className="text-sm font-medium">Dagens opgaver</p>
          <ul className="mt-3 space-y-2 text-xs">
            {sampleTasks.map((task) => (
              <li key={task.text} className="flex items-start gap-2">
                {task.done ? (
                  <CheckCircle2 className="mt-px size-3.5 shrink-0 text-emerald-300" />
                ) : (
                  <Circle className="mt-px size-3.5 shrink-0 text-white/40" />
                )}
                <span className={task.done ? "text-white/50 line-through" : "text-white/85"}>{task.text}</span>
              </li>
            ))}
          </ul>
        </div>

        <div className={`${cardClass} col-span-3`}>
          <span className="flex items-center gap-2 text-sm font-medium">
            <Sparkles className="size-4 text-amber-300" /> AI-udkast klar
          </span>
          <p className="mt-2 text-xs leading-relaxed text-white/75">
            Hej Mette, tak for din henvendelse. Vi kan sagtens give et tilbud på et nyt tag og sender det inden fredag.
          </p>
          <div className="mt-3 flex gap-2">
            <span className="rounded-lg bg-white px-2.5 py-1 text-[11px] font-semibold text-accent-700">Send svar</span>
            <span className="rounded-lg border border-white/15 px-2.5 py-1 text-[11px] text-white/80">Tilpas</span>
          </div>
        </div>
      </div>

      <p className="relative max-w-md text-sm text-white/60">
        Din AI-drevne arbejdsassistent: sorteret post, svar i din egen stil og styr på opgaver og kunder.
      </p>
    </aside>
  );
}
