#include "call_media.h"

QList<std::shared_ptr<MediaTrack>> MediaStream::tracksOf(const QString& kind) const {
    QList<std::shared_ptr<MediaTrack>> found;
    for (const auto& track : tracks) {
        if (track->kind == kind)
            found.append(track);
    }
    return found;
}

void MediaStream::stop() {
    for (const auto& track : tracks)
        track->stopped = true;
}
