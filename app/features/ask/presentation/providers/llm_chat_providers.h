#pragma once

#include "features/ask/presentation/providers/llm_chat_histories_notifier.h"
#include "features/ask/presentation/providers/llm_message_state.h"
#include "framework/state/notifier.h"
#include "framework/state/notifier_provider.h"
#include "framework/state/value_notifier.h"

#include <QString>

#include <memory>
#include <optional>

namespace ask {

class LlmMessageNotifier;

// One entry of llmMessageListProvider: owns the configuration's LlmMessageNotifier and
// publishes its state. A rebuild (another repository or another signed-in user) disposes the
// notifier and makes a new one.
class LlmMessageListEntry : public Notifier<LlmMessageState> {
public:
    explicit LlmMessageListEntry(QString configId);
    ~LlmMessageListEntry() override;

    LlmMessageNotifier& notifier() const { return *notifier_; }

protected:
    LlmMessageState build(Ref& ref) override;

private:
    QString configId_;
    std::unique_ptr<LlmMessageNotifier> notifier_;
};

// Kept for the session, one per provider configuration id.
extern const NotifierProviderFamily<LlmMessageListEntry, QString> llmMessageListProvider;

// One entry of llmChatHistoriesProvider: owns the provider key's session list, which starts
// loading when the entry is built.
class LlmChatHistoriesEntry : public Notifier<LlmChatHistoriesState> {
public:
    explicit LlmChatHistoriesEntry(QString providerKey);
    ~LlmChatHistoriesEntry() override;

    LlmChatHistoriesNotifier& notifier() const { return *notifier_; }

protected:
    LlmChatHistoriesState build(Ref& ref) override;

private:
    QString providerKey_;
    std::unique_ptr<LlmChatHistoriesNotifier> notifier_;
    bool building_ = false;
};

// Kept for the session, one per provider key.
extern const NotifierProviderFamily<LlmChatHistoriesEntry, QString> llmChatHistoriesProvider;

// The assistant page's choices, kept for the session: the provider key whose personal chat
// is shown (none: the company assistant) and the open session (none: a new chat).
extern const NotifierProvider<ValueNotifier<std::optional<QString>>> selectedAiProviderIdProvider;
extern const NotifierProvider<ValueNotifier<std::optional<QString>>> selectedLlmSessionProvider;

} // namespace ask
