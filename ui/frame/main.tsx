import { StrictMode } from "react";
import { createRoot } from "react-dom/client";
import "@/assets/styles.css";
import { AppRoot } from "@/frame/AppRoot";
import { setUpApiClient } from "@/frame/apiClientSetup";
import { renderErrorPage } from "@/frame/errors/renderErrorPage";

const rootElement = document.getElementById("root");
if (!rootElement) throw new Error("Root element not found");

setUpApiClient();

try {
  createRoot(rootElement, {
    // Only reached when the root error boundary itself could not render.
    onUncaughtError: (error) => renderErrorPage(rootElement, error),
  }).render(
    <StrictMode>
      <AppRoot />
    </StrictMode>,
  );
} catch (error) {
  renderErrorPage(rootElement, error);
}
