export { getToneProfiles, type ToneProfile, type ToneProfileList } from "./api";
export { aiKeys } from "./queryKeys";
