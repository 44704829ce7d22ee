import "@/assets/styles.css";
import { createRoot } from "react-dom/client";
import { MemoryRouter } from "react-router-dom";
import { initializeApiClient } from "@/core/api";
import { createQueryClient, DataProvider } from "@/core/data";
import { LanguageProvider } from "@/core/i18n";
import { createMemoryStore } from "@/core/session/keyValueStore";
import { FaqResolvedSummaryCard, KnowledgeSummaryCard, WebsiteSummaryCard } from "@/features/knowledge";

const params = new URLSearchParams(location.search);
const language = (params.get("language") ?? "da") as "da";
if (params.get("theme") === "dark") document.documentElement.classList.add("dark");
const secure = createMemoryStore();
await secure.multiSet([["token", params.get("token")!], ["tenant_id", params.get("tenant")!], ["user_id", params.get("user")!]]);
initializeApiClient({ baseUrl: params.get("api")!, storage: createMemoryStore(), secureStorage: secure, getLanguage: () => language });
createRoot(document.getElementById("root")!).render(
  <DataProvider client={createQueryClient()}>
    <LanguageProvider defaultLanguage={language} rememberedLanguage={language} syncWithService={false}>
      <MemoryRouter>
        <div className="min-h-screen bg-surface-muted p-8 font-sans">
          <div className="grid max-w-5xl grid-cols-3 gap-4">
            <KnowledgeSummaryCard /><FaqResolvedSummaryCard /><WebsiteSummaryCard />
          </div>
        </div>
      </MemoryRouter>
    </LanguageProvider>
  </DataProvider>,
);
