/*
 * Runs one SIP call from the first INVITE to its end, for either direction. An outgoing call is
 * established by a 2xx response, an incoming one by the ACK that follows answer(). From then on
 * either side may renegotiate with a re-INVITE, and the call keeps track of one of its own and one
 * of the peer's. Messages go out through the user agent, while timers cover an ACK or a response
 * that does not come. Every way out leads through finish(), which reports the end once.
 */
#include "sip_call.h"

#include "sip_user_agent.h"

#include <QPointer>
#include <QRandomGenerator>

namespace {

// A From or To value without its tag parameter.
QByteArray withoutSipTag(const QByteArray& value) {
    const QByteArray tag = sipHeaderParam(value, "tag");
    if (tag.isEmpty())
        return value;
    QByteArray copy = value;
    // sendAck() and inDialogRequest() append the tag again, so a value stored with it would carry
    // the tag twice.
    copy.replace(";tag=" + tag, "");
    return copy;
}

QString sipFailureCause(int code) {
    switch (code) {
    case 486:
    case 600:
        return QStringLiteral("Busy");
    case 487:
        return QStringLiteral("Canceled");
    case 603:
        return QStringLiteral("Rejected");
    case 404:
    case 604:
        return QStringLiteral("Not Found");
    case 408:
        return QStringLiteral("Request Timeout");
    case 410:
    case 480:
        return QStringLiteral("Unavailable");
    case 401:
    case 407:
        return QStringLiteral("Authentication Error");
    case 488:
    case 606:
        return QStringLiteral("Incompatible SDP");
    default:
        return QStringLiteral("SIP Failure Code");
    }
}

} // namespace

QString sipOriginatorName(SipOriginator originator) {
    switch (originator) {
    case SipOriginator::Local:
        return QStringLiteral("local");
    case SipOriginator::Remote:
        return QStringLiteral("remote");
    case SipOriginator::System:
        break;
    }
    return QStringLiteral("system");
}

SipCall::SipCall(SipUserAgent& agent, TimeSource& time, Direction direction)
    : agent_(agent), time_(time), direction_(direction) {
}

// The timer callbacks use this object, so pending ones must not outlive it.
SipCall::~SipCall() {
    time_.cancel(ackTimer_);
    time_.cancel(glareTimer_);
}

void SipCall::startOutgoing(const QByteArray& target, const QByteArray& sdp,
                            const QList<SipHeader>& extraHeaders) {
    callId_ = SipUserAgent::randomToken(22);
    localTag_ = SipUserAgent::randomToken(10);
    localUri_ = '<' + agent_.aor() + '>';
    if (const QString name = agent_.settings().displayName.trimmed(); !name.isEmpty()) {
        // A quoted string: backslashes and quotes escaped, line breaks dropped.
        QByteArray quoted = name.toUtf8();
        // Backslashes have to be escaped first. In the other order the backslash put before a
        // quote would itself be doubled and the quote would end the string early.
        quoted.replace('\\', "\\\\").replace('"', "\\\"").replace('\r', "").replace('\n', "");
        localUri_ = '"' + quoted + "\" " + localUri_;
    }
    remoteUri_ = '<' + target + '>';
    remoteTarget_ = target;
    localCSeq_ = 1;
    localSdp_ = sdp;

    SipMessage invite = SipMessage::request("INVITE", target);
    invite.addHeader("To", remoteUri_);
    invite.addHeader("From", localUri_ + ";tag=" + localTag_);
    invite.addHeader("Call-ID", callId_);
    invite.addHeader("CSeq", QByteArray::number(localCSeq_) + " INVITE");
    invite.addHeader("Contact", '<' + agent_.contactUri() + '>');
    for (const auto& header : extraHeaders)
        invite.addHeader(header.name, header.value);
    invite.setBody(sdp, "application/sdp");
    agent_.stampRequest(invite);
    // Copied after stamping, so that the Via kept here for a later CANCEL is that of the stamped
    // request.
    invite_ = invite;
    inviteVia_ = invite.header("Via");

    // A response can arrive after the call object is gone; the guarded pointer is then null and
    // the response is dropped.
    const QPointer<SipCall> self(this);
    const bool sent = agent_.sendRequest(
        invite,
        [self](const SipMessage& response) {
            if (self)
                self->onInviteFinal(response);
        },
        [self](const SipMessage& response) {
            if (self)
                self->onInviteProvisional(response);
        });
    if (!sent) {
        // Deferred by a timer of 0 ms, so that startOutgoing() has returned before ended() is
        // emitted.
        time_.singleShot(0, this, [this] {
            finish({SipOriginator::System, true, 0, {}, QStringLiteral("Connection Error")});
        });
    }
}

