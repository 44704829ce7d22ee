#include "HandOver.h"

#include <QtEndian>

namespace norva {

namespace {
constexpr qsizetype headerSize = 8;
}  // namespace

QByteArray encodeHandOverText(const QString& workingDirectory, const QStringList& arguments)
{
    QStringList parts{workingDirectory};
    parts.append(arguments);
    QByteArray text = parts.join(QLatin1Char('|')).toUtf8();
    text.append('\0');
    return text;
}

HandOver decodeHandOverText(const QByteArray& data)
{
    const qsizetype end = data.indexOf('\0');
    const QString text = QString::fromUtf8(end < 0 ? data : data.left(end));
    QStringList parts = text.split(QLatin1Char('|'));
    HandOver handOver;
    handOver.workingDirectory = parts.takeFirst();
    handOver.arguments = parts;
    return handOver;
}

QByteArray encodeHandOverFrame(quint32 identifier, const QByteArray& data)
{
    QByteArray frame(headerSize, Qt::Uninitialized);
    qToBigEndian<quint32>(identifier, frame.data());
    qToBigEndian<quint32>(static_cast<quint32>(data.size()), frame.data() + 4);
    frame.append(data);
    return frame;
}

std::optional<HandOverFrame> HandOverFrameReader::feed(const QByteArray& bytes)
{
    if (m_failed)
        return std::nullopt;
    m_buffer.append(bytes);
    if (m_buffer.size() < headerSize)
        return std::nullopt;
    const auto identifier = qFromBigEndian<quint32>(m_buffer.constData());
    const auto size = qFromBigEndian<quint32>(m_buffer.constData() + 4);
    if (size > maximumDataSize) {
        m_failed = true;
        m_buffer.clear();
        return std::nullopt;
    }
    if (m_buffer.size() < headerSize + qsizetype(size))
        return std::nullopt;
    HandOverFrame frame{identifier, m_buffer.mid(headerSize, size)};
    m_buffer.remove(0, headerSize + size);
    return frame;
}

}  // namespace norva
