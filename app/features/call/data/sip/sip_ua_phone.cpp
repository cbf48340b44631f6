/*
 * Runs SIP calls by joining a SipUserAgent, which does the signalling, to one CallMediaSession per
 * call, which makes and applies the SDP. start() registers the line; call() or onIncoming() then
 * enters a call through track(), and the agent's signals lead it through onConfirmed() to
 * onEnded(), each step being reported as a callEvent. activeCalls_ owns the media sessions, so
 * callbacks that arrive late look the call up again before touching one. The offering flag lets
 * just one offer of ours be under way per call. stop() ends everything for good.
 */
#include "features/call/data/sip/sip_ua_phone.h"

#include "core/logging/dev_log.h"
#include "features/call/data/sip/screen_capture_access.h"
#include "features/call/data/sip/screen_sources.h"
#include "framework/async/coro.h"
#include "framework/async/time_source.h"

#include "sdp_summary.h"

#include <QCoroFuture>
#include <QPromise>

#include <utility>

namespace {

using SipSdpOutcome = std::pair<std::optional<QByteArray>, QString>;

// The media engine answers through callbacks; a call waits for them here.
QCoro::Task<SipSdpOutcome> sipSdpOf(const std::function<void(CallMediaSession::SdpDone)>& request) {
    // The callback is stored in a copyable std::function while QPromise can only be moved, hence
    // the shared pointer. It also keeps the promise alive until the engine answers, whenever that
    // is.
    auto promise = std::make_shared<QPromise<SipSdpOutcome>>();
    QFuture<SipSdpOutcome> future = promise->future();
    promise->start();
    request([promise](std::optional<QByteArray> sdp, const QString& error) {
        promise->addResult(SipSdpOutcome{std::move(sdp), error});
        promise->finish();
    });
    // The engine may answer while request() is still running; then there is nothing to wait for.
    if (future.isFinished())
        co_return future.result();
    const SipSdpOutcome outcome = co_await future;
    co_return outcome;
}

QString sipFlag(bool value) {
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

// "Anna" from a display name, else "1002" from sip:1002@host, else "".
QString sipPeerName(const SipMessage& invite) {
    const QByteArray from = invite.header("From");
    const QString display = sipDisplayNameOf(from);
    if (!display.isEmpty())
        return display;
    return QString::fromUtf8(sipUserOf(sipUriOf(from)));
}

} // namespace

// engine may be null: calls then fail with "no media engine" while registration still works.
// Without a screenAccess a default one is created, so screenAccess_ is not left empty.
SipUaPhone::SipUaPhone(TimeSource& time, std::shared_ptr<CallMediaEngine> engine,
                       std::shared_ptr<ScreenCaptureAccess> screenAccess)
    : time_(time), engine_(std::move(engine)),
      screenAccess_(screenAccess ? std::move(screenAccess)
                                 : std::make_shared<ScreenCaptureAccess>()),
      sipAgent_(std::make_unique<SipUserAgent>(time)) {
    sipAgent_->setLogSink(devLoggerOf<SipUaPhone>());
}

// Only closes the media of calls still open. Ending the calls and unregistering is the work of
// stop(), which can wait for an answer; after it the map is empty and this loop has nothing to do.
SipUaPhone::~SipUaPhone() {
    for (auto& [id, active] : activeCalls_) {
        if (active.media)
            active.media->close();
    }
}

void SipUaPhone::emitEvent(const SipCallEvent& event) {
    if (!closed_)
        emit callEvent(event);
}

QCoro::Task<void> SipUaPhone::start(CallSession session) {
    if (closed_)
        co_return;
    // Kept beyond this call because reconnect() starts the agent again from it.
    session_ = session;
    // A second start() must not connect the signals again, or each registration change and
    // incoming call would be handled twice.
    if (!listening_) {
        connect(sipAgent_.get(), &SipUserAgent::registrationStateChanged, this,
                &SipUaPhone::onRegistration);
        connect(sipAgent_.get(), &SipUserAgent::incomingCall, this, &SipUaPhone::onIncoming);
        listening_ = true;
    }
    startAgent();
    co_return;
}

// Needs session_ to be set. Settings and ICE servers are rebuilt from it each time, so start() and
// reconnect() share this path.
void SipUaPhone::startAgent() {
    const CallSession& session = *session_;
    SipUserAgentSettings settings;
    settings.wsUrl = QUrl(session.wsUrl);
    settings.user = session.username.toUtf8();
    settings.domain = session.domain.toUtf8();
    settings.authorizationUser = session.username.toUtf8();
    settings.password = session.password.toUtf8();
    settings.userAgent = userAgentName;
    // Cleared first, or each reconnect would add the same servers again. A server with two URLs
    // becomes two entries with the same username and credential.
    iceServers_.clear();
    for (const IceServer& server : session.iceServers) {
        for (const QString& url : server.urls)
            iceServers_.append({url, server.username, server.credential});
    }
    if (!closed_)
        emit registrationChanged(SipRegistrationStatus::registering);
    devLogAs<SipUaPhone>(QStringLiteral("Registering ") + session.username + QLatin1Char('@') +
                         session.domain + QStringLiteral(" via ") + session.wsUrl);
    // registering has already been emitted at this point, so an address with another scheme, such
    // as https, shows up as registering followed by failed, and the agent is not started.
    const QString scheme = settings.wsUrl.scheme().toLower();
    if (!settings.wsUrl.isValid() ||
        (scheme != QLatin1String("ws") && scheme != QLatin1String("wss"))) {
        devLogAs<SipUaPhone>(QStringLiteral("SIP start failed: not a WebSocket address"));
        if (!closed_)
            emit registrationChanged(SipRegistrationStatus::failed);
        return;
    }
    sipAgent_->start(settings);
}

void SipUaPhone::onRegistration(const QString& state, const QString& cause) {
    devLogAs<SipUaPhone>(QStringLiteral("Registration: ") + state + QLatin1Char(' ') + cause);
    if (closed_)
        return;
    // Any state other than the two compared below counts as unregistered.
    SipRegistrationStatus status = SipRegistrationStatus::unregistered;
    if (state == QLatin1String(kSipRegistered))
        status = SipRegistrationStatus::registered;
    else if (state == QLatin1String(kSipRegistrationFailed))
        status = SipRegistrationStatus::failed;
    emit registrationChanged(status);
}

QCoro::Task<void> SipUaPhone::reconnect() {
    // An agent that is connected or still connecting is left alone, so calling this repeatedly on
    // resume does not restart a working line.
    if (!session_ || closed_ || sipAgent_->isConnected() || sipAgent_->isConnecting())
        co_return;
    devLogAs<SipUaPhone>(QStringLiteral("Reconnecting after resume"));
    startAgent();
}

QCoro::Task<void> SipUaPhone::stop() {
    if (closed_)
        co_return;
    // The calls are moved to a local map before anything is ended. Handlers and media callbacks
    // that run during the shutdown then find no entry in activeCalls_ and return early.
    std::map<QString, ActiveCall> calls;
    calls.swap(activeCalls_);
    callOrder_.clear();
    confirmedAt_.clear();
    localStreams_.clear();
    for (const auto& camera : std::as_const(cameraTracks_))
        camera->stop();
    cameraTracks_.clear();
    for (const ScreenShare& share : std::as_const(screenShares_))
        share.screen->stop();
    screenShares_.clear();
    for (auto& [id, active] : calls) {
        if (active.call) {
            // Disconnected before terminate(), so the end does not come back through onEnded().
            // Calls cut off by stop() therefore send no SipCallEnded event.
            active.call->disconnect(this);
            active.call->terminate();
        }
        if (active.media)
            active.media->close();
    }
    if (listening_) {
        // From here on registration changes no longer reach onRegistration(), so the
        // unregistration below is not announced as registrationChanged.
        sipAgent_->disconnect(this);
        listening_ = false;
    }
    if (sipAgent_->isRegistered()) {
        // The wait is set up before unregister() is called, so that a quick answer is not missed.
        // It lasts one second longer than the agent's transaction timeout, which leaves the agent
        // time to report its own timeout first.
        auto unregistered = waitForSignal(sipAgent_.get(), &SipUserAgent::registrationStateChanged,
                                          time_, SipUserAgent::kTransactionTimeoutMs + 1000);
        sipAgent_->unregister();
        const auto outcome = co_await unregistered;
        if (!outcome)
            devLogAs<SipUaPhone>(
                QStringLiteral("SIP stop failed: no answer to the unregistration"));
    }
    // Reached with or without an answer. closed_ is set last and not reset here, so a later
    // start() on this object returns without doing anything.
    sipAgent_->stop();
    session_.reset();
    closed_ = true;
}

QCoro::Task<bool> SipUaPhone::call(QString target, bool video) {
    devLogAs<SipUaPhone>(QStringLiteral("Calling ") + target + QStringLiteral(", video: ") +
                         sipFlag(video));
    if (closed_ || !sipAgent_->isConnected()) {
        devLogAs<SipUaPhone>(QStringLiteral("Call to ") + target +
                             QStringLiteral(" not placed — line down"));
        co_return false;
    }
    // This text stands when there is no engine; otherwise createSession() gets the chance to put
    // its own reason there.
    QString error = QStringLiteral("no media engine");
    std::unique_ptr<CallMediaSession> media =
        engine_ ? engine_->createSession(video, iceServers_, &error) : nullptr;
    if (!media) {
        devLogAs<SipUaPhone>(QStringLiteral("Call to ") + target + QStringLiteral(" failed: ") +
                             error);
        co_return false;
    }
    // The plain pointer stays good after media is moved into track(), since the move changes the
    // owner and not the session's address.
    CallMediaSession* session = media.get();
    const QPointer<SipUaPhone> self(this);
    const std::function<void(CallMediaSession::SdpDone)> requestOffer =
        [session](CallMediaSession::SdpDone done) { session->createOffer(std::move(done)); };
    auto offerTask = sipSdpOf(requestOffer);
    const SipSdpOutcome offer = co_await offerTask;
    // The phone may have been destroyed or stopped while the offer was being made. self is tested
    // first because closed_ can only be read while the object exists. Until track() takes it,
    // media belongs to this coroutine, so each early exit closes it here.
    if (!self || closed_) {
        media->close();
        co_return false;
    }
    if (!offer.first) {
        media->close();
        devLogAs<SipUaPhone>(QStringLiteral("Call to ") + target + QStringLiteral(" failed: ") +
                             offer.second);
        co_return false;
    }
    SipCall* placed = sipAgent_->call(target.toUtf8(), *offer.first);
    if (!placed) {
        media->close();
        devLogAs<SipUaPhone>(QStringLiteral("Call to ") + target +
                             QStringLiteral(" not placed — line down"));
        co_return false;
    }
    const QString id = QString::fromUtf8(placed->id());
    // Tracked before the events go out, so a listener that reacts to SipOutgoingCall with hangUp()
    // or setMuted() finds the id. The outgoing event comes before the stream, so the id is known
    // when the stream arrives.
    track(placed, std::move(media), video);
    devLogAs<SipUaPhone>(QStringLiteral("Call ") + id + QStringLiteral(": connecting"));
    devLogAs<SipUaPhone>(QStringLiteral("Call ") + id + QStringLiteral(" outgoing"));
    emitEvent(SipOutgoingCall{id});
    if (const MediaStreamPtr local = session->localStream())
        emitStream(id, local, true);
    co_return true;
}

// Enters a call in the books and connects its signals; outgoing and incoming calls both pass
// through here. An incoming call comes with null media, and answer() then makes the session and
// its remoteStreamAdded connection later. The handlers capture the id by value and look the entry
// up when they run, so they hold no reference into the map.
void SipUaPhone::track(SipCall* call, std::unique_ptr<CallMediaSession> media, bool offersVideo) {
    const QString id = QString::fromUtf8(call->id());
    ActiveCall active;
    active.call = call;
    active.media = std::move(media);
    active.offersVideo = offersVideo;
    if (active.media) {
        connect(active.media.get(), &CallMediaSession::remoteStreamAdded, this,
                [this, id](const MediaStreamPtr& stream) { onRemoteStream(id, stream); });
    }
    activeCalls_[id] = std::move(active);
    callOrder_.append(id);
    connect(call, &SipCall::progress, this, [this, id](int code) {
        devLogAs<SipUaPhone>(QStringLiteral("Call ") + id + QStringLiteral(": progress ") +
                             QString::number(code));
    });
    connect(call, &SipCall::confirmed, this, [this, id] { onConfirmed(id); });
    connect(call, &SipCall::ended, this, [this, id](const SipCallEnd& end) { onEnded(id, end); });
    connect(call, &SipCall::reinviteReceived, this,
            [this, id](const QByteArray& offer) { onPeerReinvite(id, offer); });
}

void SipUaPhone::onIncoming(SipCall* call) {
    if (closed_)
        return;
    const QString id = QString::fromUtf8(call->id());
    const SipMessage& invite = call->initialInvite();
    const bool offersVideo = sdpOffersVideo(QString::fromUtf8(invite.body()));
    // A missing or blank header gives an empty string after trimming, which is passed on as no id
    // at all rather than as an empty one.
    const QString wazoCallId = QString::fromUtf8(invite.header("X-Wazo-Call-ID")).trimmed();
    const std::optional<QString> serverCallId =
        wazoCallId.isEmpty() ? std::nullopt : std::optional<QString>(wazoCallId);
    // No media session yet: camera and microphone are left alone until the user answers.
    track(call, nullptr, offersVideo);
    devLogAs<SipUaPhone>(QStringLiteral("Call ") + id + QStringLiteral(": ringing"));
    devLogAs<SipUaPhone>(QStringLiteral("Call ") + id + QStringLiteral(" rings, wazo call id: ") +
                         serverCallId.value_or(QString()) + QStringLiteral(", offers video: ") +
                         sipFlag(offersVideo));
    emitEvent(SipIncomingCall{id, sipPeerName(invite), serverCallId, offersVideo});
}

void SipUaPhone::answer(const QString& callId, bool video) {
    auto it = activeCalls_.find(callId);
    // Only an incoming call without media can be answered. Since media is set a few lines below, a
    // second answer() for the same call stops here instead of opening another session.
    if (it == activeCalls_.end() || !it->second.call ||
        it->second.call->direction() != SipCall::Direction::Incoming || it->second.media)
        return;
    devLogAs<SipUaPhone>(QStringLiteral("Call ") + callId + QStringLiteral(" answering, video: ") +
                         sipFlag(video));
    QString error = QStringLiteral("no media engine");
    if (engine_)
        it->second.media = engine_->createSession(video, iceServers_, &error);
    if (!it->second.media) {
        devLogAs<SipUaPhone>(QStringLiteral("Call ") + callId + QStringLiteral(" answer failed: ") +
                             error);
        // Without media the call cannot be answered, so it is ended rather than left ringing. The
        // entry itself goes when the ended signal reaches onEnded().
        it->second.call->terminate();
        return;
    }
    CallMediaSession* media = it->second.media.get();
    connect(media, &CallMediaSession::remoteStreamAdded, this,
            [this, callId](const MediaStreamPtr& stream) { onRemoteStream(callId, stream); });
    const QPointer<SipCall> call = it->second.call;
    media->createAnswer(call->remoteSdp(), [this, callId, call, media](
                                               std::optional<QByteArray> sdp, const QString& err) {
        // The entry in activeCalls_ owns media, so finding the id there is also what makes the
        // plain media pointer usable below. call is checked separately because the agent may have
        // dropped it.
        if (!call || !activeCalls_.contains(callId))
            return;
        if (!sdp) {
            devLogAs<SipUaPhone>(QStringLiteral("Call ") + callId +
                                 QStringLiteral(" answer failed: ") + err);
            call->terminate();
            return;
        }
        call->answer(*sdp);
        if (const MediaStreamPtr local = media->localStream())
            emitStream(callId, local, true);
    });
}

// Only asks the call to end. Cleaning up and sending SipCallEnded happen in onEnded() once the
// call reports its end; an unknown id is ignored.
void SipUaPhone::hangUp(const QString& callId) {
    auto it = activeCalls_.find(callId);
    if (it != activeCalls_.end() && it->second.call)
        it->second.call->terminate();
}

void SipUaPhone::setMuted(const QString& callId, bool muted) {
    auto it = activeCalls_.find(callId);
    if (it == activeCalls_.end())
        return;
    devLogAs<SipUaPhone>(QStringLiteral("Call ") + callId + QStringLiteral(" muted: ") +
                         sipFlag(muted));
    // Muting switches the local audio and needs no new offer to the peer.
    if (it->second.media)
        it->second.media->setAudioEnabled(!muted);
    emitEvent(SipCallMuteChanged{callId, muted});
}

// Puts a call on hold or resumes it with a re-INVITE. The new state is taken over and announced at
// once; if the offer cannot be made, cannot be sent or is refused, onHoldNotTaken() puts the old
// state back. True therefore means that the attempt has begun, not that the peer agreed.
bool SipUaPhone::setHeld(const QString& callId, bool held) {
    auto it = activeCalls_.find(callId);
    if (it == activeCalls_.end())
        return false;
    ActiveCall& active = it->second;
    SipCall* call = active.call;
    CallMediaSession* media = active.media.get();
    // A new offer needs an established call and no other negotiation in progress, whether the
    // agent knows of it or offering marks one of ours that is still being prepared.
    const bool sent =
        call && media && call->isEstablished() && !call->isRenegotiating() && !active.offering;
    devLogAs<SipUaPhone>(QStringLiteral("Call ") + callId + QStringLiteral(" held: ") +
                         sipFlag(held) + QStringLiteral(" (sent: ") + sipFlag(sent) +
                         QLatin1Char(')'));
    if (!sent)
        return false;
    // The former value is kept for the way back; it travels through the callbacks as wasHeld.
    const bool wasHeld = std::exchange(active.held, held);
    active.offering = true;
    // Set before createOffer(), so the offer is made from the new hold state.
    media->setHeld(held);
    emitEvent(SipCallHoldChanged{callId, held});
    const QPointer<SipCall> guard(call);
    media->createOffer(
        [this, callId, guard, media, wasHeld](std::optional<QByteArray> sdp, const QString& error) {
            if (!guard || !activeCalls_.contains(callId))
                return;
            if (!sdp) {
                onHoldNotTaken(callId, wasHeld, QStringLiteral("no offer: ") + error);
                return;
            }
            // Two outcomes are possible here: a false return means nothing was sent, while the
            // callback reports later what became of an offer that was.
            const bool reinvited = guard->renegotiate(
                *sdp, [this, callId, media, wasHeld](bool ok, const QByteArray& answer) {
                    // The call may have ended before the answer came. Finding the entry again also
                    // shows that the media session it owns still exists.
                    auto answered = activeCalls_.find(callId);
                    if (answered == activeCalls_.end())
                        return;
                    if (!ok) {
                        onHoldNotTaken(callId, wasHeld, QStringLiteral("refused or unanswered"));
                        return;
                    }
                    // Cleared as soon as the peer has answered, so the next hold or video offer
                    // may go out. If the answer then proves unusable that is only logged, and the
                    // hold state stays as announced.
                    answered->second.offering = false;
                    devLogAs<SipUaPhone>(QStringLiteral("Call ") + callId +
                                         QStringLiteral(" hold re-INVITE answered"));
                    media->applyAnswer(answer, [this, callId](bool applied, const QString& why) {
                        if (!applied && activeCalls_.contains(callId))
                            devLogAs<SipUaPhone>(QStringLiteral("Call ") + callId +
                                                 QStringLiteral(" hold answer unusable: ") + why);
                    });
                });
            if (!reinvited)
                onHoldNotTaken(callId, wasHeld, QStringLiteral("the call is busy"));
        });
    return true;
}

// Takes back what setHeld() did early: releases offering, restores the flag in the entry and the
// media, and announces the old state. If a call with held false was to be held and the peer
// refuses, held returns to false and listeners get SipCallHoldChanged with false and the last
// field set to true.
void SipUaPhone::onHoldNotTaken(const QString& id, bool formerHeld, const QString& why) {
    auto it = activeCalls_.find(id);
    if (it == activeCalls_.end())
        return;
    devLogAs<SipUaPhone>(QStringLiteral("Call ") + id +
                         QStringLiteral(" hold re-INVITE not taken (") + why +
                         QStringLiteral("), held: ") + sipFlag(formerHeld));
    it->second.offering = false;
    it->second.held = formerHeld;
    if (it->second.media)
        it->second.media->setHeld(formerHeld);
    emitEvent(SipCallHoldChanged{id, formerHeld, true});
}

QCoro::Task<bool> SipUaPhone::setSpeakerOn(bool) {
    // The output device follows the system; this phone cannot switch it.
    co_return false;
}

// Adds the camera to a running call: opens it, puts its track on the media session, then offers it
// to the peer with a re-INVITE, trying again while another negotiation is in the way. True means
// that the offer was sent; the peer's answer is handled later in the callback. On failure the
// track is removed again and the camera stopped.
QCoro::Task<bool> SipUaPhone::addVideo(QString callId) {
    auto it = activeCalls_.find(callId);
    if (it == activeCalls_.end() || !it->second.call || !it->second.media)
        co_return false;
    CallMediaSession* media = it->second.media.get();
    const QString prefix = QStringLiteral("Call ") + callId;
    devLogAs<SipUaPhone>(
        prefix + QStringLiteral(" opening camera {audio: false, video: {facingMode: user}}"));
    QString error;
    const MediaStreamPtr camera = media->openCamera(&error);
    if (!camera) {
        devLogAs<SipUaPhone>(prefix + QStringLiteral(" camera failed: ") + error);
        co_return false;
    }
    const auto videoTracks = camera->tracksOf(QStringLiteral("video"));
    const std::shared_ptr<MediaTrack> track = videoTracks.isEmpty() ? nullptr : videoTracks.first();
    devLogAs<SipUaPhone>(prefix + QStringLiteral(" camera opened: ") +
                         QString::number(videoTracks.size()) + QStringLiteral(" video track(s), ") +
                         (track ? track->label : QStringLiteral("none")));
    if (!track || !activeCalls_.contains(callId)) {
        camera->stop();
        co_return false;
    }
    // The track is added once, ahead of the loop; a retry only makes a new offer from the same
    // session.
    if (!media->addTrack(track, camera)) {
        devLogAs<SipUaPhone>(prefix + QStringLiteral(" add camera failed"));
        camera->stop();
        co_return false;
    }
    const QPointer<SipUaPhone> self(this);
    for (int attempt = 1; attempt <= videoReinviteAttempts; ++attempt) {
        // Looked up in each round, because the call may have ended during the pause.
        auto active = activeCalls_.find(callId);
        if (active == activeCalls_.end() || !active->second.call)
            break;
        const QPointer<SipCall> call = active->second.call;
        // A hold of ours still out counts as a busy negotiation.
        bool accepted = false;
        if (!active->second.offering) {
            active->second.offering = true;
            const std::function<void(CallMediaSession::SdpDone)> requestOffer =
                [media](CallMediaSession::SdpDone done) { media->createOffer(std::move(done)); };
            auto offerTask = sipSdpOf(requestOffer);
            const SipSdpOutcome offer = co_await offerTask;
            // After the wait the phone, the call and the entry are each checked, since any of them
            // may have gone while the offer was made.
            if (!self || !call || !activeCalls_.contains(callId))
                break;
            // accepted says that the re-INVITE went out. offering then stays set until the
            // callback clears it; a refusal clears it too, but does not take the camera track off
            // again.
            accepted =
                offer.first &&
                call->renegotiate(*offer.first, [this, self, callId,
                                                 media](bool ok, const QByteArray& answer) {
                    if (!self)
                        return;
                    auto answered = activeCalls_.find(callId);
                    if (answered == activeCalls_.end())
                        return;
                    answered->second.offering = false;
                    if (!ok)
                        return;
                    const QString sdp = QString::fromUtf8(answer);
                    devLogAs<SipUaPhone>(QStringLiteral("Call ") + callId +
                                         QStringLiteral(" video re-INVITE answered — streams ") +
                                         sdpStreamSummary(sdp) + QStringLiteral(", video codecs ") +
                                         sdpCodecSummary(sdp));
                    media->applyAnswer(answer, [](bool, const QString&) {});
                    logVideoStats(callId);
                });
            // Nothing was sent, so no callback will release the flag. Left set, it would block the
            // next try as well as later holds.
            if (!accepted)
                activeCalls_.find(callId)->second.offering = false;
        }
        if (accepted) {
            devLogAs<SipUaPhone>(prefix + QStringLiteral(" video re-INVITE sent (try ") +
                                 QString::number(attempt) + QLatin1Char(')'));
            // Remembered so that a screen share, stop() or the end of the call can switch this
            // camera off.
            cameraTracks_.insert(callId, track);
            emitStream(callId, camera, true);
            co_return true;
        }
        // No pause follows the last try: three tries, for example, would have two pauses between
        // them.
        if (attempt < videoReinviteAttempts) {
            auto pause = delay(time_, videoReinviteRetryMs, this);
            co_await pause;
        }
    }
    if (!self)
        co_return false;
    devLogAs<SipUaPhone>(prefix + QStringLiteral(" video re-INVITE not sent"));
    // The id is checked first because media belongs to the entry and is gone once the call has
    // ended. The camera is stopped in either case, as this coroutine still holds its stream.
    if (activeCalls_.contains(callId) && !media->removeTrack(track))
        devLogAs<SipUaPhone>(prefix + QStringLiteral(" remove camera failed"));
    camera->stop();
    co_return false;
}

// Switches the tracks of the local stream last announced through emitStream(). They are disabled
// and not stopped, so they can be enabled again without reopening the camera or making a new
// offer.
void SipUaPhone::setCameraEnabled(const QString& callId, bool enabled) {
    const MediaStreamPtr stream = localStreams_.value(callId);
    if (!stream)
        return;
    for (const auto& video : stream->tracksOf(QStringLiteral("video")))
        video->setEnabled(enabled);
}

QCoro::Task<QList<ScreenSource>> SipUaPhone::screenSources() {
    QString error;
    QList<ScreenSource> sources = listScreenSources(&error);
    // A failed listing is only logged; the caller sees an empty list.
    if (!error.isEmpty())
        devLogAs<SipUaPhone>(QStringLiteral("Screen sources failed: ") + error);
    co_return sources;
}

// Shares a screen or window by swapping the track on the call's existing video sender, so no
// re-INVITE is made. A call without a video sender is refused, and so is a second share on the
// same call. The result is the capture stream, or null when sharing did not start.
QCoro::Task<MediaStreamPtr> SipUaPhone::startScreenShare(QString callId, QString sourceId) {
    const QString prefix = QStringLiteral("Call ") + callId;
    auto it = activeCalls_.find(callId);
    if (it == activeCalls_.end() || !it->second.media || screenShares_.contains(callId))
        co_return MediaStreamPtr{};
    if (!it->second.media->videoSenderTrack()) {
        devLogAs<SipUaPhone>(prefix + QStringLiteral(" has no video sender to share on"));
        co_return MediaStreamPtr{};
    }
    const QPointer<SipUaPhone> self(this);
    // A local copy of the pointer keeps the access object alive during the wait even if the phone
    // is destroyed.
    const std::shared_ptr<ScreenCaptureAccess> access = screenAccess_;
    QCoro::Task<bool> checking = access->ensure();
    const bool allowed = co_await checking;
    if (!self || closed_)
        co_return MediaStreamPtr{};
    if (!allowed) {
        devLogAs<SipUaPhone>(prefix + QStringLiteral(" screen share: no Screen Recording access"));
        co_return MediaStreamPtr{};
    }
    // The earlier checks are repeated because the wait may have been long: the call may have
    // ended, which makes the old iterator invalid, or another share may have started.
    it = activeCalls_.find(callId);
    if (it == activeCalls_.end() || !it->second.media || screenShares_.contains(callId))
        co_return MediaStreamPtr{};
    CallMediaSession* media = it->second.media.get();
    QString error;
    const MediaStreamPtr capture = media->openScreen(sourceId, 15.0, &error);
    if (!capture) {
        devLogAs<SipUaPhone>(prefix + QStringLiteral(" screen capture failed: ") + error);
        co_return MediaStreamPtr{};
    }
    const auto screenTracks = capture->tracksOf(QStringLiteral("video"));
    if (screenTracks.isEmpty()) {
        capture->stop();
        co_return MediaStreamPtr{};
    }
    // Read before the swap; afterwards the sender would return the screen's track.
    const std::shared_ptr<MediaTrack> camera = media->videoSenderTrack();
    if (!media->replaceVideoTrack(screenTracks.first())) {
        devLogAs<SipUaPhone>(prefix + QStringLiteral(" screen share failed"));
        capture->stop();
        co_return MediaStreamPtr{};
    }
    // Stores whether the camera was enabled, so that stopScreenShare() can restore it. Without a
    // track on the sender, true is assumed.
    screenShares_.insert(callId, ScreenShare{camera ? camera->enabled : true, capture});
    // The camera turns off while the screen is shared.
    if (const auto kept = cameraTracks_.take(callId))
        kept->stop();
    // Covers a camera that came with the call itself: cameraTracks_ only knows tracks added by
    // addVideo() or stopScreenShare().
    if (camera)
        camera->stop();
    devLogAs<SipUaPhone>(prefix + QStringLiteral(" sharing screen ") + screenTracks.first()->label);
    logVideoStats(callId);
    // The capture goes back as the return value only; no SipCallStream event is sent for it.
    co_return capture;
}

// Ends a share and tries to bring the camera back. The result tells whether the camera is back, so
// false can also follow a share that was stopped properly.
QCoro::Task<bool> SipUaPhone::stopScreenShare(QString callId) {
    const QString prefix = QStringLiteral("Call ") + callId;
    if (!screenShares_.contains(callId))
        co_return false;
    // take() removes the entry at once, so a second call for the same share returns false above.
    const ScreenShare share = screenShares_.take(callId);
    auto it = activeCalls_.find(callId);
    CallMediaSession* media = it != activeCalls_.end() ? it->second.media.get() : nullptr;
    // The camera comes back on the same sender.
    MediaStreamPtr camera;
    if (media) {
        QString error;
        camera = media->openCamera(&error);
        if (!camera)
            devLogAs<SipUaPhone>(prefix + QStringLiteral(" camera reopen failed: ") + error);
    }
    std::shared_ptr<MediaTrack> track;
    if (camera) {
        const auto videoTracks = camera->tracksOf(QStringLiteral("video"));
        if (!videoTracks.isEmpty() && activeCalls_.contains(callId)) {
            // The track is only remembered once the sender has accepted it; a camera that could
            // not be put back is stopped, so it does not stay on unused.
            if (media->replaceVideoTrack(videoTracks.first())) {
                track = videoTracks.first();
            } else {
                devLogAs<SipUaPhone>(prefix + QStringLiteral(" camera restore failed"));
                camera->stop();
            }
        } else {
            camera->stop();
        }
    }
    // The screen is stopped after the swap, so the sender does not pass through a stopped screen
    // track while the camera is being opened.
    share.screen->stop();
    devLogAs<SipUaPhone>(prefix + QStringLiteral(" screen share stopped, camera back: ") +
                         sipFlag(track != nullptr));
    if (!track)
        co_return false;
    // Someone who had switched the camera off before sharing gets it back switched off, not
    // suddenly live.
    track->setEnabled(share.cameraEnabled);
    cameraTracks_.insert(callId, track);
    emitStream(callId, camera, true);
    co_return true;
}

void SipUaPhone::onRemoteStream(const QString& id, const MediaStreamPtr& stream) {
    if (!stream || !activeCalls_.contains(id))
        return;
    emitStream(id, stream, false);
}

// Local streams are also stored, one per call with the newest replacing the last, because
// setCameraEnabled() works on them. Remote streams are only passed on.
void SipUaPhone::emitStream(const QString& id, const MediaStreamPtr& stream, bool isLocal) {
    if (isLocal)
        localStreams_.insert(id, stream);
    emitEvent(SipCallStream{id, stream, isLocal});
}

void SipUaPhone::onConfirmed(const QString& id) {
    auto it = activeCalls_.find(id);
    if (it == activeCalls_.end())
        return;
    devLogAs<SipUaPhone>(QStringLiteral("Call ") + id + QStringLiteral(": confirmed"));
    // The start time for the duration in details(), which also removes it.
    confirmedAt_.insert(id, time_.elapsedMs());
    SipCall* call = it->second.call;
    // Only an outgoing call has a peer's answer to apply here. For an incoming call the remote SDP
    // was the offer, already used in answer().
    if (call && call->direction() == SipCall::Direction::Outgoing && it->second.media) {
        it->second.media->applyAnswer(call->remoteSdp(), [this, id](bool ok, const QString& error) {
            if (ok)
                return;
            devLogAs<SipUaPhone>(QStringLiteral("Call ") + id +
                                 QStringLiteral(" answer unusable: ") + error);
            // The result may come after the call has ended, so the entry is looked up again.
            // Without a usable answer there is no agreed media, and the call is terminated.
            auto failing = activeCalls_.find(id);
            if (failing != activeCalls_.end() && failing->second.call)
                failing->second.call->terminate();
        });
    }
    logRemoteMedia(id);
    // Sent without waiting for the result of applyAnswer(); if that fails later, the listener sees
    // the call connected and then ended.
    emitEvent(SipCallConnected{id});
}

void SipUaPhone::logRemoteMedia(const QString& id) {
    auto it = activeCalls_.find(id);
    if (it == activeCalls_.end() || !it->second.call)
        return;
    const QString remote = QString::fromUtf8(it->second.call->remoteSdp());
    if (remote.isEmpty())
        return;
    devLogAs<SipUaPhone>(QStringLiteral("Call ") + id + QStringLiteral(" remote media: ") +
                         sdpCandidateSummary(remote));
    devLogAs<SipUaPhone>(QStringLiteral("Call ") + id + QStringLiteral(" streams — remote: ") +
                         sdpStreamSummary(remote) + QStringLiteral(", local: ") +
                         sdpStreamSummary(QString::fromUtf8(it->second.call->localSdp())));
}

// Handles a change the peer proposes during the call. It either answers with SDP from the media
// session or rejects the offer, with 491 when the moment is wrong and 488 when no answer can be
// made. The call goes on after a rejection.
void SipUaPhone::onPeerReinvite(const QString& id, const QByteArray& offer) {
    auto it = activeCalls_.find(id);
    if (it == activeCalls_.end() || !it->second.call)
        return;
    const QString sdp = QString::fromUtf8(offer);
    // A media line counts only at the start of the text or of a line, so "m=audio" in the middle
    // of another line is not taken for audio.
    devLogAs<SipUaPhone>(QStringLiteral("Re-INVITE: audio ") +
                         sipFlag(sdp.contains(QLatin1String("\nm=audio")) ||
                                 sdp.startsWith(QLatin1String("m=audio"))) +
                         QStringLiteral(", video ") + sipFlag(sdpOffersVideo(sdp)) +
                         QStringLiteral(", streams ") + sdpStreamSummary(sdp));
    const QPointer<SipCall> call = it->second.call;
    CallMediaSession* media = it->second.media.get();
    // A call without a media session takes this branch too and gets the same 491.
    if (!media || it->second.offering) {
        // Our own offer is on its way: the peer tries again once it is answered.
        call->rejectReinvite(491, "Request Pending");
        devLogAs<SipUaPhone>(QStringLiteral("Re-INVITE answer failed"));
        return;
    }
    media->createAnswer(
        offer, [this, call](std::optional<QByteArray> answer, const QString& error) {
            // The answer may be ready only after the call has gone; then there is nobody left to
            // answer.
            if (!call)
                return;
            if (!answer) {
                call->rejectReinvite(488, "Not Acceptable Here");
                devLogAs<SipUaPhone>(QStringLiteral("Re-INVITE answer failed: ") + error);
                return;
            }
            call->answerReinvite(*answer);
            devLogAs<SipUaPhone>(QStringLiteral("Re-INVITE answered: true"));
            if (!callOrder_.isEmpty())
                logVideoStats(callOrder_.last());
        });
}

// Logs the packet counts once, after a delay that gives a new stream time to flow. The call is
// looked up when the timer fires, since it may have ended by then; with no entry or no media
// nothing is logged.
void SipUaPhone::logVideoStats(const QString& id) {
    time_.singleShot(videoStatsDelayMs, this, [this, id] {
        auto it = activeCalls_.find(id);
        if (it == activeCalls_.end() || !it->second.media)
            return;
        it->second.media->getStats([this, id](std::optional<QList<QVariantMap>> reports,
                                              const QString&) {
            const QString prefix = QStringLiteral("Call ") + id;
            if (!reports) {
                devLogAs<SipUaPhone>(prefix + QStringLiteral(" video stats unreadable"));
                return;
            }
            qint64 sent = 0;
            qint64 received = 0;
            for (const QVariantMap& report : *reports) {
                // Either key is enough to mark a report as video. Counts are added up over all
                // such reports: two outbound ones with 120 and 30 packets give 150 sent.
                const bool video =
                    report.value(QStringLiteral("kind")).toString() == QLatin1String("video") ||
                    report.value(QStringLiteral("mediaType")).toString() == QLatin1String("video");
                if (!video)
                    continue;
                const QString type = report.value(QStringLiteral("type")).toString();
                if (type == QLatin1String("outbound-rtp"))
                    sent += report.value(QStringLiteral("packetsSent")).toLongLong();
                else if (type == QLatin1String("inbound-rtp"))
                    received += report.value(QStringLiteral("packetsReceived")).toLongLong();
            }
            devLogAs<SipUaPhone>(prefix + QStringLiteral(" video packets — sent ") +
                                 QString::number(sent) + QStringLiteral(", received ") +
                                 QString::number(received));
        });
    });
}

// Builds the log text for an ended call and uses up its start time: take() removes the entry, so a
// second request for the same id would say "never connected".
QString SipUaPhone::details(const QString& id, const SipCallEnd& end) {
    QString text = QStringLiteral("by ") + sipOriginatorName(end.originator) +
                   QStringLiteral(", code ") + QString::number(end.statusCode) +
                   QStringLiteral(", cause ") + end.cause + QStringLiteral(", reason ") +
                   QString::fromUtf8(end.reasonPhrase) + QStringLiteral(", ");
    if (confirmedAt_.contains(id)) {
        // Whole seconds, rounded down: confirmed at 10000 ms and ended at 75900 ms gives 65900 /
        // 1000, logged as "connected 65s".
        const std::int64_t seconds = (time_.elapsedMs() - confirmedAt_.take(id)) / 1000;
        text += QStringLiteral("connected ") + QString::number(seconds) + QLatin1Char('s');
    } else {
        text += QStringLiteral("never connected");
    }
    return text;
}

// The one place where a call that ends by itself or through hangUp() is cleared away. The id is
// removed from the maps and its devices are stopped before SipCallEnded goes out, so a listener
// that reacts to the event no longer finds the call. A repeated end for the same id returns at the
// lookup.
void SipUaPhone::onEnded(const QString& id, const SipCallEnd& end) {
    auto it = activeCalls_.find(id);
    if (it == activeCalls_.end())
        return;
    // Closed before the erase, which destroys the session along with its entry.
    if (it->second.media)
        it->second.media->close();
    activeCalls_.erase(it);
    callOrder_.removeAll(id);
    localStreams_.remove(id);
    if (const auto camera = cameraTracks_.take(id))
        camera->stop();
    if (screenShares_.contains(id))
        screenShares_.take(id).screen->stop();
    const QString text = details(id, end);
    // Only a failed call carries a cause in the event; a normal end sends none.
    if (end.failed) {
        devLogAs<SipUaPhone>(QStringLiteral("Call ") + id + QStringLiteral(" failed: ") +
                             end.cause + QStringLiteral(" — ") + text);
        emitEvent(SipCallEnded{id, end.cause});
    } else {
        devLogAs<SipUaPhone>(QStringLiteral("Call ") + id + QStringLiteral(" ended — ") + text);
        emitEvent(SipCallEnded{id, std::nullopt});
    }
}
