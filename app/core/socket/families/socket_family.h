#pragma once

#include "core/socket/reverb_event_handler.h"
#include "framework/state/async_notifier.h"
#include "framework/state/notifier_provider.h"

#include <QString>

#include <functional>
#include <memory>

class ProviderContainer;

// The value of a started family (it carries nothing; std::monostate cannot be a task result).
struct SocketFamilyStarted {
    bool operator==(const SocketFamilyStarted&) const = default;
};

// Where a family's log lines go: a bracketed tag at the start of the text
// ("[NoteSocket] …") or a log name ("MemberSocket").
class FamilyLog {
public:
    static FamilyLog tagged(const QString& tag);
    static FamilyLog named(const QString& name);

    void operator()(const QString& message) const;
    bool isTagged() const { return !prefix_.isEmpty(); }

private:
    QString prefix_;
    QString name_;
};

// What one start of a family binds: its channel, the handlers of its events and check
// replies, and what to do after a socket reconnect (nothing when empty).
struct SocketFamilyBinding {
    QString channel;
    ReverbHandlerMap handlers;
    std::function<void()> onReconnect;
};

// A socket family: a provider, keyed by the signed-in user's id (the deposit family by the
// company id), that binds one feature's events on a channel and applies them to the
// feature. Its value completes once the handlers are bound and the channel subscription
// is made, or deferred by the socket service while it is not connected.
//
// Starting waits for the session's first connect attempt, then subscribes whatever its
// outcome (the service opens the channel at the next handshake and after every
// reconnect). Disposing unbinds exactly this family's handlers and releases one subscriber
// of the channel. A family also restarts when the socket service is rebuilt. Each start
// makes fresh handlers, so counters kept by them begin again.
class SocketFamilyNotifier : public AsyncNotifier<SocketFamilyStarted> {
public:
    enum class SubscribeFailure {
        // Log it and fail the family's value with the error.
        fail,
        // Log it ("subscribe to <channel> failed") and complete without a subscription.
        complete,
    };

protected:
    explicit SocketFamilyNotifier(FamilyLog log,
                                  SubscribeFailure onFailure = SubscribeFailure::fail);

    // Makes the handlers of one start; called once the first connect attempt has ended.
    virtual SocketFamilyBinding bind(ProviderContainer& container) = 0;

    const FamilyLog& log() const { return log_; }

private:
    QCoro::Task<SocketFamilyStarted> build(Ref& ref) final;

    FamilyLog log_;
    SubscribeFailure onFailure_;
};

// A family on the signed-in user's channel "private-App.Models.User.<userId>".
class UserChannelSocketNotifier final : public SocketFamilyNotifier {
public:
    // Makes the handlers of one start; the channel is filled in.
    using MakeBinding = std::function<SocketFamilyBinding(ProviderContainer&)>;

    UserChannelSocketNotifier(QString userId, FamilyLog log, MakeBinding makeBinding);

protected:
    SocketFamilyBinding bind(ProviderContainer& container) override;

private:
    QString userId_;
    MakeBinding makeBinding_;
};

// The user-channel families are keyed by the signed-in user's id and not auto-disposed.
using UserChannelSocketFamily = NotifierProviderFamily<UserChannelSocketNotifier, QString>;
UserChannelSocketFamily::Factory userChannelFamily(FamilyLog log,
                                                   UserChannelSocketNotifier::MakeBinding make);

// A handler that calls `method` on `owner`, keeping the owner alive while bound.
template <class Owner>
ReverbEventHandler familyHandler(const std::shared_ptr<Owner>& owner,
                                 void (Owner::*method)(const QJsonValue&)) {
    return [owner, method](const QJsonValue& data) { ((*owner).*method)(data); };
}
