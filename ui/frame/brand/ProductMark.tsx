import { useId } from "react";

interface ProductMarkProps {
  className?: string;
  title?: string;
}

/** The Norva mark: an indigo tile with the "n" arch and the assistant's spark. */
export function ProductMark({ className, title }: ProductMarkProps) {
  // useId's characters are not all safe inside url(#...).
  const gradientId = `norva-mark-${useId().replace(/[^a-zA-Z0-9_-]/g, "")}`;
  return (
    <svg
      viewBox="0 0 64 64"
      className={className}
      role={title ? "img" : undefined}
      aria-hidden={title ? undefined : true}
      aria-label={title}
    >
      <defs>
        <linearGradient id={gradientId} x1="0" y1="0" x2="1" y2="1">
          <stop offset="0" stopColor="#818cf8" />
          <stop offset="1" stopColor="#4f46e5" />
        </linearGradient>
      </defs>
      <rect width="64" height="64" rx="16" fill={`url(#${gradientId})`} />
      <path
        d="M21 46V30a11 11 0 0 1 22 0v16"
        fill="none"
        stroke="#ffffff"
        strokeWidth="7"
        strokeLinecap="round"
      />
      <path
        d="M49 10.5l1.6 3.9 3.9 1.6-3.9 1.6L49 21.5l-1.6-3.9-3.9-1.6 3.9-1.6z"
        fill="#ffffff"
        fillOpacity="0.9"
      />
    </svg>
  );
}
