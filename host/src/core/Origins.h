#pragma once

#include <QString>
#include <QUrl>

namespace norva {

// "scheme://host[:port]" of an address, the form in which trusted origins are listed.
QString originOf(const QUrl& url);

}  // namespace norva
