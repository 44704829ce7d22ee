import { createContext, useCallback, useContext, useEffect, useMemo, useRef, useState } from "react";
import type { ReactNode } from "react";
import { loadAppMode, storeAppMode } from "./appModeLoad";
import type { AppMode, AppModeSources } from "./appModeLoad";
import { appModeSources } from "./appModeSources";
import { announceAppModeChange } from "./modeChanges";

export interface AppModeState {
  mode: AppMode | null;
  setMode(mode: AppMode): Promise<void>;
  hasChosenMode: boolean;
  showCRM: boolean;
  showDeals: boolean;
  showCustomers: boolean;
  isLoading: boolean;
  isChangingMode: boolean;
  error: string | null;
  isReady: boolean;
}

/** What a screen outside the provider sees: everything shown, nothing pending. */
const outsideProvider: AppModeState = {
  mode: "full",
  setMode: async () => {},
  hasChosenMode: true,
  showCRM: true,
  showDeals: true,
  showCustomers: true,
  isLoading: false,
  isChangingMode: false,
  error: null,
  isReady: true,
};

const AppModeContext = createContext<AppModeState>(outsideProvider);

export function useAppMode(): AppModeState {
  return useContext(AppModeContext);
}

interface AppModeProviderProps {
  children: ReactNode;
  sources?: AppModeSources;
}

export function AppModeProvider({ children, sources = appModeSources }: AppModeProviderProps) {
  const [mode, setModeState] = useState<AppMode | null>(null);
  const [isLoading, setIsLoading] = useState(true);
  const [isChangingMode, setIsChangingMode] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const changeInFlight = useRef(false);
  // A choice made while the start-up load is still waiting must not be overwritten by it.
  const modeChosenByUser = useRef(false);
  const sourcesRef = useRef(sources);

  useEffect(() => {
    let active = true;
    void loadAppMode(sourcesRef.current, (stored) => {
      if (active && !modeChosenByUser.current) setModeState(stored);
    }).then((result) => {
      if (!active) return;
      if (!modeChosenByUser.current) setModeState(result.mode);
      setError(result.error);
      setIsLoading(false);
    });
    return () => {
      active = false;
    };
  }, []);

  const setMode = useCallback(async (next: AppMode) => {
    if (changeInFlight.current) return;
    changeInFlight.current = true;
    modeChosenByUser.current = true;
    setIsChangingMode(true);
    const current = sourcesRef.current;
    try {
      await current.savePreferences({ app_mode: next });
    } finally {
      // The choice holds locally even when the service did not take it.
      setModeState(next);
      announceAppModeChange(next);
      await storeAppMode(current, next);
      changeInFlight.current = false;
      setIsChangingMode(false);
    }
  }, []);

  const value = useMemo<AppModeState>(() => {
    const isFull = mode === "full";
    return {
      mode,
      setMode,
      hasChosenMode: mode !== null,
      showCRM: isFull,
      showDeals: isFull,
      showCustomers: isFull,
      isLoading,
      isChangingMode,
      error,
      isReady: !isLoading && mode !== null,
    };
  }, [mode, setMode, isLoading, isChangingMode, error]);

  return <AppModeContext.Provider value={value}>{children}</AppModeContext.Provider>;
}
