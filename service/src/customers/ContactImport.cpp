#include "customers/ContactImport.h"

#include <algorithm>
#include <unordered_set>

#include "auth/EmailAddress.h"
#include "customers/TextFold.h"
#include "http/JsonFields.h"

namespace norva::customers {

namespace {

// Folded, without blanks, dashes, underscores, points and quotes.
std::string headerKey(const std::string& header) {
  std::string key;
  for (const char c : foldCase(trimmed(header))) {
    if (c != ' ' && c != '-' && c != '_' && c != '.' && c != '"') key.push_back(c);
  }
  return key;
}

const std::map<std::string, std::string>& knownHeaders() {
  static const std::map<std::string, std::string> table = {
      {"email", "email"},          {"mail", "email"},          {"emailadresse", "email"},
      {"emailaddress", "email"},   {"epost", "email"},         {"epostadresse", "email"},
      {"mailadresse", "email"},    {"emailadress", "email"},   {"mejl", "email"},
      {"navn", "name"},            {"name", "name"},           {"namn", "name"},
      {"fuldtnavn", "name"},       {"fullname", "name"},       {"kontaktperson", "name"},
      {"kontakt", "name"},         {"contact", "name"},        {"contactname", "name"},
      {"fulltnavn", "name"},       {"fullständigtnamn", "name"}, {"vollständigername", "name"},
      {"firma", "company"},        {"company", "company"},     {"virksomhed", "company"},
      {"företag", "company"},      {"foretag", "company"},     {"bedrift", "company"},
      {"selskab", "company"},      {"unternehmen", "company"}, {"organisation", "company"},
      {"organization", "company"}, {"companyname", "company"}, {"firmanavn", "company"},
      {"telefon", "phone"},        {"phone", "phone"},         {"tlf", "phone"},
      {"telefonnummer", "phone"},  {"phonenumber", "phone"},   {"mobil", "phone"},
      {"mobile", "phone"},         {"tel", "phone"},           {"telephone", "phone"},
      {"mobilnummer", "phone"},    {"handy", "phone"},
      {"noter", "notes"},          {"notes", "notes"},         {"note", "notes"},
      {"notater", "notes"},        {"anteckningar", "notes"},  {"notizen", "notes"},
      {"bemærkninger", "notes"},   {"kommentar", "notes"},     {"comments", "notes"},
  };
  return table;
}

}  // namespace

bool isContactField(const std::string& field) {
  return field == "email" || field == "name" || field == "company" || field == "phone" || field == "notes";
}

std::map<std::string, std::string> detectMapping(const std::vector<std::string>& header) {
  std::map<std::string, std::string> mapping;
  std::unordered_set<std::string> taken;
  for (const auto& column : header) {
    const auto found = knownHeaders().find(headerKey(column));
    if (found == knownHeaders().end() || taken.contains(found->second) || mapping.contains(column)) continue;
    taken.insert(found->second);
    mapping[column] = found->second;
  }
  return mapping;
}

std::vector<ContactRow> readContacts(const std::vector<std::vector<std::string>>& table,
                                     const std::map<std::string, std::string>& mapping) {
  std::vector<ContactRow> rows;
  if (table.empty()) return rows;
  const auto& header = table.front();
  // Column index → member of the row.
  std::vector<std::string ContactRow::*> targets(header.size(), nullptr);
  for (std::size_t i = 0; i < header.size(); ++i) {
    const auto found = mapping.find(header[i]);
    if (found == mapping.end()) continue;
    if (found->second == "email") targets[i] = &ContactRow::email;
    if (found->second == "name") targets[i] = &ContactRow::name;
    if (found->second == "company") targets[i] = &ContactRow::company;
    if (found->second == "phone") targets[i] = &ContactRow::phone;
    if (found->second == "notes") targets[i] = &ContactRow::notes;
  }
  std::unordered_set<std::string> seen;
  rows.reserve(table.size() - 1);
  for (std::size_t r = 1; r < table.size(); ++r) {
    ContactRow row;
    row.line = r + 1;
    const auto& cells = table[r];
    for (std::size_t i = 0; i < cells.size() && i < targets.size(); ++i) {
      if (targets[i] && (row.*targets[i]).empty()) row.*targets[i] = trimmed(cells[i]);
    }
    row.email = normalizeEmail(row.email);
    if (row.email.empty()) {
      row.problem = "No e-mail address";
    } else if (!isValidEmail(row.email)) {
      row.problem = "Not an e-mail address";
    } else if (!seen.insert(row.email).second) {
      row.problem = "The address appears earlier in the file";
      row.repeated = true;
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

}  // namespace norva::customers
