/*
 * Registers a line with a SIP registrar over SipTransport, runs the client transactions and hands
 * peer requests to calls. A connect triggers sendRegister(); a request given to sendRequest() is
 * stored in transactions_ under its Via branch with a timer, and onResponse() finds it there to
 * retry it with credentials or finish it. Peer requests enter at onMessage(), which answers them
 * or passes them to the SipCall in calls_ with the same Call-ID. start() must come first, since it
 * sets the identity the REGISTERs use; stop() and a disconnect both clear the transactions without
 * calling their handlers.
 */
#include "sip_user_agent.h"

#include <QRandomGenerator>

namespace {

// Sent as the Allow header; the names must match sipMethodHandled(), or peers are offered a method
// that gets 405.
constexpr char kSipAllow[] = "INVITE, ACK, CANCEL, BYE, OPTIONS";

bool sipMethodHandled(const QByteArray& method) {
    return method == "INVITE" || method == "ACK" || method == "BYE" || method == "CANCEL" ||
           method == "OPTIONS";
}

} // namespace

SipUserAgent::SipUserAgent(TimeSource& time, QObject* parent) : QObject(parent), time_(time) {
    connect(&transport_, &SipTransport::connected, this, [this] {
        emit connectedChanged(true);
        sendRegister(settings_.registerExpires);
    });
    connect(&transport_, &SipTransport::disconnected, this,
            [this](const QString& reason, bool byPeer) {
                if (byPeer)
                    logLine(QStringLiteral("WebSocket closed: ") + reason);
                for (auto it = transactions_.begin(); it != transactions_.end(); ++it)
                    time_.cancel(it->timer);
                transactions_.clear();
                time_.cancel(refreshTimer_);
                // Saved before the reset: slots of connectedChanged already see isRegistered()
                // false, while the old state still decides below whether a change is reported.
                const bool wasRegistered = registered_;
                registered_ = false;
                emit connectedChanged(false);
                if (wasRegistered || byPeer)
                    setRegistration(QLatin1String(kSipUnregistered),
                                    QStringLiteral("Connection Error"));
            });
    connect(&transport_, &SipTransport::messageReceived, this, &SipUserAgent::onMessage);
}

SipUserAgent::~SipUserAgent() {
    for (auto it = transactions_.begin(); it != transactions_.end(); ++it)
        time_.cancel(it->timer);
    time_.cancel(refreshTimer_);
}

void SipUserAgent::setLogSink(SipLogSink sink) {
    log_ = sink;
    transport_.setLogSink(std::move(sink));
}

