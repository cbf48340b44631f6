#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// A sound stored on the PBX, referred to by its name.
struct CallSound {
    QString name;
    bool inUse = false;

    bool operator==(const CallSound&) const = default;
};

enum class PbxAudioFormat { wav, mp3 };

struct PbxAudioFormats {
    // "wav", "mp3": the accepted extensions, in the picker's order.
    static QString nameOf(PbxAudioFormat format);
    static QStringList names();
    // The format whose name is `extension` (already in lower case).
    static std::optional<PbxAudioFormat> fromExtension(const QString& extension);
};

// A local file waiting for upload; it is known by its path alone.
struct PbxAudioFile {
    QString path;
    QString name;
    qint64 sizeBytes = 0;
    PbxAudioFormat format = PbxAudioFormat::wav;

    bool operator==(const PbxAudioFile& other) const { return path == other.path; }
};
