#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

namespace norva {

QByteArray contentTypeForPath(QStringView path);

struct AssetEntry {
    QString path;          // "index.html", "assets/index-x.js"
    QString resourcePath;  // where the bytes live, e.g. ":/norva-ui/index.html"
    QByteArray contentType;

    bool isHtml() const;
};

// The built UI keyed by path. Lookups follow the rules of a single-page app:
// a path without an extension that is no asset is a client-side route and gets
// "index.html", so a reload at "/login" works; any other miss is not found.
class AssetTable {
public:
    AssetTable() = default;
    AssetTable(const QString& resourceRoot, const QStringList& paths);

    // Every file under a resource directory, e.g. ":/norva-ui".
    static AssetTable fromDirectory(const QString& root);

    std::optional<AssetEntry> resolve(const QString& requestPath) const;
    qsizetype size() const { return m_entries.size(); }

private:
    QHash<QString, AssetEntry> m_entries;
};

}  // namespace norva
