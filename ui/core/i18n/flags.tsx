import type { Language } from "./languages";

// Drawn locally: the web view on Windows shows no emoji flags, and nothing loads from a CDN.
const frame = { width: 20, height: 14, viewBox: "0 0 20 14", "aria-hidden": true } as const;

function NordicCross({ field, cross, border }: { field: string; cross: string; border?: string }) {
  return (
    <svg {...frame}>
      <rect width="20" height="14" fill={field} />
      {border && <rect x="5" width="4" height="14" fill={border} />}
      {border && <rect y="5" width="20" height="4" fill={border} />}
      <rect x={border ? 6 : 5.5} width={border ? 2 : 3} height="14" fill={cross} />
      <rect y={border ? 6 : 5.5} width="20" height={border ? 2 : 3} fill={cross} />
    </svg>
  );
}

function BritishFlag() {
  return (
    <svg {...frame}>
      <rect width="20" height="14" fill="#012169" />
      <path d="M0 0 20 14M20 0 0 14" stroke="#fff" strokeWidth="2.8" />
      <path d="M0 0 20 14M20 0 0 14" stroke="#C8102E" strokeWidth="1" />
      <path d="M10 0v14M0 7h20" stroke="#fff" strokeWidth="4" />
      <path d="M10 0v14M0 7h20" stroke="#C8102E" strokeWidth="2.4" />
    </svg>
  );
}

function GermanFlag() {
  return (
    <svg {...frame}>
      <rect width="20" height="4.67" fill="#000" />
      <rect y="4.67" width="20" height="4.67" fill="#DD0000" />
      <rect y="9.33" width="20" height="4.67" fill="#FFCE00" />
    </svg>
  );
}

export function LanguageFlag({ language }: { language: Language }) {
  switch (language) {
    case "da":
      return <NordicCross field="#C8102E" cross="#fff" />;
    case "en":
      return <BritishFlag />;
    case "no":
      return <NordicCross field="#BA0C2F" cross="#00205B" border="#fff" />;
    case "sv":
      return <NordicCross field="#006AA7" cross="#FECC00" />;
    case "de":
      return <GermanFlag />;
  }
}
