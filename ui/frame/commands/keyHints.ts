/** Apple systems use the Command key where every other platform uses Ctrl. */
export function usesCommandKey(platform: string = navigator.platform): boolean {
  return /mac|iphone|ipad/i.test(platform);
}

/** A key shown beside a command; `withModifier` puts Ctrl (⌘ on Apple systems) in front. */
export interface KeyHint {
  key: string;
  withModifier: boolean;
}

export function modifierHint(key: string): KeyHint {
  return { key, withModifier: true };
}

/** "Ctrl+K" on Linux and Windows, "⌘K" on Apple systems; a bare key ("/") as it is. */
export function keyHintText(hint: KeyHint, commandKey: boolean = usesCommandKey()): string {
  if (!hint.withModifier) return hint.key;
  const key = hint.key.toUpperCase();
  return commandKey ? `⌘${key}` : `Ctrl+${key}`;
}
