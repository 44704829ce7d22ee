import { BrowserRouter } from "react-router-dom";
import { isSupportedLanguage, LanguageProvider, languageFromSystem, systemLocale, useLanguage } from "@/core/i18n";
import { isTheme, ThemeProvider, useTheme } from "@/core/theme";
import { FrameData } from "@/frame/FrameData";
import { AppModeProvider } from "@/frame/appMode/AppModeProvider";
import { DealNotificationService } from "@/frame/dealNotifications";
import { RootErrorBoundary } from "@/frame/errors/RootErrorBoundary";
import { HostNavigation } from "@/frame/HostNavigation";
import { useHostStartPreferences } from "@/frame/host/useFrameHostEffects";
import { StartScreen } from "@/frame/StartScreen";
import { themeAtLoad } from "@/frame/themeAtLoad";
import { ToastService } from "@/frame/toast/ToastService";

/** The host knows the chosen language before storage is open; otherwise the system's. */
function hostLanguage() {
  const fromHost = window.__NORVA_CONFIG__?.language;
  return isSupportedLanguage(fromHost) ? fromHost : undefined;
}

function hostTheme() {
  const fromHost = window.__NORVA_CONFIG__?.theme;
  return isTheme(fromHost) ? fromHost : undefined;
}

/** Keeps the host's copy of theme and language, which the next start's first frame reads. */
function HostStartPreferences() {
  const theme = useTheme();
  const language = useLanguage();
  useHostStartPreferences(theme.theme, language.language, !theme.isLoading && !language.isLoading);
  return null;
}

/**
 * The application-wide services, outermost first; each serves everything inside it.
 * Server data (`FrameData`) sits inside the toasts so that its failures reach the error toast.
 * The update banner belongs just before the start screen, once it is built.
 */
export function AppRoot() {
  return (
    <RootErrorBoundary>
      <BrowserRouter>
        <HostNavigation />
        {/* Starting from the theme applied at load keeps the root from flipping while the provider reads it again. */}
        <ThemeProvider defaultTheme={themeAtLoad() ?? "system"} rememberedTheme={hostTheme()} syncWithService>
          <LanguageProvider
            defaultLanguage={hostLanguage() ?? languageFromSystem(systemLocale())}
            rememberedLanguage={hostLanguage()}
            syncWithService
          >
            <HostStartPreferences />
            <AppModeProvider>
              <DealNotificationService>
                <ToastService>
                  <FrameData>
                    <StartScreen />
                  </FrameData>
                </ToastService>
              </DealNotificationService>
            </AppModeProvider>
          </LanguageProvider>
        </ThemeProvider>
      </BrowserRouter>
    </RootErrorBoundary>
  );
}
