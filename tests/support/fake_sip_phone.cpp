/*
 * Each call appends one text line to a shared log, then answers from public fields the caller set
 * beforehand. The line is written before any wait, so a held operation already shows in the log.
 * Held operations resume on the next released signal and only then read their answer. The
 * permission double further down follows the same pattern with its own log and signal.
 */
#include "fake_sip_phone.h"

#include <QCoroSignal>

#include <stdexcept>

namespace {

QString fakeFlag(bool flag) {
    return flag ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace

// The flag is read once, on entry: clearing it later doesn't wake an operation that is already
// waiting, only the signal does. One emission resumes all waiters, and an emission with nobody
// waiting is not remembered.
QCoro::Task<void> FakeSipPhone::waitIfHeld() {
    if (holdReplies) {
        co_await qCoro(this, &FakeSipPhone::released);
    }
}

// Leaves the log empty, so successive calls return disjoint batches.
QStringList FakeSipPhone::take() {
    return std::exchange(operations, {});
}

QCoro::Task<void> FakeSipPhone::start(CallSession session) {
    operations << QStringLiteral("start ") + session.username;
    co_return;
}

QCoro::Task<void> FakeSipPhone::stop() {
    operations << QStringLiteral("stop");
    co_return;
}

QCoro::Task<bool> FakeSipPhone::call(QString target, bool video) {
    operations << QStringLiteral("call ") + target + QStringLiteral(" video=") + fakeFlag(video);
    QCoro::Task<void> waiting = waitIfHeld();
    co_await waiting;
    // Read after the wait, so the outcome can still be changed while the call is held.
    co_return callPlaced;
}

void FakeSipPhone::answer(const QString& callId, bool video) {
    operations << QStringLiteral("answer ") + callId + QStringLiteral(" video=") + fakeFlag(video);
}

void FakeSipPhone::hangUp(const QString& callId) {
    operations << QStringLiteral("hangUp ") + callId;
}

QCoro::Task<void> FakeSipPhone::reconnect() {
    operations << QStringLiteral("reconnect");
    co_return;
}

void FakeSipPhone::setMuted(const QString& callId, bool muted) {
    operations << QStringLiteral("setMuted ") + callId + QLatin1Char(' ') + fakeFlag(muted);
}

bool FakeSipPhone::setHeld(const QString& callId, bool held) {
    operations << QStringLiteral("setHeld ") + callId + QLatin1Char(' ') + fakeFlag(held);
    return holdSent;
}

QCoro::Task<bool> FakeSipPhone::setSpeakerOn(bool on) {
    operations << QStringLiteral("setSpeakerOn ") + fakeFlag(on);
    QCoro::Task<void> waiting = waitIfHeld();
    co_await waiting;
    co_return speakerSwitched;
}

QCoro::Task<bool> FakeSipPhone::addVideo(QString callId) {
    operations << QStringLiteral("addVideo ") + callId;
    QCoro::Task<void> waiting = waitIfHeld();
    co_await waiting;
    co_return videoAdded;
}

void FakeSipPhone::setCameraEnabled(const QString& callId, bool enabled) {
    operations << QStringLiteral("setCameraEnabled ") + callId + QLatin1Char(' ') +
                      fakeFlag(enabled);
}

QCoro::Task<QList<ScreenSource>> FakeSipPhone::screenSources() {
    operations << QStringLiteral("screenSources");
    // Answers at once even while holdReplies is set.
    const QList<ScreenSource> listed = sources;
    co_return listed;
}

QCoro::Task<MediaStreamPtr> FakeSipPhone::startScreenShare(QString callId, QString sourceId) {
    operations << QStringLiteral("startScreenShare ") + callId + QLatin1Char(' ') + sourceId;
    QCoro::Task<void> waiting = waitIfHeld();
    co_await waiting;
    // Throws to the awaiting caller after the line is logged but before a share is taken, so the
    // queue in shares stays as it was.
    if (throwOnScreenShare) {
        throw std::runtime_error("screen capture refused");
    }
    // An empty queue yields a null pointer, which stands for no share.
    const MediaStreamPtr share = shares.isEmpty() ? MediaStreamPtr{} : shares.takeFirst();
    co_return share;
}

QCoro::Task<bool> FakeSipPhone::stopScreenShare(QString callId) {
    operations << QStringLiteral("stopScreenShare ") + callId;
    QCoro::Task<void> waiting = waitIfHeld();
    co_await waiting;
    co_return cameraBack;
}

// All tracks carry the stream's own id as their second value. Audio tracks come first: counts 1
// and 2 give audio, video, video, and zero gives none.
MediaStreamPtr fakeMediaStream(const QString& id, int audioTracks, int videoTracks) {
    auto stream = std::make_shared<MediaStream>();
    stream->id = id;
    for (int i = 0; i < audioTracks; ++i) {
        stream->tracks << std::make_shared<MediaTrack>(MediaTrack{QStringLiteral("audio"), id});
    }
    for (int i = 0; i < videoTracks; ++i) {
        stream->tracks << std::make_shared<MediaTrack>(MediaTrack{QStringLiteral("video"), id});
    }
    return stream;
}

QCoro::Task<MediaAccess> ScriptedCallPermission::request(CallDevice device) {
    operations << QStringLiteral("request ") + callDeviceName(device);
    if (holdAnswers) {
        co_await qCoro(this, &ScriptedCallPermission::released);
    }
    // The script is consumed after the wait, so an answer appended while the request is held still
    // counts.
    const MediaAccess answer = answers.isEmpty() ? MediaAccess::granted : answers.takeFirst();
    co_return answer;
}

QCoro::Task<void> ScriptedCallPermission::openSettings() {
    operations << QStringLiteral("openSettings");
    co_return;
}
