#pragma once

#include "framework/async/time_source.h"
#include "framework/state/notifier.h"
#include "framework/state/notifier_provider.h"
#include "framework/state/provider.h"

#include <QCoroTask>
#include <QMetaObject>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class MeetingMinuteAudioGateway;
class QObject;

enum class MeetingMinuteAudioStatus { idle, loading, playing, paused, error };

struct MeetingMinuteAudioPlayerState {
    MeetingMinuteAudioStatus status = MeetingMinuteAudioStatus::idle;
    // Within the whole recording, across segments.
    std::chrono::milliseconds position{0};
    // Counts this player's failures, so a screen reports each one once.
    int errorGen = 0;

    struct Changes {
        std::optional<MeetingMinuteAudioStatus> status;
        std::optional<std::chrono::milliseconds> position;
        std::optional<int> errorGen;
    };
    MeetingMinuteAudioPlayerState copyWith(const Changes& changes) const;

    bool operator==(const MeetingMinuteAudioPlayerState&) const = default;
};

// Makes the player of one segment.
using MeetingMinuteAudioGatewayFactory =
    std::function<std::shared_ptr<MeetingMinuteAudioGateway>()>;

// By default a plug-in player per call; tests put their own gateway here.
extern const Provider<MeetingMinuteAudioGatewayFactory> meetingMinuteAudioGatewayFactoryProvider;

// The text with the query and fragment of every address in it removed: a media error can
// carry the source address, which may be a signed link.
QString withoutAddressSecrets(const QString& text);

// Plays a minute's recording segments one after another as one recording. Each segment gets
// a new gateway, the previous one released first; a segment that does not start playing
// within 20 s fails, and so does one whose player reports an error while it loads, plays or
// is paused. A failure also releases the current gateway, so nothing plays on under the
// error and no late completion moves the recording on.
class MeetingMinuteAudioPlayerNotifier : public Notifier<MeetingMinuteAudioPlayerState> {
public:
    static constexpr char logName[] = "MeetingMinuteAudioPlayerNotifier";
    static constexpr std::int64_t loadTimeoutMs = 20000;

    explicit MeetingMinuteAudioPlayerNotifier(QString minuteId);
    ~MeetingMinuteAudioPlayerNotifier() override;

    // Starts, pauses or resumes by the status; nothing while loading.
    void toggle(const QStringList& urls);

    // Tests read these.
    int segmentIndex() const { return index_; }
    bool hasGateway() const { return gateway_ != nullptr; }

protected:
    MeetingMinuteAudioPlayerState build(Ref& ref) override;

private:
    using GatewayOperation = std::function<QCoro::Task<void>(MeetingMinuteAudioGateway&)>;

    void update(const MeetingMinuteAudioPlayerState::Changes& changes);
    void start(const QStringList& urls);
    void enterLoading(std::optional<std::chrono::milliseconds> position);
    void openAndPlaySegment(const QString& stage);
    void openGateway();
    void closeGateway();
    QCoro::Task<void> runOnGateway(GatewayOperation operation, QString stage);
    void onPlayingChanged(bool playing);
    void onPositionTick(std::chrono::milliseconds position);
    void onSegmentComplete();
    void onPlayerFailed(const QString& reason);
    void onLoadTimeout();
    void resume();
    void pause();
    void failPlayback(const QString& error, const QString& stage);
    void cancelLoadTimer();
    void teardown();

    QString minuteId_;
    QStringList urls_;
    int index_ = 0;
    std::chrono::milliseconds offset_{0};
    std::chrono::milliseconds lastPosition_{0};
    std::chrono::milliseconds segmentLength_{0};
    std::shared_ptr<MeetingMinuteAudioGateway> gateway_;
    QMetaObject::Connection positionSub_;
    QMetaObject::Connection durationSub_;
    QMetaObject::Connection playingSub_;
    QMetaObject::Connection completeSub_;
    QMetaObject::Connection failureSub_;
    std::optional<TimeSource::TimerId> loadTimer_;
    // Bounds the timer and the gateway subscriptions to this notifier.
    std::unique_ptr<QObject> context_;
};

// Keyed by the minute id; two cards of one minute share a player.
extern const NotifierProviderFamily<MeetingMinuteAudioPlayerNotifier, QString>
    meetingMinuteAudioPlayerProvider;
