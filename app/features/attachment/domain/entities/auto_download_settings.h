#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The user's four auto-download toggles; each is off until the user turns it on. The server
// keeps them as one list of wire values ("photo", "video", "file", "audio").
struct AutoDownloadSettings {
    bool photos = false;
    bool videos = false;
    bool documentsAndFiles = false;
    bool audio = false;

    bool anyOn() const { return photos || videos || documentsAndFiles || audio; }

    AutoDownloadSettings copyWith(std::optional<bool> nextPhotos = std::nullopt,
                                  std::optional<bool> nextVideos = std::nullopt,
                                  std::optional<bool> nextDocumentsAndFiles = std::nullopt,
                                  std::optional<bool> nextAudio = std::nullopt) const {
        return {nextPhotos.value_or(photos), nextVideos.value_or(videos),
                nextDocumentsAndFiles.value_or(documentsAndFiles), nextAudio.value_or(audio)};
    }

    // The enabled flags' wire values in the order photo, video, file, audio.
    QStringList wireValues() const {
        QStringList values;
        if (photos) {
            values.append(QStringLiteral("photo"));
        }
        if (videos) {
            values.append(QStringLiteral("video"));
        }
        if (documentsAndFiles) {
            values.append(QStringLiteral("file"));
        }
        if (audio) {
            values.append(QStringLiteral("audio"));
        }
        return values;
    }
    // Each flag on exactly when its wire value is listed; other values are ignored.
    static AutoDownloadSettings fromWireValues(const QStringList& values) {
        return {values.contains(QStringLiteral("photo")), values.contains(QStringLiteral("video")),
                values.contains(QStringLiteral("file")), values.contains(QStringLiteral("audio"))};
    }

    bool operator==(const AutoDownloadSettings&) const = default;
};
