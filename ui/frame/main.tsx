import { StrictMode } from "react";
import { createRoot } from "react-dom/client";
import "@/assets/styles.css";

const rootElement = document.getElementById("root");
if (!rootElement) throw new Error("Root element not found");

createRoot(rootElement).render(
  <StrictMode>
    <main className="flex h-full items-center justify-center font-display text-3xl">norva</main>
  </StrictMode>,
);
