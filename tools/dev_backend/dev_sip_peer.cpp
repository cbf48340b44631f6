/*
 * Plays the other end of development calls: a SIP agent handles the signalling and a media session
 * per call produces and consumes the SDP. An outgoing ring first waits in `pendingRings_` for its
 * offer and becomes an entry of `calls_` once the INVITE is placed; an incoming call enters
 * `calls_` at once and is answered when its SDP is ready. From then on both kinds share the same
 * handlers, which look the call up by its SIP Call-ID, and an entry leaves the map when the call
 * reports its end.
 */
#include "dev_sip_peer.h"

#include "call_media.h"
#include "sdp_summary.h"
#include "sip_call.h"
#include "sip_user_agent.h"

namespace {

// Gives, for instance, "by NAME, code 486, failed: CAUSE"; a zero status code and the cause of a
// call that did not fail are left out.
QString sipEndText(const SipCallEnd& end) {
    QString text = QStringLiteral("by ") + sipOriginatorName(end.originator);
    if (end.statusCode)
        text += QStringLiteral(", code ") + QString::number(end.statusCode);
    if (end.failed)
        text += QStringLiteral(", failed: ") + end.cause;
    return text;
}

} // namespace

// `time` is kept by reference and must outlive the peer. `engine` may be null: rings then fail and
// auto-answered calls are declined.
DevSipPeer::DevSipPeer(TimeSource& time, std::shared_ptr<CallMediaEngine> engine, QObject* parent)
    : QObject(parent), time_(time), engine_(std::move(engine)),
      agent_(std::make_unique<SipUserAgent>(time)) {
    connect(agent_.get(), &SipUserAgent::registrationStateChanged, this,
            [this](const QString& state, const QString& cause) {
                say(QStringLiteral("line %1 %2%3")
                        .arg(line_.extension, state,
                             cause.isEmpty() ? QString() : QStringLiteral(" (") + cause + u')'));
                emit lineChanged();
            });
    connect(agent_.get(), &SipUserAgent::incomingCall, this, &DevSipPeer::onIncoming);
}

DevSipPeer::~DevSipPeer() {
    // The offer callback shares ownership of a waiting session, so destroying the map alone might
    // not end it; it is closed explicitly.
    for (const auto& [serverCallId, pending] : pendingRings_) {
        if (*pending)
            (*pending)->close();
    }
    for (auto& [id, call] : calls_) {
        if (call.media)
            call.media->close();
    }
}

void DevSipPeer::start(const Line& line) {
    // Stored first because the registration messages, the dial URI and the ring targets all read
    // the line from here.
    line_ = line;
    SipUserAgentSettings settings;
    settings.wsUrl = line.wsUrl;
    settings.user = line.extension.toUtf8();
    settings.domain = line.domain.toUtf8();
    settings.authorizationUser = settings.user;
    settings.password = line.password.toUtf8();
    settings.userAgent = "velmora-dev-peer";
    settings.displayName = line.displayName;
    say(QStringLiteral("line %1 registering via %2").arg(line.extension, line.wsUrl.toString()));
    agent_->start(settings);
}

void DevSipPeer::stop() {
    // The calls are told to end while the agent is still running, before the line beneath them is
    // closed.
    hangUpAll();
    agent_->stop();
    emit lineChanged();
}

bool DevSipPeer::isRegistered() const {
    return agent_->isRegistered();
}

QString DevSipPeer::dialUri() const {
    return QStringLiteral("sip:") + line_.extension + u'@' + line_.domain;
}