QByteArray SipUserAgent::randomToken(int length) {
    static constexpr char alphabet[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    QByteArray token(length, Qt::Uninitialized);
    // sizeof counts the closing null character, hence the minus 1: 36 characters, indexes 0 to 35.
    for (int i = 0; i < length; ++i)
        token[i] = alphabet[QRandomGenerator::global()->bounded(int(sizeof(alphabet) - 1))];
    return token;
}

// The random identity is drawn before open(), whose connected signal leads to sendRegister(). The
// old challenge and nonce counts are forgotten, while registerCSeq_ counts on.
void SipUserAgent::start(const SipUserAgentSettings& settings) {
    settings_ = settings;
    registerCallId_ = randomToken(22);
    registerFromTag_ = randomToken(10);
    contactUser_ = randomToken(8);
    // The top-level domain .invalid is reserved and does not resolve; answers come back over the
    // same WebSocket, so no reachable host is needed.
    viaHost_ = randomToken(12) + ".invalid";
    registered_ = false;
    unregistering_ = false;
    registerChallenge_.reset();
    nonceCounts_.clear();
    transport_.open(settings.wsUrl);
}

bool SipUserAgent::isConnected() const {
    return transport_.isConnected();
}

bool SipUserAgent::isConnecting() const {
    return transport_.isConnecting();
}

QByteArray SipUserAgent::aor() const {
    return "sip:" + settings_.user + '@' + settings_.domain;
}

QByteArray SipUserAgent::contactUri() const {
    return "sip:" + contactUser_ + '@' + viaHost_ + ";transport=ws";
}

// Builds a new message instead of appending, so that Via leads the header list. An old Via is
// removed first, as the loop would copy it in as a second one; a Max-Forwards or User-Agent set by
// the caller is kept. Each call draws a new branch and so a new transaction key.
void SipUserAgent::stampRequest(SipMessage& request) {
    request.removeHeader("Via");
    SipMessage stamped = SipMessage::request(request.method(), request.requestUri());
    stamped.addHeader("Via", "SIP/2.0/" + transport_.viaTransport() + ' ' + viaHost_ +
                                 ";branch=z9hG4bK" + randomToken(16) + ";rport");
    if (!request.hasHeader("Max-Forwards"))
        stamped.addHeader("Max-Forwards", "70");
    for (const auto& header : request.headers())
        stamped.addHeader(header.name, header.value);
    if (!stamped.hasHeader("User-Agent") && !settings_.userAgent.isEmpty())
        stamped.addHeader("User-Agent", settings_.userAgent);
    stamped.setBody(request.body());
    request = stamped;
}

void SipUserAgent::sendRegister(int expires) {
    SipMessage request = SipMessage::request("REGISTER", "sip:" + settings_.domain);
    request.addHeader("To", '<' + aor() + '>');
    request.addHeader("From", '<' + aor() + ">;tag=" + registerFromTag_);
    request.addHeader("Call-ID", registerCallId_);
    request.addHeader("CSeq", QByteArray::number(++registerCSeq_) + " REGISTER");
    request.addHeader("Contact", '<' + contactUri() + ">;expires=" + QByteArray::number(expires));
    request.addHeader("Expires", QByteArray::number(expires));
    request.addHeader("Allow", kSipAllow);
    // Answering the stored challenge up front saves a refresh the 401 round trip while the
    // registrar still accepts the nonce.
    if (registerChallenge_) {
        request.addHeader(registerChallengeByProxy_ ? "Proxy-Authorization" : "Authorization",
                          authorizationFor(*registerChallenge_, request));
    }
    if (!sendRequest(request, [this, expires](const SipMessage& response) {
            onRegisterResponse(response, expires);
        })) {
        setRegistration(QLatin1String(kSipRegistrationFailed), QStringLiteral("Connection Error"));
    }
}

void SipUserAgent::onRegisterResponse(const SipMessage& response, int expires) {
    // retryWithCredentials() raises the CSeq without touching registerCSeq_. If REGISTER 1 is
    // challenged and sent again as 2, the answer says 2, and the next sendRegister() uses 3
    // instead of repeating 2.
    registerCSeq_ = std::max(registerCSeq_, response.cseq());
    const int code = response.statusCode();
    // The status does not matter here: a refusal or the made-up 408 also ends as unregistered.
    if (expires == 0) {
        unregistering_ = false;
        registered_ = false;
        setRegistration(QLatin1String(kSipUnregistered), QString());
        return;
    }
    if (code >= 200 && code < 300) {
        int granted = expires;
        const QByteArray ownContact = contactUri();
        bool fromContact = false;
        // The answer may list bindings of other devices, so only the contact equal to our own URI
        // counts. Its expires parameter outranks the Expires header; with neither, the requested
        // time stands.
        for (const QByteArray& contact : response.headerValues("Contact")) {
            if (sipUriOf(contact) == ownContact && sipHeaderHasParam(contact, "expires")) {
                granted = sipHeaderParam(contact, "expires").toInt();
                fromContact = true;
            }
        }
        if (!fromContact && response.hasHeader("Expires"))
            granted = response.header("Expires").trimmed().toInt();
        // toInt() gives 0 for unreadable text, and the floor of 1 keeps the delay at 500 ms or
        // more. With 600 s granted the refresh comes after 570 s, with 60 s after 30 s.
        granted = std::max(granted, 1);
        // Refresh well before the registrar drops the binding.
        const std::int64_t refreshMs = granted > 60 ? (granted - 30) * 1000LL : granted * 500LL;
        time_.cancel(refreshTimer_);
        refreshTimer_ = time_.singleShot(refreshMs, this, [this] {
            // Checked when the timer fires: a refresh during a pending removal would bind the
            // contact again.
            if (transport_.isConnected() && !unregistering_)
                sendRegister(settings_.registerExpires);
        });
        registered_ = true;
        setRegistration(QLatin1String(kSipRegistered), QString());
        return;
    }
    // A 401 or 407 gets this far when retryWithCredentials() has declined to answer it.
    registered_ = false;
    time_.cancel(refreshTimer_);
    QString cause;
    if (code == 401 || code == 407)
        cause = QStringLiteral("Authentication Error");
    else if (code == 408)
        cause = QStringLiteral("Request Timeout");
    else
        cause =
            QString::number(code) + QLatin1Char(' ') + QString::fromUtf8(response.reasonPhrase());
    setRegistration(QLatin1String(kSipRegistrationFailed), cause);
}

void SipUserAgent::unregister() {
    time_.cancel(refreshTimer_);
    if (!transport_.isConnected()) {
        registered_ = false;
        setRegistration(QLatin1String(kSipUnregistered), QString());
        return;
    }
    unregistering_ = true;
    sendRegister(0);
}

void SipUserAgent::stop() {
    for (auto it = transactions_.begin(); it != transactions_.end(); ++it)
        time_.cancel(it->timer);
    transactions_.clear();
    time_.cancel(refreshTimer_);
    registered_ = false;
    // The calls are taken out of calls_ and cut off from this object, so a late `ended` cannot run
    // the lambda of adoptCall(). deleteLater() allows stop() to be called from a slot of the call
    // itself.
    const QList<SipCall*> open = calls_.values();
    calls_.clear();
    for (SipCall* call : open) {
        call->disconnect(this);
        call->deleteLater();
    }
    transport_.close();
}

void SipUserAgent::setRegistration(const QString& state, const QString& cause) {
    emit registrationStateChanged(state, cause);
}

bool SipUserAgent::sendRequest(SipMessage request, ResponseHandler onFinal,
                               ResponseHandler onProvisional) {
    if (!transport_.isConnected())
        return false;
    // A request that already has a Via keeps it, so a caller can stamp first and know the branch.
    if (!request.hasHeader("Via"))
        stampRequest(request);
    const QByteArray branch = sipHeaderParam(request.header("Via"), "branch");
    ClientTransaction transaction;
    transaction.request = request;
    transaction.onFinal = std::move(onFinal);
    transaction.onProvisional = std::move(onProvisional);
    transactions_.insert(branch, std::move(transaction));
    armTransaction(branch);
    return transport_.send(request);
}

void SipUserAgent::armTransaction(const QByteArray& branch) {
    auto it = transactions_.find(branch);
    if (it == transactions_.end())
        return;
    // The callback holds the branch and not the iterator, which inserts and erases can invalidate
    // in the meantime.
    it->timer = time_.singleShot(kTransactionTimeoutMs, this, [this, branch] {
        auto timedOut = transactions_.find(branch);
        if (timedOut == transactions_.end())
            return;
        finishTransaction(branch, timedOut->request.makeResponse(408, "Request Timeout"));
    });
}

void SipUserAgent::finishTransaction(const QByteArray& branch, const SipMessage& response) {
    auto it = transactions_.find(branch);
    if (it == transactions_.end())
        return;
    time_.cancel(it->timer);
    // The handler is moved out and the entry erased before the call: the handler may send another
    // request and so change transactions_.
    ResponseHandler handler = std::move(it->onFinal);
    transactions_.erase(it);
    if (handler)
        handler(response);
}

// Expects a transaction already removed from the hash. On false its handlers are still in place,
// so onResponse() can deliver the 401 or 407; on true they have moved to the new entry.
bool SipUserAgent::retryWithCredentials(ClientTransaction& transaction,
                                        const SipMessage& response) {
    const bool proxy = response.statusCode() == 407;
    const auto challenge = SipDigestChallenge::parse(
        response.header(proxy ? "Proxy-Authenticate" : "WWW-Authenticate"));
    if (!challenge)
        return false;
    // One answer per challenge; a stale nonce earns one more.
    if (transaction.authTries >= 2 || (transaction.authTries == 1 && !challenge->stale))
        return false;

    SipMessage retry = transaction.request;
    retry.removeHeader("Via");
    retry.removeHeader(proxy ? "Proxy-Authorization" : "Authorization");
    // The repeated request takes the next number: "4 INVITE" becomes "5 INVITE". This has to
    // precede stampRequest(), which copies the headers into the message that is sent.
    retry.setHeader("CSeq", QByteArray::number(retry.cseq() + 1) + ' ' + retry.cseqMethod());
    retry.addHeader(proxy ? "Proxy-Authorization" : "Authorization",
                    authorizationFor(*challenge, retry));
    stampRequest(retry);
    if (retry.method() == "REGISTER") {
        registerChallenge_ = challenge;
        registerChallengeByProxy_ = proxy;
    }

    ClientTransaction next;
    next.request = retry;
    next.onFinal = std::move(transaction.onFinal);
    next.onProvisional = std::move(transaction.onProvisional);
    next.authTries = transaction.authTries + 1;
    next.answeredNonce = challenge->nonce;
    const QByteArray branch = sipHeaderParam(retry.header("Via"), "branch");
    transactions_.insert(branch, std::move(next));
    armTransaction(branch);
    transport_.send(retry);
    return true;
}

SipMessage SipUserAgent::ackForFailure(const SipMessage& invite, const SipMessage& response) {
    // The ACK of a failed INVITE belongs to its transaction: same branch, same CSeq number.
    SipMessage ack = SipMessage::request("ACK", invite.requestUri());
    ack.addHeader("Via", invite.header("Via"));
    ack.addHeader("Max-Forwards", "70");
    for (const QByteArray& route : invite.headerValues("Route"))
        ack.addHeader("Route", route);
    ack.addHeader("From", invite.header("From"));
    // To comes from the response, because that one can carry the tag the peer added.
    ack.addHeader("To", response.header("To"));
    ack.addHeader("Call-ID", invite.header("Call-ID"));
    ack.addHeader("CSeq", QByteArray::number(invite.cseq()) + " ACK");
    return ack;
}

QByteArray SipUserAgent::authorizationFor(const SipDigestChallenge& challenge,
                                          const SipMessage& request) {
    // Counted per nonce: a new key starts at 0, so the first use sends 1 and a refresh with the
    // same nonce 2. A server may take a repeated count for a replay.
    const int nc = ++nonceCounts_[challenge.nonce];
    const SipDigestCredentials credentials{
        settings_.authorizationUser.isEmpty() ? settings_.user : settings_.authorizationUser,
        settings_.password};
    return sipAuthorizationValue(challenge, credentials, request.method(), request.requestUri(), nc,
                                 randomToken(16));
}

void SipUserAgent::onMessage(const SipMessage& message) {
    if (message.isResponse()) {
        onResponse(message);
        return;
    }
    if (!sipMethodHandled(message.method())) {
        logLine(QStringLiteral("Unsupported request: ") + sipLogSummary(message));
        SipMessage reply = message.makeResponse(405, "Method Not Allowed");
        reply.addHeader("Allow", kSipAllow);
        transport_.send(reply);
        return;
    }
    if (message.method() == "OPTIONS") {
        SipMessage reply = message.makeResponse(200, "OK");
        reply.addHeader("Allow", kSipAllow);
        transport_.send(reply);
        return;
    }
    const QByteArray callId = message.header("Call-ID");
    if (SipCall* known = calls_.value(callId)) {
        known->onRequest(message);
        return;
    }
    // A To tag marks a request inside an existing dialog. An INVITE with a tag but no known call
    // therefore gets 481 below instead of ringing as a new call. An ACK gets nothing, as SIP has
    // no answer to it.
    if (message.method() == "INVITE" && sipHeaderParam(message.header("To"), "tag").isEmpty()) {
        auto* incoming = new SipCall(*this, time_, SipCall::Direction::Incoming);
        incoming->startIncoming(message);
        adoptCall(incoming);
        emit incomingCall(incoming);
        return;
    }
    if (message.method() != "ACK")
        transport_.send(message.makeResponse(481, "Call/Transaction Does Not Exist"));
}

// The key id() must equal the Call-ID for onMessage() to find the call, and must stay the same
// until `ended`, when it is used for the removal. The call is still emitting then, hence
// deleteLater().
void SipUserAgent::adoptCall(SipCall* call) {
    call->setParent(this);
    calls_.insert(call->id(), call);
    connect(call, &SipCall::ended, this, [this, call] {
        calls_.remove(call->id());
        call->deleteLater();
    });
}

SipCall* SipUserAgent::call(const QByteArray& target, const QByteArray& sdpOffer,
                            const QList<SipHeader>& extraHeaders) {
    if (!transport_.isConnected())
        return nullptr;
    auto* outgoing = new SipCall(*this, time_, SipCall::Direction::Outgoing);
    outgoing->startOutgoing(target, sdpOffer, extraHeaders);
    adoptCall(outgoing);
    return outgoing;
}

bool SipUserAgent::sendStateless(const SipMessage& message) {
    return transport_.send(message);
}

void SipUserAgent::onResponse(const SipMessage& response) {
    const QByteArray branch = sipHeaderParam(response.header("Via"), "branch");
    if (response.cseqMethod() == "CANCEL")
        return; // the INVITE's own answer tells how the cancel went
    // The branch alone is not enough, since a CANCEL or ACK can share that of its INVITE; the
    // method must match too. A repeated final answer also ends here, as its entry is gone.
    auto it = transactions_.find(branch);
    if (it == transactions_.end() || it->request.cseqMethod() != response.cseqMethod()) {
        logLine(QStringLiteral("Stray response: ") + sipLogSummary(response));
        return;
    }
    const int code = response.statusCode();
    if (code < 200) {
        // A ringing INVITE may wait for its answer as long as the peer likes; a re-INVITE
        // (inside the dialog: To has a tag) is answered without ringing, so it keeps its
        // deadline and a peer that never answers it does not hold the call up.
        if (it->request.method() == "INVITE" &&
            sipHeaderParam(it->request.header("To"), "tag").isEmpty())
            time_.cancel(it->timer);
        if (it->onProvisional)
            it->onProvisional(response);
        return;
    }
    // A challenged INVITE has failed too, so its ACK goes out before the retry below. A 2xx passes
    // on to the handler without an ACK from here.
    if (code >= 300 && it->request.method() == "INVITE")
        transport_.send(ackForFailure(it->request, response));
    if (code == 401 || code == 407) {
        // Moved out and erased first: retryWithCredentials() inserts a new entry, which can rehash
        // the table and invalidate `it`.
        ClientTransaction transaction = std::move(*it);
        time_.cancel(transaction.timer);
        transactions_.erase(it);
        if (retryWithCredentials(transaction, response))
            return;
        if (transaction.onFinal)
            transaction.onFinal(response);
        return;
    }
    finishTransaction(branch, response);
}

void SipUserAgent::logLine(const QString& line) const {
    if (log_)
        log_(line);
}
