interface MessageBoxProps {
  kind: "error" | "success";
  message: string | null;
}

/** The error ("⚠️") and success ("✓") boxes above the sign-on buttons. */
export function MessageBox({ kind, message }: MessageBoxProps) {
  if (!message) return null;
  const error = kind === "error";
  return (
    <div
      role={error ? "alert" : "status"}
      className={`flex items-start gap-2.5 rounded-lg border px-3.5 py-3 text-sm ${
        error
          ? "border-red-200 bg-red-50 text-red-800 dark:border-red-500/30 dark:bg-red-500/10 dark:text-red-200"
          : "border-emerald-200 bg-emerald-50 text-emerald-800 dark:border-emerald-500/30 dark:bg-emerald-500/10 dark:text-emerald-200"
      }`}
    >
      <span aria-hidden="true" className="leading-5">
        {error ? "⚠️" : "✓"}
      </span>
      <span className="leading-5">{message}</span>
    </div>
  );
}
