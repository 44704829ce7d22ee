#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

namespace norva {

// The per-process key that authenticates the page's host calls. It lives only in
// memory: it is written into the injected bridge script and never logged.
class HostKey {
public:
    static constexpr int byteCount = 16;

    // 16 bytes from the operating system's random source.
    static HostKey generate();
    static HostKey fromBytes(const QByteArray& bytes);

    // Hex text as it appears in the bridge script.
    QString text() const;
    // Compares in constant time so a caller cannot learn the key byte by byte.
    bool matches(QStringView presented) const;

private:
    explicit HostKey(QByteArray bytes) : m_bytes(std::move(bytes)) {}
    QByteArray m_bytes;
};

}  // namespace norva
