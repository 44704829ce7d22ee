import { useEffect, useMemo, useState } from "react";
import { useLanguage } from "@/core/i18n";
import { localStore, type KeyValueStore } from "@/core/session";
import { widgetLabelTexts } from "../texts";
import { DASHBOARD_WIDGETS_KEY, defaultWidgets, mergeWidgetPreferences, serializeWidgets, type DashboardWidgetPreference } from "./widgetPreferences";

/** The user's widget order and visibility, read once from the local store; undefined until read. */
export function useWidgetPreferences(store: KeyValueStore = localStore) {
  const { language } = useLanguage();
  const labels = widgetLabelTexts[language as keyof typeof widgetLabelTexts] ?? widgetLabelTexts.da;
  const defaults = useMemo(() => defaultWidgets(labels), [labels]);
  const [widgets, setWidgets] = useState<DashboardWidgetPreference[] | undefined>();

  useEffect(() => {
    let active = true;
    const apply = (stored: string | null) => {
      const merged = mergeWidgetPreferences(stored, defaults);
      if (!active) return;
      setWidgets(merged.widgets);
      if (merged.changed) void store.setItem(DASHBOARD_WIDGETS_KEY, serializeWidgets(merged.widgets)).catch((error: unknown) => console.warn("[Dashboard] widgets not stored:", error));
    };
    store.getItem(DASHBOARD_WIDGETS_KEY).then(apply, (error: unknown) => {
      console.warn("[Dashboard] widget preferences:", error);
      apply(null);
    });
    return () => {
      active = false;
    };
    // Read once; the labels only fill in titles of widgets the store lacks.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [store]);

  const save = (next: DashboardWidgetPreference[]) => {
    setWidgets(next);
    void store.setItem(DASHBOARD_WIDGETS_KEY, serializeWidgets(next)).catch((error: unknown) => console.warn("[Dashboard] widgets not stored:", error));
  };
  return { widgets, defaults, save };
}
