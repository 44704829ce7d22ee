import { AlertCircle, ArrowLeft, Feather, Plus, Trash2 } from "lucide-react";
import { useState } from "react";
import { useNavigate } from "react-router-dom";
import { ConfirmDialog } from "@/core/dialogs/ConfirmDialog";
import { useApiQuery, useQueryClient } from "@/core/data";
import { fillPlaceholders, useLanguage, useTexts } from "@/core/i18n";
import { accountKeys, getIntegrations } from "@/features/account";
import { getOrganization } from "@/frame/layout/organizationApi";
import { useToast } from "@/frame/toast";
import { deleteToneProfile, getToneProfiles, setActiveToneProfile, updateToneProfileSharing, type ToneProfile, type ToneProfileList } from "../api";
import { aiKeys } from "../queryKeys";
import { toneProfileTexts } from "../texts";
import { CreateProfileDialog } from "./CreateProfileDialog";
import { mailboxSources, sharingEnabled } from "./mailboxSources";
import { ProfileCard } from "./ProfileCard";

const profileAddress = (id: string) => `/tone-profiles/${encodeURIComponent(id)}`;

/** "/tone-profiles": the user's writing styles and the standard ones; create, select, share, delete. */
export function ToneProfilesScreen() {
  const texts = useTexts(toneProfileTexts);
  const { language } = useLanguage();
  const navigate = useNavigate();
  const toast = useToast();
  const queryClient = useQueryClient();
  const list = useApiQuery({ queryKey: aiKeys.toneProfiles, queryFn: (signal) => getToneProfiles(signal) });
  const organization = useApiQuery({
    queryKey: aiKeys.organization,
    queryFn: async () => (await getOrganization()) ?? null,
    onError: (error) => console.warn("[ToneProfiles] organisation:", error),
  });
  const integrations = useApiQuery({ queryKey: accountKeys.integrations, queryFn: getIntegrations, onError: (error) => console.warn("[ToneProfiles] integrations:", error) });
  const [createOpen, setCreateOpen] = useState(false);
  const [selecting, setSelecting] = useState(false);
  const [selectError, setSelectError] = useState<string | null>(null);
  const [sharingBusy, setSharingBusy] = useState<Set<string>>(new Set());
  const [pendingDelete, setPendingDelete] = useState<ToneProfile | null>(null);

  const canShare = organization.error === undefined && sharingEnabled(organization.data?.settings);
  const sources = mailboxSources(integrations.data ?? []);
  const profiles = list.data;

  const handleSelect = async (profile: ToneProfile) => {
    if (profile.is_default || selecting) return;
    setSelecting(true);
    setSelectError(null);
    try {
      await setActiveToneProfile(profile.id);
      toast.success(fillPlaceholders(texts.profileSetAsDefault, { name: profile.name }));
      await list.reload();
    } catch (error) {
      console.warn("[ToneProfiles] select:", error);
      toast.error(texts.selectFailed);
      setSelectError(texts.selectFailed);
    } finally {
      setSelecting(false);
    }
  };

  const setShared = (id: string, shared: boolean) =>
    list.setData((current) =>
      current && {
        shared: current.shared,
        personal: current.personal.map((entry) => (entry.id === id ? { ...entry, shared_with_organization: shared, is_organization_shared: shared } : entry)),
      },
    );
  const handleToggleShare = async (profile: ToneProfile) => {
    const next = !profile.shared_with_organization;
    setShared(profile.id, next);
    setSharingBusy((current) => new Set(current).add(profile.id));
    try {
      await updateToneProfileSharing(profile.id, next);
    } catch (error) {
      setShared(profile.id, profile.shared_with_organization);
      toast.error(error instanceof Error && error.message ? error.message : texts.sharingFailed);
    } finally {
      setSharingBusy((current) => {
        const left = new Set(current);
        left.delete(profile.id);
        return left;
      });
    }
  };

  const handleDeleteAnswer = async (confirmed: boolean) => {
    const profile = pendingDelete;
    setPendingDelete(null);
    if (!confirmed || !profile) return;
    try {
      await deleteToneProfile(profile.id);
    } catch (error) {
      console.warn("[ToneProfiles] delete:", error);
    }
    await list.reload();
  };

  const handleCompleted = (profileId: string) => {
    setCreateOpen(false);
    void queryClient.invalidateQueries({ queryKey: aiKeys.toneProfiles });
    navigate(profileAddress(profileId));
  };

  const card = (profile: ToneProfile, position: number, standard: boolean) => (
    <ProfileCard
      key={profile.id}
      profile={profile}
      position={position}
      standard={standard}
      sharingEnabled={canShare}
      sharingBusy={sharingBusy.has(profile.id)}
      uiLanguage={language}
      onOpen={() => navigate(profileAddress(profile.id))}
      onSelect={() => void handleSelect(profile)}
      onToggleShare={() => void handleToggleShare(profile)}
      onDelete={() => setPendingDelete(profile)}
      texts={texts}
    />
  );

  return (
    <main className="min-h-full bg-surface-muted/50 px-8 py-8 text-ink dark:bg-surface">
      <div className="mx-auto flex max-w-5xl flex-col gap-8">
        <header className="flex flex-wrap items-center gap-3">
          <button type="button" onClick={() => navigate("/settings")} className="inline-flex items-center gap-1.5 rounded-lg px-2 py-1.5 text-sm text-ink-muted hover:bg-surface-muted hover:text-ink">
            <ArrowLeft size={16} aria-hidden />
            {texts.back}
          </button>
          <h1 className="flex-1 font-display text-3xl font-semibold tracking-tight">{texts.heading}</h1>
          <button type="button" onClick={() => setCreateOpen(true)} className="inline-flex items-center gap-1.5 rounded-lg bg-accent-600 px-4 py-2 text-sm font-semibold text-white hover:bg-accent-700">
            <Plus size={16} aria-hidden />
            {texts.createNew}
          </button>
        </header>

        {(list.error !== undefined || selectError) && (
          <div role="alert" className="flex items-center gap-2 rounded-xl border border-red-200 bg-red-50 px-4 py-3 text-sm text-red-700 dark:border-red-400/30 dark:bg-red-500/10 dark:text-red-300">
            <AlertCircle size={16} aria-hidden />
            <span className="flex-1">{selectError ?? (list.error instanceof Error && list.error.message ? list.error.message : texts.failedToLoad)}</span>
            {list.error !== undefined && (
              <button type="button" onClick={() => void list.reload()} className="rounded-md px-2 py-1 text-xs font-semibold hover:bg-red-100 dark:hover:bg-red-500/20">
                {texts.tryAgain}
              </button>
            )}
          </div>
        )}

        {!profiles && list.loading ? (
          <p role="status" className="text-sm text-ink-muted">{texts.loading}</p>
        ) : profiles ? (
          <ProfileSections profiles={profiles} card={card} onCreate={() => setCreateOpen(true)} texts={texts} />
        ) : null}
      </div>

      <CreateProfileDialog
        open={createOpen}
        onOpenChange={setCreateOpen}
        sources={sources}
        onGoToIntegrations={() => navigate("/integrations")}
        onCompleted={handleCompleted}
        texts={texts}
      />
      <ConfirmDialog
        open={pendingDelete !== null}
        icon={Trash2}
        title={texts.deleteTitle}
        description={texts.confirmDelete}
        cancelLabel={texts.no}
        confirmLabel={texts.yes}
        onAnswer={(confirmed) => void handleDeleteAnswer(confirmed)}
      />
    </main>
  );
}

