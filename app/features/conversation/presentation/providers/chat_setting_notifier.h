#pragma once

#include "features/conversation/domain/entities/conversation.h"

#include "framework/state/notifier.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

class SettingsRepository;
class SharedPrefUtils;

// How the chat and report page orders its lists.
enum class ConversationSortStrategy { unreadThenRecency, lastInFirstOut };

// "unreadThenRecency" / "lastInFirstOut": the stored preference value.
QString conversationSortStrategyName(ConversationSortStrategy strategy);
// "sort_by_unread_count" / "sort_by_created_at": the server's `conversation_sorting`.
QString conversationSortStrategyServerValue(ConversationSortStrategy strategy);
// Rows in display order. A conversation's last activity is its latest message's creation
// time, else its own; an invitation counts no unread messages. The report list puts the
// conversations of its chat role first, each group ordered by the strategy.
QList<Conversation> orderConversations(QList<Conversation> rows, ConversationSortStrategy strategy,
                                       bool reportList);

struct ChatSettingState {
    ConversationSortStrategy committedStrategy = ConversationSortStrategy::lastInFirstOut;
    ConversationSortStrategy draftStrategy = ConversationSortStrategy::lastInFirstOut;
    bool isLoading = false;
    std::optional<QString> error;

    bool operator==(const ChatSettingState&) const = default;
};

// The saved sort choice (mirrored in a preference, so it applies at the next start before
// the server's value arrives) and the unsaved draft of the settings screen.
class ChatSettingNotifier : public Notifier<ChatSettingState> {
public:
    static constexpr char logName[] = "ChatSettingNotifier";
    static constexpr char prefKey[] = "conversation_sort_strategy";
    static constexpr char serverKey[] = "conversation_sorting";

    // The settings repository comes from settingsRepositoryProvider at build.
    explicit ChatSettingNotifier(std::shared_ptr<SharedPrefUtils> prefs);

    void selectDraft(ConversationSortStrategy strategy);
    void resetDraft();
    // Saves the draft to the server, then the preference; true when both succeeded.
    QCoro::Task<bool> update();
    // Adopts the server's value; other texts are ignored. An unsaved draft survives.
    QCoro::Task<void> applyRemoteSorting(QString serverValue);

    static std::optional<ConversationSortStrategy>
    parseStrategy(const std::optional<QString>& name);

protected:
    ChatSettingState build(Ref& ref) override;

private:
    ChatSettingState readState() const;
    QCoro::Task<bool> persistStrategy(ConversationSortStrategy strategy);

    std::shared_ptr<SettingsRepository> repository_;
    std::shared_ptr<SharedPrefUtils> prefs_;
};