// The roles are swapped compared with an outgoing call: From names the peer and To names us. The
// Record-Route order is kept as received, whereas a caller has to reverse it.
void SipCall::startIncoming(const SipMessage& invite) {
    invite_ = invite;
    callId_ = invite.header("Call-ID");
    remoteTag_ = sipHeaderParam(invite.header("From"), "tag");
    // Must be set before the 180 below, since answerTo() puts this tag into its To header.
    localTag_ = SipUserAgent::randomToken(10);
    remoteUri_ = withoutSipTag(invite.header("From"));
    localUri_ = invite.header("To");
    remoteTarget_ = sipUriOf(invite.header("Contact"));
    routeSet_ = invite.headerValues("Record-Route");
    // inDialogRequest() counts up before use, so our first request in this dialog gets CSeq 1.
    localCSeq_ = 0;
    remoteSdp_ = invite.body();
    agent_.sendStateless(answerTo(invite, 100, "Trying"));
    agent_.sendStateless(answerTo(invite, 180, "Ringing"));
}

SipMessage SipCall::answerTo(const SipMessage& request, int code, const QByteArray& reason) {
    SipMessage response = request.makeResponse(code, reason);
    // A 100 response opens no dialog and needs no tag. A request within the dialog already has one
    // in To, which must not be added again. All responses to the first INVITE share localTag_, so
    // the peer sees one dialog.
    if (code > 100 && sipHeaderParam(response.header("To"), "tag").isEmpty())
        response.setHeader("To", request.header("To") + ";tag=" + localTag_);
    // The peer sends its later requests to this Contact; failure responses do not need it.
    if (request.method() == "INVITE" && code > 100 && code < 300)
        response.addHeader("Contact", '<' + agent_.contactUri() + '>');
    return response;
}

// Works once, and only for an incoming call that is still open. The call is not established yet:
// confirmed() waits for the ACK in onRequest().
void SipCall::answer(const QByteArray& sdp) {
    if (direction_ != Direction::Incoming || answered_ || ended_)
        return;
    answered_ = true;
    localSdp_ = sdp;
    SipMessage ok = answerTo(invite_, 200, "OK");
    ok.setBody(sdp, "application/sdp");
    agent_.sendStateless(ok);
    ackTimer_ = time_.singleShot(kAckTimeoutMs, this, [this] {
        if (established_ || ended_)
            return;
        // The peer may have received the 200 although its ACK was lost, so the dialog is closed
        // with a BYE and not just forgotten.
        agent_.sendRequest(inDialogRequest("BYE"), {});
        finish({SipOriginator::System, true, 0, {}, QStringLiteral("No ACK")});
    });
}

// What is sent depends on the stage: CANCEL for an unanswered outgoing call, 603 for an unanswered
// incoming one, BYE otherwise. In the first case the call has not ended on return.
void SipCall::terminate() {
    if (ended_)
        return;
    // SIP allows a CANCEL only after a provisional response. Before one, the wish is noted and
    // onInviteProvisional() carries it out; a final response that comes first settles the call in
    // onInviteFinal().
    if (direction_ == Direction::Outgoing && !established_) {
        if (provisionalSeen_)
            sendCancel();
        else
            cancelPending_ = true;
        return;
    }
    if (direction_ == Direction::Incoming && !answered_) {
        agent_.sendStateless(answerTo(invite_, 603, "Decline"));
        finish({SipOriginator::Local, true, 603, "Decline", QStringLiteral("Rejected")});
        return;
    }
    agent_.sendRequest(inDialogRequest("BYE"), {});
    finish({SipOriginator::Local, false, 0, {}, QStringLiteral("Bye")});
}

