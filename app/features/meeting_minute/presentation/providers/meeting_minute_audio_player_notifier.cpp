/*
 * Plays a list of audio addresses in turn and reports them as one recording. A toggle starts,
 * pauses or resumes; starting opens a gateway for the current segment, and the gateway's signals
 * then drive the state from loading to playing, on to the next segment, or back to idle. The
 * offset of finished segments is added to each position tick. Gateway calls run as coroutines that
 * nobody awaits, so runOnGateway catches their failures and checks that the notifier and the
 * gateway are still current. Failures of the current player and load timeouts meet in
 * failPlayback.
 */
#include "features/meeting_minute/presentation/providers/meeting_minute_audio_player_notifier.h"

#include "core/logging/dev_log.h"
#include "features/meeting_minute/data/audio/plugin_meeting_minute_audio_gateway.h"

#include "framework/state/provider_family.h"
#include "framework/state/ref.h"
#include "utils/common/apply_change.h"

#include <QObject>
#include <QRegularExpression>

#include <exception>

namespace {

// Rethrowing is the way to look inside an exception_ptr. The pointer must not be null, so callers
// pass one only after something was caught.
QString describeException(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

} // namespace

QString withoutAddressSecrets(const QString& text) {
    // An address runs from its scheme to the first blank or quote; its query and fragment go.
    static const QRegularExpression address(
        QStringLiteral(R"(([A-Za-z][A-Za-z0-9+.\-]*://[^\s?#"'<>]*)[?#][^\s"'<>]*)"));
    // The pattern captures the address up to its first ? or # and puts only that part back. The
    // rest is dropped up to the next blank, quote or angle bracket, so the words after an address
    // survive. An address with neither mark does not match and stays as it is.
    QString cleaned = text;
    cleaned.replace(address, QStringLiteral("\\1"));
    return cleaned;
}

MeetingMinuteAudioPlayerState
MeetingMinuteAudioPlayerState::copyWith(const Changes& changes) const {
    MeetingMinuteAudioPlayerState next = *this;
    applyChange(next.status, changes.status);
    applyChange(next.position, changes.position);
    applyChange(next.errorGen, changes.errorGen);
    return next;
}

const Provider<MeetingMinuteAudioGatewayFactory> meetingMinuteAudioGatewayFactoryProvider(
    [](Ref&) -> MeetingMinuteAudioGatewayFactory {
        return [] { return std::make_shared<PluginMeetingMinuteAudioGateway>(); };
    },
    {.name = "meetingMinuteAudioGatewayFactory"});

MeetingMinuteAudioPlayerNotifier::MeetingMinuteAudioPlayerNotifier(QString minuteId)
    : minuteId_(std::move(minuteId)), context_(std::make_unique<QObject>()) {
}

MeetingMinuteAudioPlayerNotifier::~MeetingMinuteAudioPlayerNotifier() {
    // The provider tears down first; this covers a notifier that was never built.
    QObject::disconnect(positionSub_);
    QObject::disconnect(durationSub_);
    QObject::disconnect(playingSub_);
    QObject::disconnect(completeSub_);
    QObject::disconnect(failureSub_);
}

MeetingMinuteAudioPlayerState MeetingMinuteAudioPlayerNotifier::build(Ref& ref) {
    ref.onDispose([this] { teardown(); });
    return MeetingMinuteAudioPlayerState{};
}

void MeetingMinuteAudioPlayerNotifier::update(
    const MeetingMinuteAudioPlayerState::Changes& changes) {
    setState(state().copyWith(changes));
}

// The list counts only when playback starts, from idle or after an error. Pausing and resuming go
// on with the list taken at that start, so a different list passed in between has no effect.
void MeetingMinuteAudioPlayerNotifier::toggle(const QStringList& urls) {
    switch (state().status) {
    case MeetingMinuteAudioStatus::idle:
    case MeetingMinuteAudioStatus::error:
        start(urls);
        return;
    case MeetingMinuteAudioStatus::loading:
        return;
    case MeetingMinuteAudioStatus::playing:
        pause();
        return;
    case MeetingMinuteAudioStatus::paused:
        resume();
        return;
    }
}

// An empty list leaves the state untouched. Otherwise all progress is reset, so a retry after an
// error begins at the first segment and not at the one that failed.
void MeetingMinuteAudioPlayerNotifier::start(const QStringList& urls) {
    if (urls.isEmpty()) {
        return;
    }
    urls_ = urls;
    index_ = 0;
    offset_ = std::chrono::milliseconds{0};
    lastPosition_ = std::chrono::milliseconds{0};
    segmentLength_ = std::chrono::milliseconds{0};
    enterLoading(std::chrono::milliseconds{0});
    openAndPlaySegment(QStringLiteral("start"));
}

void MeetingMinuteAudioPlayerNotifier::enterLoading(
    std::optional<std::chrono::milliseconds> position) {
    // With no position given, the change carries none; the move to the next segment uses this so
    // as not to send the progress back to zero.
    update({.status = MeetingMinuteAudioStatus::loading, .position = position});
    // Any earlier timer goes first, so every segment gets the full time to load and at most one
    // timer is pending.
    cancelLoadTimer();
    loadTimer_ = ref().timeSource().singleShot(loadTimeoutMs, context_.get(), [this] {
        // This timer has fired, so its id is forgotten before the failure path reaches
        // cancelLoadTimer, which would otherwise cancel a spent id.
        loadTimer_.reset();
        onLoadTimeout();
    });
}

void MeetingMinuteAudioPlayerNotifier::cancelLoadTimer() {
    if (loadTimer_) {
        ref().timeSource().cancel(*loadTimer_);
        loadTimer_.reset();
    }
}

// The stage is only a label for the log. A gateway that cannot be made ends in the error state
// like any playback failure, and no exception leaves this method.
void MeetingMinuteAudioPlayerNotifier::openAndPlaySegment(const QString& stage) {
    try {
        openGateway();
    } catch (...) {
        failPlayback(describeException(std::current_exception()), stage);
        return;
    }
    // The address is copied into the operation, which runOnGateway holds by value, so it outlives
    // a suspended playUrl even if urls_ is replaced meanwhile.
    const QString url = urls_.value(index_);
    runOnGateway([url](MeetingMinuteAudioGateway& gateway) { return gateway.playUrl(url); }, stage);
}

void MeetingMinuteAudioPlayerNotifier::openGateway() {
    // The old player is cut off before a new one is made, so its late signals cannot be taken for
    // those of the new segment.
    closeGateway();
    const MeetingMinuteAudioGatewayFactory& factory =
        ref().read(meetingMinuteAudioGatewayFactoryProvider);
    // An unset factory and a factory that returns null are treated alike: both throw, and
    // openAndPlaySegment turns that into a playback failure.
    std::shared_ptr<MeetingMinuteAudioGateway> gateway = factory ? factory() : nullptr;
    if (!gateway) {
        throw std::runtime_error("no audio player");
    }
    gateway_ = gateway;
    MeetingMinuteAudioGateway* raw = gateway.get();
    positionSub_ =
        QObject::connect(raw, &MeetingMinuteAudioGateway::positionChanged, context_.get(),
                         [this](qint64 ms) { onPositionTick(std::chrono::milliseconds{ms}); });
    durationSub_ =
        QObject::connect(raw, &MeetingMinuteAudioGateway::durationChanged, context_.get(),
                         [this](qint64 ms) { segmentLength_ = std::chrono::milliseconds{ms}; });
    playingSub_ = QObject::connect(raw, &MeetingMinuteAudioGateway::playingChanged, context_.get(),
                                   [this](bool playing) { onPlayingChanged(playing); });
    completeSub_ = QObject::connect(raw, &MeetingMinuteAudioGateway::completed, context_.get(),
                                    [this] { onSegmentComplete(); });
    failureSub_ = QObject::connect(raw, &MeetingMinuteAudioGateway::failed, context_.get(),
                                   [this](const QString& reason) { onPlayerFailed(reason); });
}

// Safe to call repeatedly: with no gateway held, the disconnects do nothing and the method
// returns. The signals are cut before the release begins, so nothing the player emits while it is
// being disposed reaches this notifier.
void MeetingMinuteAudioPlayerNotifier::closeGateway() {
    QObject::disconnect(positionSub_);
    QObject::disconnect(durationSub_);
    QObject::disconnect(playingSub_);
    QObject::disconnect(completeSub_);
    QObject::disconnect(failureSub_);
    positionSub_ = durationSub_ = playingSub_ = completeSub_ = failureSub_ = {};
    // The member is emptied before the release starts. A call still pending on this gateway then
    // sees in runOnGateway that it is no longer the current one.
    const std::shared_ptr<MeetingMinuteAudioGateway> gateway = std::exchange(gateway_, nullptr);
    if (!gateway) {
        return;
    }
    // The release runs on its own; the gateway stays alive until it has finished.
    [](std::shared_ptr<MeetingMinuteAudioGateway> releasing,
       QString minuteId) -> QCoro::Task<void> {
        // The gateway and the id come in as parameters, not captures, because the lambda object is
        // gone after this statement while parameters live on in the coroutine. Nothing here uses
        // the notifier, which may be destroyed before the release ends.
        std::exception_ptr failure;
        try {
            QCoro::Task<void> disposing = releasing->dispose();
            co_await disposing;
        } catch (...) {
            failure = std::current_exception();
        }
        if (failure) {
            devLogAs<MeetingMinuteAudioPlayerNotifier>(
                QStringLiteral("Meeting-minute player release failed (minute: ") + minuteId +
                QStringLiteral("): ") + withoutAddressSecrets(describeException(failure)));
        }
    }(gateway, minuteId_);
}

QCoro::Task<void> MeetingMinuteAudioPlayerNotifier::runOnGateway(GatewayOperation operation,
                                                                 QString stage) {
    // This copy keeps the player alive across the wait, even if closeGateway drops the member in
    // the meantime.
    const std::shared_ptr<MeetingMinuteAudioGateway> gateway = gateway_;
    if (!gateway) {
        co_return;
    }
    // Taken before the wait, since the notifier may be gone when the coroutine continues. The
    // token must be tested before any member is read.
    const LifetimeToken alive = guard();
    std::exception_ptr failure;
    try {
        QCoro::Task<void> running = operation(*gateway);
        co_await running;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure || !alive) {
        co_return;
    }
    // Only the current player may fail the playback. If a player both signals a failure and
    // throws, the first report closes the gateway, so the second one lands in the log below and
    // errorGen rises only once.
    if (gateway_ == gateway) {
        failPlayback(describeException(failure), stage);
        co_return;
    }
    devLogAs<MeetingMinuteAudioPlayerNotifier>(
        QStringLiteral("Ignored failure from a retired player (minute: ") + minuteId_ +
        QStringLiteral(", stage: ") + stage + QStringLiteral(", segment: ") +
        QString::number(index_) + QStringLiteral(")"));
}

// Only the step from loading to playing is taken from the player. A report of false is ignored,
// because pause and completion set their own status.
void MeetingMinuteAudioPlayerNotifier::onPlayingChanged(bool playing) {
    if (playing && state().status == MeetingMinuteAudioStatus::loading) {
        cancelLoadTimer();
        update({.status = MeetingMinuteAudioStatus::playing});
    }
}

void MeetingMinuteAudioPlayerNotifier::onPositionTick(std::chrono::milliseconds position) {
    const MeetingMinuteAudioStatus status = state().status;
    if (status == MeetingMinuteAudioStatus::idle || status == MeetingMinuteAudioStatus::error) {
        return;
    }
    lastPosition_ = position;
    // Ticks count from the start of the segment. With 60000 ms of finished segments, a tick of
    // 1500 gives a position of 61500.
    update({.position = offset_ + position});
}

void MeetingMinuteAudioPlayerNotifier::onSegmentComplete() {
    // If no duration was reported, the last tick stands in for it. A segment with length 60000
    // adds 60000; one with no length and a last tick of 59800 adds 59800.
    const std::chrono::milliseconds length =
        segmentLength_ > std::chrono::milliseconds{0} ? segmentLength_ : lastPosition_;
    offset_ += length;
    lastPosition_ = std::chrono::milliseconds{0};
    segmentLength_ = std::chrono::milliseconds{0};
    if (index_ + 1 < urls_.size()) {
        ++index_;
        enterLoading(std::nullopt);
        openAndPlaySegment(QStringLiteral("advance"));
        return;
    }
    // After the last segment the state returns to the beginning, so the next toggle starts anew.
    // The gateway is kept until that start or the teardown closes it.
    cancelLoadTimer();
    index_ = 0;
    offset_ = std::chrono::milliseconds{0};
    update({.status = MeetingMinuteAudioStatus::idle, .position = std::chrono::milliseconds{0}});
}

void MeetingMinuteAudioPlayerNotifier::onPlayerFailed(const QString& reason) {
    // A recording that ended or already failed shows nothing more.
    const MeetingMinuteAudioStatus status = state().status;
    if (status == MeetingMinuteAudioStatus::idle || status == MeetingMinuteAudioStatus::error) {
        return;
    }
    failPlayback(reason, QStringLiteral("playback"));
}

void MeetingMinuteAudioPlayerNotifier::onLoadTimeout() {
    if (state().status != MeetingMinuteAudioStatus::loading) {
        return;
    }
    failPlayback(QStringLiteral("Segment load exceeded (20s)"), QStringLiteral("load-timeout"));
}

// The status changes before the player has answered, and no load timer runs. If the call fails,
// runOnGateway moves the state on to error.
void MeetingMinuteAudioPlayerNotifier::resume() {
    update({.status = MeetingMinuteAudioStatus::playing});
    runOnGateway([](MeetingMinuteAudioGateway& gateway) { return gateway.resume(); },
                 QStringLiteral("resume"));
}

void MeetingMinuteAudioPlayerNotifier::pause() {
    cancelLoadTimer();
    update({.status = MeetingMinuteAudioStatus::paused});
    runOnGateway([](MeetingMinuteAudioGateway& gateway) { return gateway.pause(); },
                 QStringLiteral("pause"));
}

void MeetingMinuteAudioPlayerNotifier::failPlayback(const QString& error, const QString& stage) {
    devLogAs<MeetingMinuteAudioPlayerNotifier>(
        QStringLiteral("Meeting-minute playback failed (minute: ") + minuteId_ +
        QStringLiteral(", stage: ") + stage + QStringLiteral(", segment: ") +
        QString::number(index_) + QStringLiteral("): ") + withoutAddressSecrets(error));
    cancelLoadTimer();
    // Nothing plays on under the error, and a late completion cannot move the recording on.
    closeGateway();
    // The counter is raised on every failure, for example from 0 to 1 and then to 2, so two error
    // states in a row never compare equal.
    update({.status = MeetingMinuteAudioStatus::error,
            .position = std::chrono::milliseconds{0},
            .errorGen = state().errorGen + 1});
}

// After a failure both calls find nothing left to do, so disposing in the error state is fine.
void MeetingMinuteAudioPlayerNotifier::teardown() {
    cancelLoadTimer();
    closeGateway();
}

const NotifierProviderFamily<MeetingMinuteAudioPlayerNotifier, QString>
    meetingMinuteAudioPlayerProvider({.name = "meetingMinuteAudioPlayer", .autoDispose = true});
