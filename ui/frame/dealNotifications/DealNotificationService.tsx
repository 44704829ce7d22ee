import { createContext, useCallback, useContext, useMemo, type ReactNode } from "react";
import { useNavigate } from "react-router-dom";

export interface DealNotificationApi {
  /** Shows the deal on the board ("/deals?id=…"), from wherever the user is. */
  openDeal: (dealId: string) => void;
}

const DealNotificationContext = createContext<DealNotificationApi>({ openDeal: () => undefined });

export function dealAddress(dealId: string): string {
  return `/deals?id=${encodeURIComponent(dealId)}`;
}

/**
 * The application-wide deal notifications: how a notification anywhere in the program opens its
 * deal. The notifications themselves are server data in the shared cache.
 */
export function DealNotificationService({ children }: { children: ReactNode }) {
  const navigate = useNavigate();
  const openDeal = useCallback((dealId: string) => navigate(dealAddress(dealId)), [navigate]);
  const value = useMemo(() => ({ openDeal }), [openDeal]);
  return <DealNotificationContext.Provider value={value}>{children}</DealNotificationContext.Provider>;
}

export function useDealNotifications(): DealNotificationApi {
  return useContext(DealNotificationContext);
}
