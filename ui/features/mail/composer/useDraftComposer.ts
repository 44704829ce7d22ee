import { useCallback, useEffect, useLayoutEffect, useRef, useState } from "react";
import {
  createDraft,
  generateEmailDraft,
  removeUploadedAttachment,
  sendDraft,
  updateReplyLanguage,
  uploadAttachment,
  type ContextEmail,
  type DraftToolFlags,
  type DraftVariation,
  type FaqMatch,
  type KnowledgeMatch,
  type ReplyLanguage,
  type WebsiteMatch,
} from "../api";
import { readToolFlags, replyLanguages } from "../mailRecords";
import type { ReplyContext } from "../detail/thread/threadModel";
import {
  isTemporaryAttachment,
  MAX_ATTACHMENT_BYTES,
  notesDraftText,
  saveErrorMessage,
  sendableAttachmentIds,
  temporaryAttachmentId,
  variationFor,
  type PendingAttachment,
} from "./composerRules";
import { generationRequest, type GenerationInputs, type GenerationKind } from "./generationRequest";
import type { ComposerSources } from "./useComposerSources";
import { useDraftHistory } from "./useDraftHistory";
import { useDraftParagraphs } from "./useDraftParagraphs";

export const DEFAULT_STYLE = "default";
export const DRAFT_SENT_EVENT = "draft-sent";

export type ComposerMode = "ai" | "notes";

export interface ComposerEmail {
  id: string;
  subject: string;
  /** The sender's address. */
  from: string;
  body: string;
}

export interface DraftComposerInput {
  email: ComposerEmail;
  replyContext: ReplyContext | null;
  existingDraft?: { id: string; text: string } | null;
  chosenFaq?: FaqMatch | null;
  chosenKnowledge?: KnowledgeMatch | null;
  contextEmails: readonly ContextEmail[];
  startMode: ComposerMode;
  sources: ComposerSources;
  texts: {
    writeNotesFirst: string;
    failedToGenerate: string;
    failedToSend: string;
    failedToSave: string;
    fileTooLarge: string;
    failedToUpload: string;
    labels: GenerationInputs["labels"];
  };
  onSaved: (text: string) => void;
  onSent: (draftId: string) => void;
}

interface ToolChoices {
  faq: FaqMatch | null;
  knowledge: KnowledgeMatch | null;
  website: WebsiteMatch | null;
}

const noChoices: ToolChoices = { faq: null, knowledge: null, website: null };
const anyChoice = (choices: ToolChoices) => Boolean(choices.faq || choices.knowledge || choices.website);

function chooseInitialStyle(sources: ComposerSources): string {
  const all = [...sources.styles.shared, ...sources.styles.personal];
  return (all.find((style) => style.is_default) ?? all[0])?.id ?? DEFAULT_STYLE;
}

/**
 * The reply composer's state and rules: generations (only the newest may write the draft),
 * paragraph streams, undo history, attachments, save and send.
 */
