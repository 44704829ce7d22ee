/// <reference types="vite/client" />

interface ImportMetaEnv {
  /** API base used in a plain browser when no host provides one. */
  readonly VITE_NORVA_API_BASE?: string;
}
