import { StrictMode } from "react";
import { createRoot } from "react-dom/client";
import "@/assets/styles.css";
import { AppRoot } from "@/frame/AppRoot";
import { setUpApiClient } from "@/frame/apiClientSetup";
import { renderErrorPage } from "@/frame/errors/renderErrorPage";
import { afterFirstPaint } from "@/frame/firstPaint";
import { applyThemeAtLoad } from "@/frame/themeAtLoad";

const rootElement = document.getElementById("root");
if (!rootElement) throw new Error("Root element not found");

function renderApp(container: HTMLElement) {
  try {
    createRoot(container, {
      // Only reached when the root error boundary itself could not render.
      onUncaughtError: (error) => renderErrorPage(container, error),
    }).render(
      <StrictMode>
        <AppRoot />
      </StrictMode>,
    );
  } catch (error) {
    renderErrorPage(container, error);
  }
}

setUpApiClient();
// The static start frame in index.html paints first; storage is only opened after it.
void afterFirstPaint()
  .then(applyThemeAtLoad)
  .finally(() => renderApp(rootElement));
