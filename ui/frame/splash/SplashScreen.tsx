import { useEffect, useRef, useState } from "react";
import type { CSSProperties } from "react";
import { ProductMark } from "@/frame/brand/ProductMark";
import { markSplashShown } from "./splashFlag";
import {
  createParticles,
  SPLASH_DURATION_MS,
  SPLASH_EXIT_BEFORE_END_MS,
  SPLASH_SHOWN_AFTER_MS,
} from "./splashTimeline";
import type { SplashParticle, SplashPhase } from "./splashTimeline";
import { useSplashDark } from "./useSplashDark";
import "./splash.css";

const phaseClasses: Record<SplashPhase, string> = {
  entering: "opacity-0 scale-[0.97] duration-200",
  shown: "opacity-100 scale-100 duration-200",
  exiting: "opacity-0 scale-[1.02] duration-500",
};

interface SplashScreenProps {
  onComplete: () => void;
}

/** Shown once per web-view session while the session check runs behind it. */
export function SplashScreen({ onComplete }: SplashScreenProps) {
  const [phase, setPhase] = useState<SplashPhase>("entering");
  const [particles] = useState(() => createParticles());
  const isDark = useSplashDark();
  const onCompleteRef = useRef(onComplete);

  useEffect(() => {
    onCompleteRef.current = onComplete;
  });

  useEffect(() => {
    const timers = [
      setTimeout(() => setPhase("shown"), SPLASH_SHOWN_AFTER_MS),
      setTimeout(() => setPhase("exiting"), SPLASH_DURATION_MS - SPLASH_EXIT_BEFORE_END_MS),
      setTimeout(() => {
        markSplashShown();
        window.focus();
        onCompleteRef.current();
      }, SPLASH_DURATION_MS),
    ];
    return () => timers.forEach(clearTimeout);
  }, []);

  return (
    <div
      data-testid="splash"
      data-phase={phase}
      data-theme={isDark ? "dark" : "light"}
      role="status"
      aria-label="norva"
      className={`fixed inset-0 z-50 flex items-center justify-center overflow-hidden select-none ${
        isDark
          ? "bg-[linear-gradient(145deg,#0c0a1d,#1a1333_50%,#0f0d1f)]"
          : "bg-[radial-gradient(120%_90%_at_50%_0%,#eef2ff,#ffffff_62%)]"
      }`}
    >
      <div aria-hidden className="absolute inset-0">
        {particles.map((particle, index) => (
          <Particle key={index} particle={particle} isDark={isDark} />
        ))}
      </div>
      <div
        className={`relative flex flex-col items-center transition-[opacity,transform] ease-out ${phaseClasses[phase]}`}
      >
        <div className="relative">
          <div
            aria-hidden
            className={`absolute -inset-12 rounded-full ${
              isDark
                ? "bg-[radial-gradient(circle,rgba(99,102,241,0.45),transparent_65%)]"
                : "bg-[radial-gradient(circle,rgba(129,140,248,0.35),transparent_65%)]"
            }`}
          />
          <ProductMark className="relative size-20 drop-shadow-[0_10px_24px_rgba(79,70,229,0.35)]" />
        </div>
        <p
          className={`mt-6 font-display text-5xl font-semibold tracking-tight ${
            isDark ? "text-[#E8E8E8]" : "text-[#1d1d1f]"
          }`}
        >
          norva
        </p>
        <div
          className={`mt-8 h-1 w-44 overflow-hidden rounded-full ${
            isDark ? "bg-white/10" : "bg-accent-100"
          }`}
        >
          <div className="norva-splash-progress h-full w-full rounded-full bg-gradient-to-r from-accent-400 via-accent-500 to-accent-600" />
        </div>
      </div>
    </div>
  );
}

function Particle({ particle, isDark }: { particle: SplashParticle; isDark: boolean }) {
  const style = {
    left: `${particle.leftPercent}%`,
    top: `${particle.topPercent}%`,
    width: `${particle.sizePx}px`,
    height: `${particle.sizePx}px`,
    opacity: particle.opacity,
  } satisfies CSSProperties;
  return (
    <span
      className={`norva-splash-particle absolute rounded-full ${
        isDark
          ? "bg-accent-300 shadow-[0_0_8px_rgba(165,180,252,0.8)]"
          : "bg-accent-400 shadow-[0_0_6px_rgba(129,140,248,0.6)]"
      }`}
      style={style}
    />
  );
}
