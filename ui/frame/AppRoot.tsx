import { BrowserRouter } from "react-router-dom";
import { LanguageProvider, languageFromSystem, systemLocale } from "@/core/i18n";
import { ThemeProvider } from "@/core/theme";
import { FrameData } from "@/frame/FrameData";
import { AppModeProvider } from "@/frame/appMode/AppModeProvider";
import { RootErrorBoundary } from "@/frame/errors/RootErrorBoundary";
import { HostNavigation } from "@/frame/HostNavigation";
import { StartScreen } from "@/frame/StartScreen";
import { themeAtLoad } from "@/frame/themeAtLoad";
import { ToastService } from "@/frame/toast/ToastService";

/**
 * The application-wide services, outermost first; each serves everything inside it.
 * Server data (`FrameData`) sits inside the toasts so that its failures reach the error toast.
 * The deal-notification service belongs between the app mode and the toasts, and the
 * update banner just before the start screen, once they are built.
 */
export function AppRoot() {
  return (
    <RootErrorBoundary>
      <BrowserRouter>
        <HostNavigation />
        {/* Starting from the theme applied at load keeps the root from flipping while the provider reads it again. */}
        <ThemeProvider defaultTheme={themeAtLoad() ?? "system"} syncWithService>
          <LanguageProvider defaultLanguage={languageFromSystem(systemLocale())} syncWithService>
            <AppModeProvider>
              <ToastService>
                <FrameData>
                  <StartScreen />
                </FrameData>
              </ToastService>
            </AppModeProvider>
          </LanguageProvider>
        </ThemeProvider>
      </BrowserRouter>
    </RootErrorBoundary>
  );
}