// The CANCEL must match the INVITE in request URI, Via branch and CSeq number, or the peer cannot
// tell which transaction is meant. Hence these values are copied and the message is not stamped
// with a new Via.
void SipCall::sendCancel() {
    cancelSent_ = true;
    // The peer owes the INVITE a 487; do not wait for it forever.
    ackTimer_ = time_.singleShot(kAckTimeoutMs, this, [this] {
        finish({SipOriginator::Local, true, 487, {}, QStringLiteral("Canceled")});
    });
    SipMessage cancel = SipMessage::request("CANCEL", invite_.requestUri());
    cancel.addHeader("Via", inviteVia_);
    cancel.addHeader("Max-Forwards", "70");
    for (const QByteArray& route : invite_.headerValues("Route"))
        cancel.addHeader("Route", route);
    cancel.addHeader("From", invite_.header("From"));
    cancel.addHeader("To", invite_.header("To"));
    cancel.addHeader("Call-ID", callId_);
    cancel.addHeader("CSeq", QByteArray::number(inviteCSeq_) + " CANCEL");
    agent_.sendStateless(cancel);
}

void SipCall::onInviteProvisional(const SipMessage& response) {
    provisionalSeen_ = true;
    // After a challenge the INVITE went again with another branch and CSeq.
    inviteVia_ = response.header("Via");
    inviteCSeq_ = response.cseq();
    localCSeq_ = std::max(localCSeq_, inviteCSeq_);
    // terminate() was called before the peer had responded; now the CANCEL may go out.
    if (cancelPending_ && !ended_) {
        cancelPending_ = false;
        sendCancel();
        return;
    }
    // A 100 only says that the next hop has the request, which is no progress of the call.
    if (response.statusCode() > 100 && !ended_)
        emit progress(response.statusCode());
}

void SipCall::onInviteFinal(const SipMessage& response) {
    const int code = response.statusCode();
    // An INVITE repeated after a challenge has a higher CSeq. If it was accepted with 2, the next
    // request in the dialog must be 3.
    localCSeq_ = std::max(localCSeq_, response.cseq());
    if (code >= 200 && code < 300) {
        remoteTag_ = sipHeaderParam(response.header("To"), "tag");
        remoteTarget_ = sipUriOf(response.header("Contact"));
        routeSet_.clear();
        const QList<QByteArray> recordRoute = response.headerValues("Record-Route");
        // Each proxy puts its entry on top, so on the caller's side the nearest one is last.
        // Entries received as B, A become the route A, B.
        for (auto it = recordRoute.crbegin(); it != recordRoute.crend(); ++it)
            routeSet_.append(*it);
        remoteSdp_ = response.body();
        established_ = true;
        // A 2xx has to be acknowledged even if the call is being given up, and before the BYE. The
        // tag, target and route must be stored by then, because both messages are built from them.
        sendAck(response.cseq());
        // ended_ can be set already when the wait after a CANCEL ran out. The BYE is still sent,
        // while finish() then does nothing.
        if (ended_ || cancelPending_ || cancelSent_) {
            // Answered while we were giving up: close the dialog it opened.
            agent_.sendRequest(inDialogRequest("BYE"), {});
            finish({SipOriginator::Local, false, 0, {}, QStringLiteral("Bye")});
            return;
        }
        emit confirmed();
        return;
    }
    // This 487 is the result of our own CANCEL, so the end is put down to the local side although
    // the peer sent the response.
    if (cancelSent_ && code == 487) {
        finish({SipOriginator::Local, true, code, response.reasonPhrase(),
                QStringLiteral("Canceled")});
        return;
    }
    // A time-out is made up by the transaction, not sent by anyone.
    const bool madeUp = code == 408 && response.headerValues("Via") == invite_.headerValues("Via");
    finish({madeUp ? SipOriginator::System : SipOriginator::Remote, true, code,
            response.reasonPhrase(), sipFailureCause(code)});
}

void SipCall::sendAck(int cseq) {
    SipMessage ack = SipMessage::request("ACK", remoteTarget_);
    for (const QByteArray& route : routeSet_)
        ack.addHeader("Route", route);
    ack.addHeader("From", localUri_ + ";tag=" + localTag_);
    ack.addHeader("To", remoteUri_ + ";tag=" + remoteTag_);
    ack.addHeader("Call-ID", callId_);
    // An ACK repeats the number of the INVITE it confirms and does not advance localCSeq_.
    ack.addHeader("CSeq", QByteArray::number(cseq) + " ACK");
    agent_.stampRequest(ack);
    agent_.sendStateless(ack);
}

