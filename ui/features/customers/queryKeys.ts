import { featureKeys } from "@/core/data";

const customers = featureKeys("customers");

export const customerKeys = {
  all: customers.all,
  customers: customers.of("customers"),
  organizations: (search: string) => customers.of("organizations", search),
};
