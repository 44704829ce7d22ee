#include "AssetTable.h"

#include <QDirIterator>

namespace norva {

QByteArray contentTypeForPath(QStringView path)
{
    struct Mapping {
        const char* extension;
        const char* contentType;
    };
    static constexpr Mapping mappings[] = {
        {"html", "text/html"},
        {"js", "text/javascript"},
        {"mjs", "text/javascript"},
        {"css", "text/css"},
        {"json", "application/json"},
        {"map", "application/json"},
        {"svg", "image/svg+xml"},
        {"png", "image/png"},
        {"jpg", "image/jpeg"},
        {"jpeg", "image/jpeg"},
        {"gif", "image/gif"},
        {"webp", "image/webp"},
        {"ico", "image/x-icon"},
        {"woff2", "font/woff2"},
        {"woff", "font/woff"},
        {"ttf", "font/ttf"},
        {"otf", "font/otf"},
        {"txt", "text/plain"},
        {"wasm", "application/wasm"},
    };
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    if (dot > slash) {
        const QStringView extension = path.mid(dot + 1);
        for (const Mapping& mapping : mappings) {
            if (extension.compare(QLatin1String(mapping.extension), Qt::CaseInsensitive) == 0)
                return QByteArray(mapping.contentType);
        }
    }
    return QByteArrayLiteral("application/octet-stream");
}

bool AssetEntry::isHtml() const
{
    return contentType == QByteArrayLiteral("text/html");
}

AssetTable::AssetTable(const QString& resourceRoot, const QStringList& paths)
{
    for (const QString& path : paths) {
        m_entries.insert(path, AssetEntry{path, resourceRoot + QLatin1Char('/') + path, contentTypeForPath(path)});
    }
}

AssetTable AssetTable::fromDirectory(const QString& root)
{
    QStringList paths;
    QDirIterator iterator(root, QDir::Files, QDirIterator::Subdirectories);
    while (iterator.hasNext()) {
        const QString file = iterator.next();
        paths << file.mid(root.size() + 1);
    }
    return AssetTable(root, paths);
}

std::optional<AssetEntry> AssetTable::resolve(const QString& requestPath) const
{
    QString path = requestPath;
    while (path.startsWith(QLatin1Char('/')))
        path.remove(0, 1);
    if (path.isEmpty())
        path = QStringLiteral("index.html");

    const QStringList segments = path.split(QLatin1Char('/'));
    if (segments.contains(QStringLiteral("..")) || segments.contains(QStringLiteral(".")))
        return std::nullopt;

    const auto found = m_entries.constFind(path);
    if (found != m_entries.constEnd())
        return *found;

    const bool looksLikeRoute = !segments.constLast().contains(QLatin1Char('.'));
    if (looksLikeRoute) {
        const auto index = m_entries.constFind(QStringLiteral("index.html"));
        if (index != m_entries.constEnd())
            return *index;
    }
    return std::nullopt;
}

}  // namespace norva
