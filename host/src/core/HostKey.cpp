#include "HostKey.h"

#include <QRandomGenerator>

#include <array>

namespace norva {

HostKey HostKey::generate()
{
    std::array<quint32, byteCount / sizeof(quint32)> words{};
    QRandomGenerator::system()->fillRange(words.data(), words.size());
    return HostKey(QByteArray(reinterpret_cast<const char*>(words.data()), byteCount));
}

HostKey HostKey::fromBytes(const QByteArray& bytes)
{
    return HostKey(bytes);
}

QString HostKey::text() const
{
    return QString::fromLatin1(m_bytes.toHex());
}

bool HostKey::matches(QStringView presented) const
{
    const QString expected = text();
    if (presented.size() != expected.size() || expected.isEmpty())
        return false;
    char16_t difference = 0;
    for (qsizetype index = 0; index < expected.size(); ++index)
        difference |= presented.at(index).unicode() ^ expected.at(index).unicode();
    return difference == 0;
}

}  // namespace norva
