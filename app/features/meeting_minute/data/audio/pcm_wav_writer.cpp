/*
 * Recomputes the two size fields of a WAV header from the file's length on disk and rewrites them
 * in place, leaving the audio bytes alone. patchOrphans lists a directory once and hands its .wav
 * files one after another to patchHeaderFromLength, which throws on an I/O error. The scan catches
 * and logs that error, so one bad file does not stop the rest.
 */
#include "features/meeting_minute/data/audio/pcm_wav_writer.h"

#include "core/logging/dev_log.h"
#include "core/logging/exception_text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <exception>
#include <stdexcept>

namespace {

[[noreturn]] void throwWavIo(const QFile& file, const char* step) {
    throw std::runtime_error(std::string(step) + " " + file.fileName().toStdString() + ": " +
                             file.errorString().toStdString());
}

bool isCanonicalWavHeader(const QByteArray& header) {
    return header.size() == PcmWavWriter::headerSize && header.mid(0, 4) == "RIFF" &&
           header.mid(8, 4) == "WAVE" && header.mid(36, 4) == "data";
}

// Keeps the low 32 bits, lowest byte first: 100000 (0x186A0) becomes A0 86 01 00.
QByteArray littleEndian32(qint64 value) {
    QByteArray bytes(4, '\0');
    qToLittleEndian<quint32>(quint32(value & 0xFFFFFFFF), bytes.data());
    return bytes;
}

void writeWavField(QFile& file, qint64 offset, qint64 value) {
    if (!file.seek(offset) || file.write(littleEndian32(value)) != 4) {
        throwWavIo(file, "cannot write");
    }
}

} // namespace

QCoro::Task<bool> PcmWavWriter::patchHeaderFromLength(QString path) {
    const qint64 length = QFileInfo(path).size();
    // Exactly 44 bytes is a header with no audio, so there is nothing to complete.
    if (length <= headerSize) {
        co_return false;
    }
    // Read-write without truncation: the writes below land in place.
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite, QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        throwWavIo(file, "cannot open");
    }
    const QByteArray header = file.read(headerSize);
    if (header.size() != headerSize) {
        throwWavIo(file, "cannot read");
    }
    if (!isCanonicalWavHeader(header)) {
        devLogAs<PcmWavWriter>(QStringLiteral("not a canonical PCM header — left unchanged: ") +
                               path);
        co_return false;
    }
    const quint32 dataSize = qFromLittleEndian<quint32>(header.constData() + 40);
    // Compared under the same 32-bit mask that the write applies. A file of 32044 bytes needs
    // 32000 here, so a stored 0 is patched.
    if (dataSize == quint32((length - headerSize) & 0xFFFFFFFF)) {
        co_return false;
    }
    // For 32044 bytes this stores 32036, as the count leaves out the first 8 bytes. The data size
    // must go last, being the field checked above: if its write fails, the mismatch remains and a
    // later call tries again.
    writeWavField(file, 4, length - 8);
    writeWavField(file, 40, length - headerSize);
    if (!file.flush()) {
        throwWavIo(file, "cannot flush");
    }
    co_return true;
}

QCoro::Task<void> PcmWavWriter::patchOrphans(QString directory) {
    QFileInfoList entries;
    try {
        const QDir dir(directory);
        if (!dir.exists()) {
            co_return;
        }
        // An unreadable directory would list as empty, so it is turned into an error that gets
        // logged.
        if (!dir.isReadable()) {
            throw std::runtime_error("cannot list " + directory.toStdString());
        }
        entries = dir.entryInfoList(
            QDir::Files | QDir::Hidden | QDir::NoSymLinks | QDir::NoDotAndDotDot, QDir::NoSort);
    } catch (...) {
        devLogAs<PcmWavWriter>(QStringLiteral("orphan scan failed: ") +
                               exceptionText(std::current_exception()));
        co_return;
    }
    for (const QFileInfo& entry : entries) {
        const QString path = entry.filePath();
        // The suffix match is case-sensitive: "a.WAV" is skipped.
        if (entry.isSymLink() || !entry.isFile() || !path.endsWith(QLatin1String(".wav"))) {
            continue;
        }
        try {
            QCoro::Task<bool> patching = patchHeaderFromLength(path);
            if (co_await patching) {
                devLogAs<PcmWavWriter>(QStringLiteral("patched orphaned recording header: ") +
                                       path);
            }
        } catch (...) {
            devLogAs<PcmWavWriter>(QStringLiteral("orphan patch failed for ") + path +
                                   QStringLiteral(": ") + exceptionText(std::current_exception()));
        }
    }
}
