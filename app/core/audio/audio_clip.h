#pragma once

#include <QString>

// One playable clip: a voice or audio attachment, or a call recording.
struct AudioClip {
    // Unique per clip (the attachment id, for example).
    QString id;
    // An address when it begins with "http", otherwise a local file path.
    QString source;

    bool isRemote() const { return source.startsWith(QLatin1String("http")); }
    bool operator==(const AudioClip&) const = default;
};