// Every call uses up a CSeq number, so call it once per request to be sent. The remote tag, target
// and route set must be known.
SipMessage SipCall::inDialogRequest(const QByteArray& method) {
    SipMessage request = SipMessage::request(method, remoteTarget_);
    for (const QByteArray& route : routeSet_)
        request.addHeader("Route", route);
    request.addHeader("From", localUri_ + ";tag=" + localTag_);
    request.addHeader("To", remoteUri_ + ";tag=" + remoteTag_);
    request.addHeader("Call-ID", callId_);
    request.addHeader("CSeq", QByteArray::number(++localCSeq_) + ' ' + method);
    if (method == "INVITE")
        request.addHeader("Contact", '<' + agent_.contactUri() + '>');
    return request;
}

// ACK, CANCEL, BYE and INVITE are handled; a request with another method passes through without a
// response.
void SipCall::onRequest(const SipMessage& request) {
    const QByteArray& method = request.method();
    if (method == "ACK") {
        // Checked before the first INVITE's ACK, since both may be awaited in the same call
        // object; the CSeq tells them apart. An ACK that arrives before the re-INVITE was answered
        // changes nothing.
        if (peerReinvite_ && request.cseq() == peerReinvite_->cseq()) {
            if (peerReinviteAnswered_)
                peerReinvite_.reset();
            return;
        }
        // Only the first matching ACK confirms the call; repeats find established_ set.
        if (answered_ && !established_ && request.cseq() == invite_.cseq() && !ended_) {
            established_ = true;
            time_.cancel(ackTimer_);
            emit confirmed();
        }
        return;
    }
    if (method == "CANCEL") {
        // The CANCEL is a transaction of its own and gets its 200 in any state. The INVITE gets a
        // 487 only while it is unanswered; after our 200 the CANCEL has no effect on the call.
        agent_.sendStateless(request.makeResponse(200, "OK"));
        if (direction_ == Direction::Incoming && !answered_ && !ended_ &&
            request.cseq() == invite_.cseq()) {
            agent_.sendStateless(answerTo(invite_, 487, "Request Terminated"));
            finish({SipOriginator::Remote, true, 487, "Request Terminated",
                    QStringLiteral("Canceled")});
        }
        return;
    }
    if (method == "BYE") {
        agent_.sendStateless(request.makeResponse(200, "OK"));
        // The open INVITE still needs a final response of its own beside the one to the BYE.
        if (direction_ == Direction::Incoming && !answered_)
            agent_.sendStateless(answerTo(invite_, 487, "Request Terminated"));
        finish({SipOriginator::Remote, false, 0, {}, QStringLiteral("Bye")});
        return;
    }
    if (method == "INVITE") {
        if (sipHeaderParam(request.header("To"), "tag").isEmpty())
            return; // the first INVITE once more
        if (ended_ || !established_) {
            agent_.sendStateless(answerTo(request, 481, "Call/Transaction Does Not Exist"));
            return;
        }
        // Both sides have sent an offer at once. The 491 makes the peer back off, as
        // onReinviteFinal() does when it receives one.
        if (ownReinvite_) {
            agent_.sendStateless(answerTo(request, 491, "Request Pending"));
            return;
        }
        if (peerReinvite_) {
            SipMessage busy = answerTo(request, 500, "Server Internal Error");
            busy.addHeader("Retry-After",
                           QByteArray::number(QRandomGenerator::global()->bounded(1, 11)));
            agent_.sendStateless(busy);
            return;
        }
        // Stays pending until answerReinvite() or rejectReinvite() is called in reply to the
        // signal; a further offer gets the 500 above until then.
        peerReinvite_ = request;
        peerReinviteAnswered_ = false;
        // A re-INVITE may move the peer to a new address, and later requests have to follow it.
        if (request.hasHeader("Contact"))
            remoteTarget_ = sipUriOf(request.header("Contact"));
        emit reinviteReceived(request.body());
        return;
    }
}

