#pragma once

#include "core/types/message_expiry_labels.h"
#include "features/conversation/domain/entities/message_expiry_state.h"
#include "framework/async/time_source.h"
#include "framework/state/lifetime_guard.h"
#include "framework/state/notifier.h"
#include "framework/state/notifier_provider.h"
#include "framework/state/provider.h"

#include <QCoroTask>
#include <QDateTime>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>
#include <variant>

class AppLocalizations;
class MessageExpiryRepository;
class MessageRepository;
class ProviderContainer;

// The self-delete clocks of one open conversation. A clock starts when a recipient opens
// the message's image; when its window has run out the message is marked deleted here and
// deleted on the server. Clocks are stored, so they run on across visits and restarts;
// one timer is armed for the next deadline only. A deletion the server refuses is not
// tried again by this notifier, but the clock stays unfired in storage, so the next
// notifier of the conversation fires it again.
class MessageExpiryNotifier : public Notifier<MessageExpiryState> {
public:
    static constexpr char logName[] = "MessageExpiryNotifier";

    explicit MessageExpiryNotifier(QString slug) : slug_(std::move(slug)) {}
    ~MessageExpiryNotifier() override;

    QCoro::Task<void> start(QString messageId, qint64 windowSeconds);
    QCoro::Task<void> hydrate();

    bool isTimerArmed() const;

protected:
    MessageExpiryState build(Ref& ref) override;

private:
    void sweepDue();
    void rearm(const QDateTime& now);
    QCoro::Task<void> fire(ExpiringMessage clock);
    void cancelTimer();

    QString slug_;
    std::shared_ptr<MessageRepository> messages_;
    std::shared_ptr<MessageExpiryRepository> clocks_;
    std::function<void(const QString&)> markDeleted_;
    TimeSource* time_ = nullptr;
    TimeSource::TimerId timer_ = 0;
    QSet<QString> inFlight_;
    QSet<QString> rejected_;
    LifetimeGuard guard_;
};

// Auto-disposed, one per conversation slug; hydrates as soon as it is created.
extern const NotifierProviderFamily<MessageExpiryNotifier, QString> messageExpiryNotifierProvider;
