export { getToneProfiles, type ToneProfile, type ToneProfileList } from "./api";
export { aiKeys } from "./queryKeys";
export { ToneProfilesScreen } from "./toneProfiles/ToneProfilesScreen";
export { ToneProfileDetailScreen } from "./toneProfiles/ToneProfileDetailScreen";