void SipCall::answerReinvite(const QByteArray& sdp) {
    if (!peerReinvite_ || peerReinviteAnswered_)
        return;
    peerReinviteAnswered_ = true;
    // The peer's offer is taken over only when accepted, so a rejected one leaves both stored
    // descriptions in force.
    remoteSdp_ = peerReinvite_->body();
    localSdp_ = sdp;
    SipMessage ok = answerTo(*peerReinvite_, 200, "OK");
    ok.setBody(sdp, "application/sdp");
    agent_.sendStateless(ok);
    const int cseq = peerReinvite_->cseq();
    // Reopen for new offers even when the ACK never comes.
    time_.singleShot(kAckTimeoutMs, this, [this, cseq] {
        // This timer is not kept and so not cancelled by the ACK. It may fire while a newer
        // re-INVITE is pending, and the CSeq comparison keeps it from clearing that one.
        if (peerReinvite_ && peerReinvite_->cseq() == cseq)
            peerReinvite_.reset();
    });
}

void SipCall::rejectReinvite(int code, const QByteArray& reason) {
    if (!peerReinvite_ || peerReinviteAnswered_)
        return;
    agent_.sendStateless(answerTo(*peerReinvite_, code, reason));
    // Cleared at once without waiting for the ACK, which onRequest() then ignores because the call
    // is already established.
    peerReinvite_.reset();
}

// False means that nothing was started and `done` will not be called. After true it reports the
// outcome, which can happen before this function returns if the request could not be sent.
bool SipCall::renegotiate(const QByteArray& sdp, RenegotiationDone done) {
    if (!established_ || ended_ || isRenegotiating())
        return false;
    ownReinvite_ = OwnReinvite{std::move(done)};
    sendReinvite(sdp, false);
    return true;
}

// Each attempt is a new request with its own CSeq. The description and the retry flag travel in
// the callback, because localSdp_ changes only once the peer accepts.
void SipCall::sendReinvite(const QByteArray& sdp, bool retried) {
    SipMessage reinvite = inDialogRequest("INVITE");
    reinvite.setBody(sdp, "application/sdp");
    const QPointer<SipCall> self(this);
    const bool sent =
        agent_.sendRequest(reinvite, [self, sdp, retried](const SipMessage& response) {
            if (self)
                self->onReinviteFinal(response, sdp, retried);
        });
    if (!sent)
        completeReinvite(false, {});
}

void SipCall::completeReinvite(bool ok, const QByteArray& answerSdp) {
    if (!ownReinvite_)
        return;
    // The callback is moved out and the state cleared before the call, so `done` may start another
    // renegotiation, and a second completion finds nothing to report.
    RenegotiationDone done = std::move(ownReinvite_->done);
    ownReinvite_.reset();
    if (done)
        done(ok, answerSdp);
}

void SipCall::onReinviteFinal(const SipMessage& response, const QByteArray& sdp, bool retried) {
    const int code = response.statusCode();
    localCSeq_ = std::max(localCSeq_, response.cseq());
    if (code >= 200 && code < 300) {
        sendAck(response.cseq());
        localSdp_ = sdp;
        remoteSdp_ = response.body();
        completeReinvite(true, response.body());
        return;
    }
    // Retried once; a second 491 counts as failure. ownReinvite_ stays set during the wait, so its
    // callback is still owed an outcome.
    if (code == 491 && !retried && !ended_) {
        // Glare: the owner of the Call-ID waits 2.1–4 s, the other side up to 2 s.
        const std::int64_t waitMs = direction_ == Direction::Outgoing
                                        ? 2100 + 10 * QRandomGenerator::global()->bounded(191)
                                        : 10 * QRandomGenerator::global()->bounded(201);
        // The call may have ended by the time the wait is over, so its state is checked again
        // before sending.
        glareTimer_ = time_.singleShot(waitMs, this, [this, sdp] {
            if (ended_ || !established_)
                completeReinvite(false, {});
            else
                sendReinvite(sdp, true);
        });
        return;
    }
    completeReinvite(false, {});
    // These two codes mean that the peer no longer knows the dialog or cannot be reached, so the
    // call ends. After any other refusal it goes on with the descriptions agreed before.
    if (code == 481 || code == 408)
        finish({SipOriginator::Remote, true, code, response.reasonPhrase(), sipFailureCause(code)});
}

void SipCall::finish(SipCallEnd end) {
    if (ended_)
        return;
    // Set before anything else: the callback run by completeReinvite() may call back into this
    // object, and a nested finish() must return at once. A pending renegotiation thus learns of
    // its failure before ended() is emitted.
    ended_ = true;
    time_.cancel(ackTimer_);
    time_.cancel(glareTimer_);
    completeReinvite(false, {});
    peerReinvite_.reset();
    emit ended(end);
}
