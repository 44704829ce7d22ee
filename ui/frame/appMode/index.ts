export { AppModeProvider, useAppMode, type AppModeState } from "./AppModeProvider";
export { APP_MODE_STORAGE_KEY, type AppMode } from "./appModeLoad";
export { onAppModeChange } from "./modeChanges";
