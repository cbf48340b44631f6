#pragma once

#include "features/member/domain/entities/bot_conversation.h"
#include "framework/state/notifier.h"
#include "framework/state/notifier_provider.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class BotRepository;

struct BotAssignState {
    // The bot's attachments were known when the notifier was made.
    bool isReady = false;
    QList<BotConversation> attached;
    QList<BotConversation> staged;
    std::optional<BotConversation> picked;
    bool isSaving = false;
    std::optional<QString> error;

    QStringList stagedSlugs() const;
    bool hasChanges() const;
    bool canSave() const { return isReady && hasChanges() && !isSaving; }
    bool operator==(const BotAssignState&) const = default;
};

// The list of conversations one bot is to stay attached to, saved as a whole set. It starts
// from the bot's detail as loaded when it is made and does not follow later reloads.
class BotAssignNotifier : public Notifier<BotAssignState> {
public:
    static constexpr char logName[] = "BotAssignNotifier";

    explicit BotAssignNotifier(QString botId) : botId_(std::move(botId)) {}

    void pick(const std::optional<BotConversation>& conversation);
    void addPicked();
    void remove(const QString& slug);
    QCoro::Task<bool> save();
    void clearError();

protected:
    BotAssignState build(Ref& ref) override;

private:
    QString botId_;
    std::shared_ptr<BotRepository> repository_;
    bool seeded_ = false;
};
// Auto-disposed, keyed by bot id.
extern const NotifierProviderFamily<BotAssignNotifier, QString> botAssignProvider;
