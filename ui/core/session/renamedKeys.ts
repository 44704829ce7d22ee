import { StorageKeys } from "./storageKeys";

// Earlier releases kept the preferences under these names; without the move every user would
// lose their language and theme with the update.
const renamedKeys: readonly (readonly [string, string])[] = [
  ["kavio_language", StorageKeys.LANGUAGE],
  ["kavio_theme", StorageKeys.THEME],
];

/**
 * Moves each old key's value to its new name, once. A value already under the new name wins
 * (the user chose again after the update); the old key goes either way.
 */
export function moveRenamedKeys(storage: Storage): void {
  for (const [oldKey, newKey] of renamedKeys) {
    const value = storage.getItem(oldKey);
    if (value === null) continue;
    if (storage.getItem(newKey) === null) storage.setItem(newKey, value);
    storage.removeItem(oldKey);
  }
}
