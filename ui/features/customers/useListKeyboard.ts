import { useEffect, useRef } from "react";
import { isTypingTarget, movedFocus } from "./customerRules";

interface ListKeyboard {
  length: number;
  focusIndex: number;
  setFocusIndex: (index: number) => void;
  onOpen: (index: number) => void;
  onClose: () => void;
}

/**
 * Arrow keys move the active list's focus, Enter opens the focused entry, Escape closes the
 * detail. Inside a text field only Escape acts.
 */
export function useListKeyboard(options: ListKeyboard) {
  const latest = useRef(options);
  latest.current = options;
  useEffect(() => {
    const handleKey = (event: KeyboardEvent) => {
      const { length, focusIndex, setFocusIndex, onOpen, onClose } = latest.current;
      if (event.key === "Escape") {
        onClose();
        return;
      }
      if (isTypingTarget(event.target) || event.defaultPrevented) return;
      if (event.key === "ArrowDown" || event.key === "ArrowUp") {
        event.preventDefault();
        setFocusIndex(movedFocus(focusIndex, event.key === "ArrowDown" ? 1 : -1, length));
      } else if (event.key === "Enter" && focusIndex >= 0 && focusIndex < length) {
        event.preventDefault();
        onOpen(focusIndex);
      }
    };
    window.addEventListener("keydown", handleKey);
    return () => window.removeEventListener("keydown", handleKey);
  }, []);
}
