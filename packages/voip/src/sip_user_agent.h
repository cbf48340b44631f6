#pragma once

#include "sip_call.h"
#include "sip_digest.h"
#include "sip_message.h"
#include "sip_transport.h"

#include "framework/async/time_source.h"

#include <QHash>
#include <QObject>
#include <QUrl>

#include <functional>
#include <optional>

struct SipUserAgentSettings {
    QUrl wsUrl;
    QByteArray user;
    QByteArray domain;
    QByteArray authorizationUser;
    QByteArray password;
    QByteArray userAgent;
    // Shown to the people this line calls (From of its INVITEs); none when empty.
    QString displayName;
    int registerExpires = 600;
};

// The user agent's names of its registration states.
inline constexpr char kSipRegistered[] = "registered";
inline constexpr char kSipUnregistered[] = "unregistered";
inline constexpr char kSipRegistrationFailed[] = "registration failed";

// A SIP user agent of a WebSocket client: registration with digest authentication and the
// client transactions under it. Every timer runs on the given TimeSource; UI thread only.
class SipUserAgent : public QObject {
    Q_OBJECT
public:
    // Over a reliable transport a non-INVITE transaction ends after 64 × T1.
    static constexpr std::int64_t kTransactionTimeoutMs = 32000;

    explicit SipUserAgent(TimeSource& time, QObject* parent = nullptr);
    ~SipUserAgent() override;

    void setLogSink(SipLogSink sink);
    // Opens the WebSocket and registers once it is up.
    void start(const SipUserAgentSettings& settings);
    // Removes the registration (REGISTER with Expires 0); `unregistered` follows on its answer,
    // or on the transaction time-out.
    void unregister();
    // Closes the WebSocket and drops every transaction.
    void stop();

    bool isConnected() const;
    bool isConnecting() const;
    bool isRegistered() const { return registered_; }
    const SipUserAgentSettings& settings() const { return settings_; }

    // A final answer of a client transaction (a 408 is made up on time-out).
    using ResponseHandler = std::function<void(const SipMessage& response)>;
    // Sends a request through its own transaction; provisional answers reach `onProvisional`.
    // Challenged requests are answered with the credentials and sent again (a stale nonce once
    // more). False when the transport is down.
    bool sendRequest(SipMessage request, ResponseHandler onFinal,
                     ResponseHandler onProvisional = {});

    // Sends outside any client transaction (responses, ACK, CANCEL).
    bool sendStateless(const SipMessage& message);

    // Places a call: an INVITE with the offer and any extra headers. None when the line is down.
    // The call belongs to the user agent and is deleted after its `ended`.
    SipCall* call(const QByteArray& target, const QByteArray& sdpOffer,
                  const QList<SipHeader>& extraHeaders = {});
    QList<SipCall*> calls() const { return calls_.values(); }

    // Via, Max-Forwards and User-Agent for a new request of this user agent.
    void stampRequest(SipMessage& request);
    QByteArray contactUri() const;
    QByteArray aor() const;
    static QByteArray randomToken(int length);

signals:
    void registrationStateChanged(const QString& state, const QString& cause);
    void connectedChanged(bool connected);
    // A new call from a peer; it has been answered 180 Ringing.
    void incomingCall(SipCall* call);

private:
    struct ClientTransaction {
        SipMessage request;
        ResponseHandler onFinal;
        ResponseHandler onProvisional;
        TimeSource::TimerId timer = 0;
        int authTries = 0;
        QByteArray answeredNonce;
    };

    void sendRegister(int expires);
    void onRegisterResponse(const SipMessage& response, int expires);
    void setRegistration(const QString& state, const QString& cause);
    void onMessage(const SipMessage& message);
    void onResponse(const SipMessage& response);
    void adoptCall(SipCall* call);
    bool retryWithCredentials(ClientTransaction& transaction, const SipMessage& response);
    static SipMessage ackForFailure(const SipMessage& invite, const SipMessage& response);
    QByteArray authorizationFor(const SipDigestChallenge& challenge, const SipMessage& request);
    void armTransaction(const QByteArray& branch);
    void finishTransaction(const QByteArray& branch, const SipMessage& response);
    void logLine(const QString& line) const;

    TimeSource& time_;
    SipTransport transport_;
    SipUserAgentSettings settings_;
    SipLogSink log_;
    QHash<QByteArray, ClientTransaction> transactions_; // by Via branch
    QByteArray registerCallId_;
    QByteArray registerFromTag_;
    int registerCSeq_ = 0;
    QByteArray contactUser_;
    QByteArray viaHost_;
    QByteArray instanceId_;
    bool registered_ = false;
    bool unregistering_ = false;
    TimeSource::TimerId refreshTimer_ = 0;
    QHash<QByteArray, int> nonceCounts_;
    QHash<QByteArray, SipCall*> calls_; // by Call-ID
    // The registrar's last challenge, answered up front by the refreshes.
    std::optional<SipDigestChallenge> registerChallenge_;
    bool registerChallengeByProxy_ = false;
};
