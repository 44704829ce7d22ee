import { featureKeys } from "@/core/data";

const ai = featureKeys("ai");

export const aiKeys = {
  all: ai.all,
  toneProfiles: ai.of("tone-profiles"),
  toneProfile: (id: string | undefined) => ai.of("tone-profile", id),
  organization: ai.of("organization"),
};