export function useDraftComposer(input: DraftComposerInput) {
  const { email, replyContext, sources } = input;
  const targetId = replyContext?.emailId || email.id;
  const history = useDraftHistory(input.existingDraft?.text ?? "");
  // The history's actions keep their identity; the handlers below depend on them only.
  const { push, preview, reset, currentText } = history;

  const [mode, setMode] = useState<ComposerMode>(input.startMode);
  const [notes, setNotes] = useState("");
  const [notesDraft, setNotesDraft] = useState(false);
  const [generating, setGenerating] = useState(false);
  const [generationError, setGenerationError] = useState<string | null>(null);
  const [sending, setSending] = useState(false);
  const [saving, setSaving] = useState(false);
  const [saveError, setSaveError] = useState<string | null>(null);
  const [editing, setEditing] = useState(false);
  const [selectedStyle, setSelectedStyle] = useState<string>(DEFAULT_STYLE);
  const [replyLanguage, setReplyLanguage] = useState<ReplyLanguage>("auto");
  const [variations, setVariations] = useState<DraftVariation[]>([]);
  const [toolFlags, setToolFlags] = useState<DraftToolFlags | null>(null);
  const [choices, setChoices] = useState<ToolChoices>(noChoices);
  const [attachments, setAttachments] = useState<PendingAttachment[]>([]);
  const paragraphs = useDraftParagraphs({
    history,
    targetId,
    replyLanguage,
    onStart: () => setGenerationError(null),
    logTag: "AIDraftPanel",
  });
  const { clearSelection } = paragraphs;

  // Handlers run between renders (keys, awaited answers): they read the newest values here.
  const latest = useRef({ input, targetId, mode, notes, notesDraft, selectedStyle, replyLanguage, choices, variations, generating, attachments, toolFlags });
  useLayoutEffect(() => {
    latest.current = { input, targetId, mode, notes, notesDraft, selectedStyle, replyLanguage, choices, variations, generating, attachments, toolFlags };
  });

  const generationCounter = useRef(0);
  const cancelHandle = useRef<AbortController | null>(null);
  const owner = useRef(email.id);
  useEffect(() => () => cancelHandle.current?.abort(), []);

  const runGeneration = useCallback(
    async (kind: GenerationKind, overrides: { style?: string; language?: ReplyLanguage } = {}) => {
      const now = latest.current;
      if (kind.kind === "auto" && anyChoice(now.choices)) return;
      if (kind.kind === "notes") {
        setVariations([]);
        if (kind.notes.trim() === "") {
          setGenerationError(now.input.texts.writeNotesFirst);
          return;
        }
      }
      const mine = ++generationCounter.current;
      cancelHandle.current?.abort();
      const controller = new AbortController();
      cancelHandle.current = controller;
      setGenerating(true);
      setGenerationError(null);
      if (kind.kind !== "auto" && kind.kind !== "notes") setMode("ai");
      if (kind.kind === "faq") setChoices({ ...noChoices, faq: kind.match });
      if (kind.kind === "knowledge") setChoices({ ...noChoices, knowledge: kind.match });
      if (kind.kind === "website") setChoices({ ...noChoices, website: kind.match });

      const askedEmail = now.input.email.id;
      const askedTarget = now.targetId;
      const style = overrides.style ?? now.selectedStyle;
      const request = generationRequest(kind, {
        replyLanguage: overrides.language ?? now.replyLanguage,
        userName: now.input.sources.profile?.name,
        userEmail: now.input.sources.profile?.email,
        replyContext: now.input.replyContext,
        contextEmails: now.input.contextEmails,
        labels: now.input.texts.labels,
      });
      try {
        const answer = await generateEmailDraft(askedTarget, request.action, style === DEFAULT_STYLE ? undefined : style, request.context, controller.signal);
        const belongsElsewhere = owner.current !== askedEmail && owner.current !== askedTarget;
        if (controller.signal.aborted || belongsElsewhere || generationCounter.current !== mine) return;
        if (kind.kind === "notes") {
          setToolFlags(readToolFlags(answer));
          if (answer.variations.length > 0) setVariations(answer.variations);
          push(notesDraftText(answer.draft_text, answer.variations), "regenerate_full");
          setNotesDraft(true);
          return;
        }
        push(answer.draft_text, "regenerate_full");
        if (kind.kind === "auto") {
          setVariations(answer.variations);
          setToolFlags(readToolFlags(answer));
        }
        if (kind.kind === "quickAction") setNotesDraft(true);
      } catch (error) {
        if (controller.signal.aborted) return;
        console.warn("[AIDraftPanel] generation:", error);
        if (generationCounter.current === mine) setGenerationError(latest.current.input.texts.failedToGenerate);
      } finally {
        if (generationCounter.current === mine) setGenerating(false);
        if (cancelHandle.current === controller) cancelHandle.current = null;
      }
    },
    [push, preview, currentText],
  );

  /** An automatic reply the user asked for: it replaces whatever tool answer is shown. */
  const generateAutomaticReply = useCallback(() => {
    latest.current.choices = noChoices;
    setChoices(noChoices);
    void runGeneration({ kind: "auto" });
  }, [runGeneration]);

  // Opening: adopt the stored reply language and the default writing style once they are read.
  const [languageAdopted, setLanguageAdopted] = useState(false);
  useEffect(() => {
    if (languageAdopted || !sources.replyLanguageSettled) return;
    setLanguageAdopted(true);
    const stored = sources.storedReplyLanguage;
    if (stored && (replyLanguages as readonly string[]).includes(stored)) setReplyLanguage(stored as ReplyLanguage);
  }, [languageAdopted, sources.replyLanguageSettled, sources.storedReplyLanguage]);
  const [styleAdopted, setStyleAdopted] = useState(false);
  useEffect(() => {
    if (styleAdopted || !sources.stylesLoaded) return;
    setStyleAdopted(true);
    setSelectedStyle(chooseInitialStyle(sources));
  }, [styleAdopted, sources]);

  // A choice made in the e-mail view is generated at once, instead of the automatic reply.
  const openingChoice = useRef({ faq: input.chosenFaq, knowledge: input.chosenKnowledge });
  const openingChoiceRun = useRef(false);
  useEffect(() => {
    if (openingChoiceRun.current || !sources.profileLoaded) return;
    const { faq, knowledge } = openingChoice.current;
    if (faq?.id && faq.answer_template && faq.question) {
      openingChoiceRun.current = true;
      void runGeneration({ kind: "faq", match: faq });
    } else if (knowledge?.id && knowledge.document_id && knowledge.snippet && knowledge.title) {
      openingChoiceRun.current = true;
      void runGeneration({ kind: "knowledge", match: knowledge });
    }
  }, [sources.profileLoaded, runGeneration]);

  // The automatic reply: once everything it needs is read, and again when what it answers changes.
  // A style or language chosen in the menus generates from its own handler (or reuses a variation).
  const hasOpeningChoice = Boolean(input.chosenFaq || input.chosenKnowledge);
  const ready =
    !hasOpeningChoice &&
    input.startMode !== "notes" &&
    !input.existingDraft?.text &&
    sources.profileLoaded &&
    sources.stylesLoaded &&
    sources.replyLanguageSettled &&
    languageAdopted &&
    styleAdopted;
  useEffect(() => {
    if (!ready || latest.current.selectedStyle === DEFAULT_STYLE) return;
    void runGeneration({ kind: "auto" });
  }, [ready, targetId, replyContext, input.contextEmails, runGeneration]);

  // Another e-mail: nothing of the previous one may write into this composer.
  useEffect(() => {
    if (owner.current === email.id) return;
    owner.current = email.id;
    generationCounter.current += 1;
    cancelHandle.current?.abort();
    cancelHandle.current = null;
    reset(latest.current.input.existingDraft?.text ?? "");
    setVariations([]);
    setChoices(noChoices);
    setGenerating(false);
    setGenerationError(null);
    clearSelection();
  }, [email.id, reset, clearSelection]);

  const chooseStyle = useCallback(
    (style: string) => {
      const now = latest.current;
      setSelectedStyle(style);
      latest.current.selectedStyle = style;
      const variation = variationFor(now.variations, style);
      if (variation) {
        push(variation.reply_text, "regenerate_full");
        return;
      }
      if (now.mode === "notes" && now.notesDraft) void runGeneration({ kind: "notes", notes: now.notes }, { style });
      else if (now.mode === "ai") generateAutomaticReply();
    },
    [push, currentText, runGeneration, generateAutomaticReply],
  );

  const chooseReplyLanguage = useCallback(
    (language: ReplyLanguage) => {
      setReplyLanguage(language);
      latest.current.replyLanguage = language;
      updateReplyLanguage(language).catch((error: unknown) => console.warn("[AIDraftPanel] reply language:", error));
      const now = latest.current;
      if (currentText().trim() === "" || now.generating) return;
      if (now.mode === "notes" && now.notesDraft) void runGeneration({ kind: "notes", notes: now.notes }, { language });
      else if (now.mode === "ai") generateAutomaticReply();
    },
    [push, currentText, runGeneration, generateAutomaticReply],
  );

  const storedFlags = () => latest.current.toolFlags ?? undefined;

  const send = useCallback(async () => {
    const text = currentText();
    if (text.trim() === "") return;
    setSending(true);
    setGenerationError(null);
    try {
      const draftId = await createDraft(latest.current.targetId, text, 0.85, storedFlags());
      await sendDraft(draftId, sendableAttachmentIds(latest.current.attachments));
      setAttachments([]);
      window.dispatchEvent(new CustomEvent(DRAFT_SENT_EVENT, { detail: draftId }));
      latest.current.input.onSent(draftId);
    } catch (error) {
      console.warn("[AIDraftPanel] send:", error);
      setGenerationError(latest.current.input.texts.failedToSend);
    } finally {
      setSending(false);
    }
  }, [push, preview, currentText]);

  const save = useCallback(async () => {
    const text = currentText();
    if (text.trim() === "") return;
    setSaving(true);
    setSaveError(null);
    try {
      await createDraft(latest.current.targetId, text, 0.85, storedFlags());
      latest.current.input.onSaved(text);
    } catch (error) {
      setSaveError(saveErrorMessage(error, latest.current.input.texts.failedToSave));
    } finally {
      setSaving(false);
    }
  }, [push, preview, currentText]);

  const attachFiles = useCallback(async (files: readonly File[]) => {
    for (const file of files) {
      const now = latest.current.input.texts;
      if (file.size > MAX_ATTACHMENT_BYTES) {
        setGenerationError(`${file.name}${now.fileTooLarge}`);
        continue;
      }
      const temporary: PendingAttachment = { id: temporaryAttachmentId(), filename: file.name, size: file.size, uploading: true };
      setAttachments((current) => [...current, temporary]);
      latest.current.attachments = [...latest.current.attachments, temporary];
      try {
        const uploaded = await uploadAttachment(file, file.name);
        const done: PendingAttachment = { id: uploaded.attachment_id, filename: uploaded.filename, size: uploaded.size, uploading: false };
        const replace = (list: PendingAttachment[]) => list.map((entry) => (entry.id === temporary.id ? done : entry));
        latest.current.attachments = replace(latest.current.attachments);
        setAttachments(replace);
      } catch (error) {
        console.warn("[AIDraftPanel] upload:", error);
        const drop = (list: PendingAttachment[]) => list.filter((entry) => entry.id !== temporary.id);
        latest.current.attachments = drop(latest.current.attachments);
        setAttachments(drop);
        setGenerationError(`${now.failedToUpload} ${file.name}`);
      }
    }
  }, []);

  const removeAttachment = useCallback((attachment: PendingAttachment) => {
    const drop = (list: PendingAttachment[]) => list.filter((entry) => entry.id !== attachment.id);
    latest.current.attachments = drop(latest.current.attachments);
    setAttachments(drop);
    if (!isTemporaryAttachment(attachment)) removeUploadedAttachment(attachment.id).catch(() => undefined);
  }, []);

  const editNotes = useCallback(() => {
    reset("");
    setNotesDraft(false);
    setMode("notes");
  }, [reset]);

  const retry = useCallback(() => {
    const now = latest.current;
    if (now.mode === "notes") void runGeneration({ kind: "notes", notes: now.notes });
    else generateAutomaticReply();
  }, [runGeneration, generateAutomaticReply]);

  return {
    targetId,
    history,
    ...paragraphs,
    mode,
    setMode,
    notes,
    setNotes,
    notesDraft,
    generating,
    generationError,
    sending,
    saving,
    saveError,
    editing,
    setEditing,
    selectedStyle,
    replyLanguage,
    variations,
    toolFlags,
    choices,
    attachments,
    runGeneration,
    generateAutomaticReply,
    generateFromNotes: () => void runGeneration({ kind: "notes", notes: latest.current.notes }),
    chooseStyle,
    chooseReplyLanguage,
    send,
    save,
    attachFiles,
    removeAttachment,
    editNotes,
    retry,
  };
}

export type DraftComposer = ReturnType<typeof useDraftComposer>;