function ProfileSections({ profiles, card, onCreate, texts }: {
  profiles: ToneProfileList;
  card: (profile: ToneProfile, position: number, standard: boolean) => React.ReactNode;
  onCreate: () => void;
  texts: typeof toneProfileTexts.da;
}) {
  return (
    <>
      <section aria-labelledby="tone-personal" className="flex flex-col gap-4">
        <div>
          <h2 id="tone-personal" className="font-display text-lg font-semibold">{texts.personalTitle}</h2>
          <p className="text-sm text-ink-muted">{texts.personalSubtitle}</p>
        </div>
        {profiles.personal.length === 0 ? (
          <div className="flex flex-col items-center gap-3 rounded-2xl border border-dashed border-line bg-surface px-6 py-10 text-center">
            <div className="rounded-2xl bg-accent-50 p-3 text-accent-600 dark:bg-accent-500/15 dark:text-accent-300">
              <Feather size={24} aria-hidden />
            </div>
            <h3 className="font-display text-base font-semibold">{texts.emptyTitle}</h3>
            <p className="max-w-sm text-sm text-ink-muted">{texts.emptyText}</p>
            <button type="button" onClick={onCreate} className="rounded-lg bg-accent-600 px-4 py-2 text-sm font-semibold text-white hover:bg-accent-700">
              {texts.createWritingStyle}
            </button>
          </div>
        ) : (
          <div className="grid grid-cols-[repeat(auto-fill,minmax(16rem,1fr))] gap-4">{profiles.personal.map((profile, index) => card(profile, index, false))}</div>
        )}
      </section>
      {profiles.shared.length > 0 && (
        <section aria-labelledby="tone-standard" className="flex flex-col gap-4">
          <div>
            <h2 id="tone-standard" className="font-display text-lg font-semibold">{texts.standardTitle}</h2>
            <p className="text-sm text-ink-muted">{texts.standardSubtitle}</p>
          </div>
          <div className="grid grid-cols-[repeat(auto-fill,minmax(16rem,1fr))] gap-4">{profiles.shared.map((profile, index) => card(profile, index, true))}</div>
        </section>
      )}
    </>
  );
}
