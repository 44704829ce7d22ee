#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace norva::customers {

// The contact fields a CSV column can fill.
bool isContactField(const std::string& field);

// Column name → field, from a header row in Danish, English, Norwegian, Swedish or German;
// columns it does not know are left out, and each field is taken by its first column.
std::map<std::string, std::string> detectMapping(const std::vector<std::string>& header);

struct ContactRow {
  std::size_t line = 0;  // the row's number in the file, the header being row 1
  std::string email;     // normalised
  std::string name;
  std::string company;
  std::string phone;
  std::string notes;
  std::string problem;  // why the row cannot be imported; empty when it can
  bool repeated = false;  // the address appears in an earlier row (a duplicate, not an error)
};

// The data rows read through the mapping. Cells are taken as text, trimmed; a row without a
// valid address, or repeating an address of an earlier row, carries its problem.
std::vector<ContactRow> readContacts(const std::vector<std::vector<std::string>>& table,
                                     const std::map<std::string, std::string>& mapping);

}  // namespace norva::customers
