#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace norva {

// A second start hands its working directory and arguments to the running copy as one text:
// "cwd|arg|arg…", UTF-8, ended by a zero byte, tagged with this identifier. The format is kept
// as it is on every platform, including its flaw: an argument containing "|" arrives split.
inline constexpr quint32 handOverIdentifier = 1542;

struct HandOver {
    QString workingDirectory;
    QStringList arguments;

    bool operator==(const HandOver&) const = default;
};

QByteArray encodeHandOverText(const QString& workingDirectory, const QStringList& arguments);

// Reads up to the first zero byte (or the end); invalid UTF-8 becomes U+FFFD.
HandOver decodeHandOverText(const QByteArray& data);

// Framing on the local socket: identifier and length as big-endian 32-bit numbers, then the
// data. The receiver answers every complete frame with a 32-bit 1.
struct HandOverFrame {
    quint32 identifier = 0;
    QByteArray data;
};

QByteArray encodeHandOverFrame(quint32 identifier, const QByteArray& data);

class HandOverFrameReader {
public:
    // A hand-over is a few hundred bytes; anything far larger is not from our own program.
    static constexpr qsizetype maximumDataSize = 1024 * 1024;

    // Appends received bytes; answers the frame once it is complete.
    std::optional<HandOverFrame> feed(const QByteArray& bytes);
    bool failed() const { return m_failed; }

private:
    QByteArray m_buffer;
    bool m_failed = false;
};

}  // namespace norva
