#pragma once

#include <QString>
#include <QUrl>

#include <optional>

namespace norva {

// "terms-" and a fresh random version-4 UUID, lower-case and hyphenated.
QString newTermsWindowLabel();

// An absolute address (with a scheme); on failure `error` holds the parse error, e.g.
// "relative URL without a base".
std::optional<QUrl> parseAbsoluteUrl(const QString& text, QString* error);

}  // namespace norva
