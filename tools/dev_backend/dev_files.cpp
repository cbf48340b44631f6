/*
 * Reads the host a request was sent to and wraps raw PCM samples in a WAV header.
 */
#include "dev_files.h"

#include "fake_http_request.h"

#include <QDataStream>
#include <QIODevice>

QString devRequestHost(const FakeHttpRequest& request) {
    const QByteArray value = request.header("Host");
    return value.isEmpty() ? QStringLiteral("127.0.0.1") : QString::fromLatin1(value);
}

QByteArray devMonoWav(const QByteArray& samples, int rate) {
    QByteArray wav;
    QDataStream header(&wav, QIODevice::WriteOnly);
    header.setByteOrder(QDataStream::LittleEndian);
    header.writeRawData("RIFF", 4);
    // The size leaves out the eight bytes up to and including itself: 44 header bytes less 8 is
    // 36, plus the samples.
    header << static_cast<quint32>(36 + samples.size());
    header.writeRawData("WAVEfmt ", 8);
    header << quint32(16) << quint16(1) << quint16(1) << quint32(rate) << quint32(rate * 2)
           << quint16(2) << quint16(16);
    header.writeRawData("data", 4);
    header << static_cast<quint32>(samples.size());
    return wav + samples;
}
