import { useCallback, useEffect, useLayoutEffect, useRef, useState } from "react";
import { refineDraftSectionStream, regenerateDraftSectionStream, type ReplyLanguage } from "../api";
import { collapseBlankLines, removeSection, replaceSection, sectionParts, splitSections, validSelection } from "./draftSections";
import type { DraftHistory } from "./useDraftHistory";

export interface DraftParagraphsInput {
  history: DraftHistory;
  /** The e-mail the paragraph requests are made for. */
  targetId: string;
  replyLanguage: ReplyLanguage;
  /** A paragraph request starts: the owner clears its error line. */
  onStart: () => void;
  /** Tag of the console diagnostics. */
  logTag: string;
}

/**
 * A draft edited paragraph by paragraph: one selection, streamed regeneration and refinement
 * of the selected paragraph, and its deletion. Shared by the composer and the draft review.
 */
export function useDraftParagraphs(input: DraftParagraphsInput) {
  const { history } = input;
  const { push, preview, currentText } = history;
  const [selection, setSelection] = useState<number | null>(null);
  const [refineInstruction, setRefineInstruction] = useState("");
  const [refineOpen, setRefineOpen] = useState(false);
  const [regeneratingSection, setRegeneratingSection] = useState(false);
  const [refiningSection, setRefiningSection] = useState(false);
  const [streamingIndex, setStreamingIndex] = useState<number | null>(null);

  const latest = useRef({ input, selection, refineInstruction, regeneratingSection, refiningSection });
  useLayoutEffect(() => {
    latest.current = { input, selection, refineInstruction, regeneratingSection, refiningSection };
  });

  const streams = useRef(new Set<AbortController>());
  useEffect(
    () => () => {
      for (const stream of streams.current) stream.abort();
    },
    [],
  );

  const sections = splitSections(history.text);

  const streamSection = useCallback(
    async (kind: "regenerate" | "refine") => {
      const now = latest.current;
      const current = splitSections(currentText());
      const index = validSelection(now.selection, current.length);
      if (index === null) return;
      if (kind === "regenerate" ? now.regeneratingSection : now.refiningSection) return;
      const instruction = now.refineInstruction.trim();
      if (kind === "refine" && instruction === "") return;

      const setMark = kind === "regenerate" ? setRegeneratingSection : setRefiningSection;
      setMark(true);
      now.input.onStart();
      setStreamingIndex(index);
      const original = currentText();
      const parts = sectionParts(current, index);
      const request = { before: parts.before, after: parts.after, old_section: parts.oldSection, context: { reply_language: now.input.replyLanguage } };
      const controller = new AbortController();
      streams.current.add(controller);
      let streamed = "";
      const handleToken = (token: string) => {
        streamed += token;
        preview(replaceSection(current, index, collapseBlankLines(streamed)));
      };
      const action = kind === "regenerate" ? "regenerate_section" : "refine_section";
      try {
        if (kind === "regenerate") await regenerateDraftSectionStream(now.input.targetId, request, handleToken, controller.signal);
        else await refineDraftSectionStream(now.input.targetId, { ...request, instruction }, handleToken, controller.signal);
        push(replaceSection(current, index, collapseBlankLines(streamed).trim()), action);
        setSelection(null);
        if (kind === "refine") {
          setRefineInstruction("");
          setRefineOpen(false);
        }
      } catch (error) {
        if (controller.signal.aborted) return;
        console.warn(`[${now.input.logTag}] section ${kind}:`, error);
        // What arrived is kept; with nothing at all the draft stays as it was.
        if (collapseBlankLines(streamed).trim() !== "") push(replaceSection(current, index, collapseBlankLines(streamed).trim()), action);
        else if (streamed !== "") preview(original);
      } finally {
        streams.current.delete(controller);
        setMark(false);
        setStreamingIndex(null);
      }
    },
    [push, preview, currentText],
  );

  const deleteSection = useCallback(() => {
    const current = splitSections(currentText());
    const index = validSelection(latest.current.selection, current.length);
    if (index === null || current.length <= 1) return;
    push(removeSection(current, index), "delete_section");
    setSelection(null);
  }, [push, currentText]);

  const clearSelection = useCallback(() => setSelection(null), []);

  return {
    sections,
    selectedSection: validSelection(selection, sections.length),
    streamingIndex,
    selectSection: (index: number) => setSelection((current) => (current === index ? null : index)),
    clearSelection,
    refineInstruction,
    setRefineInstruction,
    refineOpen,
    setRefineOpen,
    regeneratingSection,
    refiningSection,
    regenerateSection: () => void streamSection("regenerate"),
    refineSection: () => void streamSection("refine"),
    deleteSection,
  };
}

export type DraftParagraphs = ReturnType<typeof useDraftParagraphs>;
