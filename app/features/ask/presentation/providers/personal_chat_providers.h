#pragma once

#include "features/ask/data/models/chat_conversation_model.h"
#include "features/company/domain/company.h"
#include "framework/state/async_notifier.h"
#include "framework/state/async_notifier_provider.h"
#include "framework/state/notifier.h"
#include "framework/state/notifier_provider.h"
#include "framework/state/provider.h"
#include "framework/state/value_notifier.h"

#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace ask {

class ChatRemoteDataSource;

// The assistant's conversation list state. The list stays empty here: only the outcome of
// the last create is kept.
struct ChatListState {
    QList<ChatConversation> conversations;
    std::optional<QString> error;

    // An empty list with `nextError`; none clears the error.
    ChatListState copyWith(std::optional<QString> nextError = std::nullopt) const;
    bool operator==(const ChatListState&) const = default;
};

// Creates the company assistant conversation of one company; the last one created is kept
// here only.
class ChatListNotifier : public Notifier<ChatListState> {
public:
    static constexpr std::int64_t createTimeoutMs = 20000;
    static constexpr char roomName[] = "Personal Chat Room";
    static constexpr char createFailedPrefix[] = "Failed to create personal chat room: ";

    explicit ChatListNotifier(const QString& companyId) : companyId_(companyId) {}

    // The created conversation, or none with the reason in the state's error.
    QCoro::Task<std::optional<ChatConversationModel>> createPersonalChatRoom(QString companyId,
                                                                             QString type);
    const std::optional<ChatConversationModel>& lastCreated() const { return lastCreated_; }

protected:
    ChatListState build(Ref& ref) override;

private:
    QString companyId_;
    std::shared_ptr<ChatRemoteDataSource> remote_;
    TimeSource* time_ = nullptr;
    std::optional<ChatConversationModel> lastCreated_;
};

// Kept for the session, one per company id.
extern const NotifierProviderFamily<ChatListNotifier, QString> askChatListProvider;

// The current company, as the assistant reads it.
extern const Provider<std::optional<Company>> companyProvider;

// The clean-up period in force for the company assistant chat.
enum class CleanupOption { none, week, month, now };
// 7 days: week; 30: month; anything else none.
CleanupOption cleanupOptionForRetention(std::optional<int> retentionDays);

// Kept for the session.
extern const NotifierProvider<ValueNotifier<bool>> personalChatCreatedProvider;
extern const NotifierProvider<ValueNotifier<std::optional<QString>>> personalChatSlugProvider;
extern const NotifierProvider<ValueNotifier<CleanupOption>> cleanupOptionProvider;
// The slug of the assistant conversation shown.
extern const NotifierProvider<ValueNotifier<std::optional<QString>>> selectedChatProvider;

// Starts the company assistant chat and yields its slug (none without a company). Runs anew
// each time it is built and never retries; a failure leaves the slug, the created flag, the
// clean-up option and the selected chat as they were.
class PersonalChatInitNotifier : public AsyncNotifier<std::optional<QString>> {
public:
    static constexpr char failed[] = "Personal chat initialization failed";
    static constexpr char privateType[] = "private";

protected:
    QCoro::Task<std::optional<QString>> build(Ref& ref) override;
};

// Auto-dispose.
extern const AsyncNotifierProvider<PersonalChatInitNotifier> personalChatInitProvider;

} // namespace ask
