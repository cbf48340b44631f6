#pragma once

#include "features/member/domain/entities/conversation_bot.h"
#include "framework/state/notifier.h"
#include "framework/state/notifier_provider.h"

#include <QCoroTask>
#include <QObject>
#include <QSet>
#include <QString>

#include <memory>
#include <optional>

class BotRepository;

struct BotToggleState {
    // Bots whose attach runs.
    QSet<QString> pending;
    std::optional<QString> error;

    bool operator==(const BotToggleState&) const = default;
};

// Attaches a company bot to one conversation from its bots tab. The bot's current set is read
// just before the whole new set is written, so toggles of different bots do not interfere.
class BotToggleNotifier : public Notifier<BotToggleState> {
public:
    static constexpr char logName[] = "BotToggleNotifier";
    static constexpr std::int64_t refreshWaitMs = 15000;

    explicit BotToggleNotifier(QString slug) : slug_(std::move(slug)) {}

    QCoro::Task<void> toggle(ConversationBot bot);
    void clearError();

protected:
    BotToggleState build(Ref& ref) override;

private:
    QCoro::Task<std::optional<QString>> writeSet(QString botId, bool add);
    QCoro::Task<void> awaitRefreshedList();

    QString slug_;
    std::shared_ptr<BotRepository> repository_;
};
// Auto-disposed, keyed by conversation slug: lives while the bots tab is shown.
extern const NotifierProviderFamily<BotToggleNotifier, QString> botToggleProvider;

// Fires `settled` when a watched load has an answer; lets a coroutine wait for it with a time
// limit.
class BotListSettleSignal : public QObject {
    Q_OBJECT
signals:
    void settled();
};