// True means only that the offer was started. A later failure, in the offer or in placing the
// call, is reported through `event` and no longer reaches `error`.
bool DevSipPeer::ring(const QString& extension, const QString& serverCallId, bool video,
                      QString* error) {
    const auto fail = [&](const QString& why) {
        say(QStringLiteral("ring %1 (%2) not placed: %3").arg(extension, serverCallId, why));
        if (error)
            *error = why;
        return false;
    };
    if (!agent_->isRegistered())
        return fail(QStringLiteral("line %1 is not registered").arg(line_.extension));
    // This text stands when there is no engine, as createSession is then not called to replace it.
    QString mediaError = QStringLiteral("no media engine");
    std::unique_ptr<CallMediaSession> media =
        engine_ ? engine_->createSession(video, {}, &mediaError) : nullptr;
    if (!media)
        return fail(mediaError);
    // Taken before ownership moves into the shared slot, which leaves `media` empty.
    CallMediaSession* session = media.get();
    const QByteArray target = "sip:" + extension.toUtf8() + '@' + line_.domain.toUtf8();
    // The offer comes once ICE gathering is complete; the session is kept until then.
    auto pending = std::make_shared<std::unique_ptr<CallMediaSession>>(std::move(media));
    // Entered before the offer is requested, so that hangUp can find the ring while it waits and
    // the callback finds its entry however soon it runs.
    pendingRings_[serverCallId] = pending;
    const QPointer<DevSipPeer> self(this);
    session->createOffer([this, self, pending, target, extension, serverCallId,
                          video](std::optional<QByteArray> sdp, const QString& offerError) {
        // An empty slot means the ring was hung up while the offer was being gathered, so no
        // INVITE may follow.
        if (!self || !*pending)
            return;
        // The slot is compared as well as the id: a second ring with the same server call id
        // replaces the entry, and the first one's callback must not remove it.
        if (auto it = pendingRings_.find(serverCallId);
            it != pendingRings_.end() && it->second == pending)
            pendingRings_.erase(it);
        if (!sdp) {
            (*pending)->close();
            say(QStringLiteral("ring %1 (%2) failed: %3").arg(extension, serverCallId, offerError));
            return;
        }
        SipCall* call = agent_->call(target, *sdp, {{"X-Wazo-Call-ID", serverCallId.toUtf8()}});
        if (!call) {
            (*pending)->close();
            say(QStringLiteral("ring %1 (%2) failed: line down").arg(extension, serverCallId));
            return;
        }
        say(QStringLiteral("ringing %1 (%2)%3")
                .arg(extension, serverCallId, video ? QStringLiteral(" with video") : QString()));
        // Moving the session out empties the slot; from here the entry in `calls_` owns it.
        watch(call, std::move(*pending), serverCallId, extension);
    });
    return true;
}

bool DevSipPeer::hangUp(const QString& serverCallId) {
    if (auto it = pendingRings_.find(serverCallId); it != pendingRings_.end()) {
        // Hung up before the ring went out: it never will.
        const auto pending = it->second;
        // `pending` is a copy of the shared pointer, so the slot survives the erase and can still
        // be emptied below.
        pendingRings_.erase(it);
        if (*pending) {
            (*pending)->close();
            // Emptying the slot is what cancels the ring: the offer callback holds the same slot
            // and gives up when it finds no session in it.
            pending->reset();
            say(QStringLiteral("ring (%1) cancelled before it went out").arg(serverCallId));
            return true;
        }
    }
    for (auto& [id, call] : calls_) {
        if (call.serverCallId == serverCallId && call.sip) {
            // Only asks the call to end. Its entry and media are released in onEnded, when the
            // call reports that it has ended.
            call.sip->terminate();
            return true;
        }
    }
    return false;
}

void DevSipPeer::hangUpAll() {
    for (const auto& [serverCallId, pending] : pendingRings_) {
        if (*pending) {
            (*pending)->close();
            pending->reset();
        }
    }
    pendingRings_.clear();
    for (auto& [id, call] : calls_) {
        if (call.sip)
            call.sip->terminate();
    }
}

void DevSipPeer::onIncoming(SipCall* call) {
    const SipMessage& invite = call->initialInvite();
    const QString from = QString::fromUtf8(sipUserOf(sipUriOf(invite.header("From"))));
    const QString serverCallId = QString::fromUtf8(invite.header("X-Wazo-Call-ID")).trimmed();
    const bool video = sdpOffersVideo(QString::fromUtf8(call->remoteSdp()));
    say(QStringLiteral("%1 calls %2%3")
            .arg(from, line_.extension, video ? QStringLiteral(" with video") : QString()));
    // Without auto-answer the call is tracked but gets no media and no answer here; it stays until
    // either side ends it, for example through hangUp with its server call id.
    if (!autoAnswer_) {
        watch(call, nullptr, serverCallId, from);
        return;
    }
    QString error = QStringLiteral("no media engine");
    std::unique_ptr<CallMediaSession> media =
        engine_ ? engine_->createSession(video, {}, &error) : nullptr;
    if (!media) {
        say(QStringLiteral("call from %1 declined: %2").arg(from, error));
        // A call declined here was never passed to watch, so neither `lineChanged` nor `callEnded`
        // follows from it.
        call->terminate();
        return;
    }
    CallMediaSession* session = media.get();
    // Tracked before the answer is prepared, so that a caller who gives up meanwhile is noticed
    // and the media closed by onEnded.
    watch(call, std::move(media), serverCallId, from);
    const QPointer<SipCall> guard(call);
    session->createAnswer(call->remoteSdp(), [this, guard, from](std::optional<QByteArray> sdp,
                                                                 const QString& answerError) {
        // The answer may arrive after the call has ended or been destroyed; there is then nothing
        // left to answer.
        if (!guard || guard->isEnded())
            return;
        if (!sdp) {
            say(QStringLiteral("call from %1 not answered: %2").arg(from, answerError));
            guard->terminate();
            return;
        }
        guard->answer(*sdp);
    });
}

