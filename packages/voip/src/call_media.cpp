/*
 * Gives the feeding engine one callback for enable and stop changes, fired on real changes only,
 * and refuses screen capture and source switching by default for sessions that don't override
 * them.
 */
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
        track->stop();
}

void MediaTrack::setEnabled(bool on) {
    if (enabled == on)
        return;
    enabled = on;
    if (changed)
        changed(*this);
}

void MediaTrack::stop() {
    if (stopped)
        return;
    // Set before the callback, so a nested stop() returns early instead of recursing.
    stopped = true;
    if (changed)
        changed(*this);
}

MediaStreamPtr CallMediaSession::openScreen(const QString&, double, QString* error) {
    if (error)
        *error = QStringLiteral("this media engine cannot capture screens");
    return nullptr;
}

bool CallMediaSession::replaceVideoTrack(const std::shared_ptr<MediaTrack>&) {
    return false;
}
