#include "demo/mailbox_attachments.h"

#include <cstdio>

namespace norva::demo::mailbox {
namespace {

// A PDF string in WinAnsi encoding: Danish letters and the euro sign as octal escapes.
std::string pdfString(const std::string& utf8) {
  std::string out = "(";
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    const auto c = static_cast<unsigned char>(utf8[i]);
    unsigned code = c;
    if (c >= 0xC0 && c < 0xE0 && i + 1 < utf8.size()) {
      code = ((c & 0x1Fu) << 6) | (static_cast<unsigned char>(utf8[++i]) & 0x3Fu);
    } else if (c >= 0xE0 && i + 2 < utf8.size()) {
      code = ((c & 0x0Fu) << 12) | ((static_cast<unsigned char>(utf8[i + 1]) & 0x3Fu) << 6) |
             (static_cast<unsigned char>(utf8[i + 2]) & 0x3Fu);
      i += 2;
      if (code == 0x20AC)
        code = 0x80;  // €
      else if (code == 0x2013)
        code = 0x96;  // –
      else
        code = '?';
    }
    if (code == '(' || code == ')' || code == '\\') {
      out += '\\';
      out += static_cast<char>(code);
    } else if (code >= 0x80 && code <= 0xFF) {
      char escape[6];
      std::snprintf(escape, sizeof escape, "\\%03o", code);
      out += escape;
    } else if (code < 0x80) {
      out += static_cast<char>(code);
    } else {
      out += '?';
    }
  }
  return out + ")";
}

}  // namespace

DemoAttachment pdfAttachment(const std::string& filename, const std::string& title,
                             const std::vector<std::string>& lines) {
  std::string content =
      "BT\n/F1 16 Tf\n56 780 Td\n" + pdfString(title) + " Tj\n/F1 10 Tf\n0 -30 Td\n14 TL\n";
  for (const auto& line : lines) content += pdfString(line) + " '\n";
  content += "ET\n";

  const std::vector<std::string> objects{
      "<< /Type /Catalog /Pages 2 0 R >>",
      "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Resources << /Font << /F1 5 0 R >> >> "
      "/Contents 4 0 R >>",
      "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "endstream",
      "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>",
  };
  std::string pdf = "%PDF-1.4\n";
  std::vector<std::size_t> offsets;
  for (std::size_t i = 0; i < objects.size(); ++i) {
    offsets.push_back(pdf.size());
    pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
  }
  const auto xref = pdf.size();
  pdf += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
  for (const auto offset : offsets) {
    char entry[21];
    std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", offset);
    pdf += entry;
  }
  pdf += "trailer\n<< /Size " + std::to_string(objects.size() + 1) +
         " /Root 1 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
  return {filename, "application/pdf", pdf.size(), pdf};
}

DemoAttachment csvAttachment(const std::string& filename,
                             const std::vector<std::vector<std::string>>& rows) {
  std::string csv;
  for (const auto& row : rows) {
    for (std::size_t i = 0; i < row.size(); ++i) {
      if (i > 0) csv += ';';
      const bool quote = row[i].find_first_of(";\"\n") != std::string::npos;
      if (!quote) {
        csv += row[i];
        continue;
      }
      csv += '"';
      for (const char c : row[i]) csv += c == '"' ? std::string("\"\"") : std::string(1, c);
      csv += '"';
    }
    csv += "\r\n";
  }
  return {filename, "text/csv", csv.size(), csv};
}

DemoAttachment textAttachment(const std::string& filename, const std::string& text) {
  return {filename, "text/plain", text.size(), text};
}

DemoAttachment calendarInvite(const std::string& uid, const std::string& summary, TimePoint start,
                              int durationMinutes, const MailAddress& organiser,
                              const MailAddress& attendee, const std::string& location) {
  const auto end = start + std::chrono::minutes(durationMinutes);
  const std::string ics =
      "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Norva "
      "demo//DA\r\nMETHOD:REQUEST\r\nBEGIN:VEVENT\r\n"
      "UID:" +
      uid + "\r\nDTSTAMP:" + icsTime(start - std::chrono::hours(24)) +
      "\r\nDTSTART:" + icsTime(start) + "\r\nDTEND:" + icsTime(end) + "\r\nSUMMARY:" + summary +
      "\r\nLOCATION:" + location + "\r\nORGANIZER;CN=" + organiser.name +
      ":mailto:" + organiser.email + "\r\nATTENDEE;CN=" + attendee.name +
      ";RSVP=TRUE:mailto:" + attendee.email + "\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
  return {"invite.ics", "text/calendar", ics.size(), ics};
}

}  // namespace norva::demo::mailbox