// Takes ownership of the media, which may be null, but not of the call, which is held by a
// QPointer. The handlers capture the id and search the map again each time, because the entry may
// be gone when they run.
void DevSipPeer::watch(SipCall* call, std::unique_ptr<CallMediaSession> media,
                       const QString& serverCallId, const QString& peer) {
    const QString id = QString::fromUtf8(call->id());
    Call& entry = calls_[id];
    entry.sip = call;
    entry.media = std::move(media);
    entry.serverCallId = serverCallId;
    entry.peer = peer;
    if (entry.media) {
        connect(entry.media.get(), &CallMediaSession::remoteStreamAdded, this,
                [this, id](const MediaStreamPtr& stream) { emit remoteStream(id, stream); });
    }
    connect(call, &SipCall::confirmed, this, [this, id] {
        auto it = calls_.find(id);
        if (it == calls_.end())
            return;
        // A ring of ours made the offer: until the answer is applied the connection still
        // waits for it and takes no offer of the line (no hold, no video).
        if (it->second.sip && it->second.sip->direction() == SipCall::Direction::Outgoing &&
            it->second.media) {
            // The peer's name is copied into the callback since the entry may be erased before it
            // runs. An unusable answer is only reported, and only while the call is still tracked;
            // it does not end the call.
            it->second.media->applyAnswer(
                it->second.sip->remoteSdp(),
                [this, id, peer = it->second.peer](bool ok, const QString& error) {
                    if (!ok && calls_.contains(id))
                        say(QStringLiteral("answer of %1 unusable: %2").arg(peer, error));
                });
        }
        say(QStringLiteral("connected with %1 (%2)").arg(it->second.peer, it->second.serverCallId));
        emit lineChanged();
        emit callConnected(id, it->second.serverCallId);
    });
    connect(call, &SipCall::ended, this, [this, id](const SipCallEnd& end) { onEnded(id, end); });
    connect(call, &SipCall::reinviteReceived, this,
            [this, id](const QByteArray& offer) { onReinvite(id, offer); });
    // The new entry makes inCall() true even while the call is still ringing, so listeners are
    // told now and not only on connection.
    emit lineChanged();
}

void DevSipPeer::onEnded(const QString& id, const SipCallEnd& end) {
    auto it = calls_.find(id);
    if (it == calls_.end())
        return;
    // Copied because the erase below destroys the entry while `callEnded` still needs the id.
    const QString serverCallId = it->second.serverCallId;
    say(QStringLiteral("ended with %1 (%2) %3")
            .arg(it->second.peer, serverCallId, sipEndText(end)));
    if (it->second.media)
        it->second.media->close();
    // Erased before the signals go out, so that a listener asking inCall() no longer counts this
    // call.
    calls_.erase(it);
    emit lineChanged();
    emit callEnded(id, serverCallId);
}

void DevSipPeer::onReinvite(const QString& id, const QByteArray& offer) {
    auto it = calls_.find(id);
    if (it == calls_.end() || !it->second.sip)
        return;
    const QPointer<SipCall> call = it->second.sip;
    if (!it->second.media) {
        // A call tracked without media has no session that could produce an answer, so the offer
        // is refused.
        call->rejectReinvite(488, "Not Acceptable Here");
        return;
    }
    say(QStringLiteral("re-INVITE from %1: streams %2")
            .arg(it->second.peer, sdpStreamSummary(QString::fromUtf8(offer))));
    // The call's existing session answers the new offer, so the media is renegotiated in place and
    // not opened a second time.
    it->second.media->createAnswer(
        offer, [this, call](std::optional<QByteArray> answer, const QString& error) {
            if (!call || call->isEnded())
                return;
            if (!answer) {
                say(QStringLiteral("re-INVITE not answered: ") + error);
                // Refuses just this change. Unlike a failed first answer in onIncoming, it does
                // not terminate the call.
                call->rejectReinvite(488, "Not Acceptable Here");
                return;
            }
            call->answerReinvite(*answer);
        });
}

void DevSipPeer::say(const QString& line) {
    emit event(line);
}
