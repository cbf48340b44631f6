#pragma once

#include "framework/state/notifier.h"

#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QMetaObject>
#include <QString>

#include <memory>
#include <optional>

class AudioGateway;
class CallSoundRepository;

// One preview of the PBX pages. A key is an uploaded sound's name or a pending file's path.
struct PbxPlaybackState {
    std::optional<QString> loadingName;
    std::optional<QString> playingName;
    // From 0 to 1 of the playing key's duration.
    std::optional<double> progress;
    std::optional<QString> error;

    bool operator==(const PbxPlaybackState&) const = default;
};

// Plays one preview at a time: an uploaded sound is downloaded once per notifier life and
// played from its local file. Disposal releases the player and deletes the previews.
class PbxAudioPlaybackNotifier : public Notifier<PbxPlaybackState> {
public:
    static constexpr char logName[] = "PbxAudioPlaybackNotifier";
    static constexpr char unexpectedErrorKey[] = "unexpected_error";

    // Stops the key when it is loading or playing, otherwise plays it.
    QCoro::Task<void> toggle(QString key, std::optional<QString> localPath = std::nullopt);
    QCoro::Task<void> stop();
    // Drops the key's downloaded file; stops it when it is loading or playing.
    QCoro::Task<void> forget(QString key);
    void clearError();

protected:
    PbxPlaybackState build(Ref& ref) override;

private:
    QCoro::Task<void> play(QString key, std::optional<QString> localPath);
    // The one player, made at the first play.
    AudioGateway& player();
    void onPosition(qint64 positionMs);
    void release();

    std::shared_ptr<CallSoundRepository> repository_;
    std::shared_ptr<AudioGateway> player_;
    QList<QMetaObject::Connection> connections_;
    QHash<QString, QString> localPaths_;
    qint64 durationMs_ = 0;
    int generation_ = 0;
};
