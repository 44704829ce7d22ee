/** The splash's fixed timeline in milliseconds. */
export const SPLASH_DURATION_MS = 1500;
export const SPLASH_SHOWN_AFTER_MS = 100;
export const SPLASH_EXIT_BEFORE_END_MS = 500;
export const SPLASH_PARTICLE_COUNT = 20;

export type SplashPhase = "entering" | "shown" | "exiting";

export interface SplashParticle {
  leftPercent: number;
  topPercent: number;
  sizePx: number;
  opacity: number;
}

export function createParticles(random: () => number = Math.random): SplashParticle[] {
  return Array.from({ length: SPLASH_PARTICLE_COUNT }, () => ({
    leftPercent: 4 + random() * 92,
    topPercent: 20 + random() * 75,
    sizePx: 3 + random() * 5,
    opacity: 0.45 + random() * 0.45,
  }));
}
