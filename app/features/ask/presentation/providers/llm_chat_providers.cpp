/*
 * Builds the per-key state entries of the assistant chat and defines the page's selection
 * providers. Each build makes a fresh notifier from the watched repository, passes its later
 * changes on to setState through a listener and returns its current state. The session list starts
 * loading during the build, while the message list loads nothing by itself.
 */
#include "features/ask/presentation/providers/llm_chat_providers.h"

#include "features/ask/presentation/providers/ask_providers.h"
#include "features/ask/presentation/providers/llm_message_notifier.h"

namespace ask {

LlmMessageListEntry::LlmMessageListEntry(QString configId) : configId_(std::move(configId)) {
}

LlmMessageListEntry::~LlmMessageListEntry() = default;

LlmMessageState LlmMessageListEntry::build(Ref& ref) {
    // Destroys the old notifier first, which disposes it, so its running stream is cancelled
    // before a new one is made.
    notifier_.reset();
    std::shared_ptr<LlmRepository> repository = ref.watch(llmRepositoryProvider);
    // The id is not used; watching it rebuilds the entry when another user signs in.
    ref.watch(signedInUserIdProvider);
    notifier_ =
        std::make_unique<LlmMessageNotifier>(std::move(repository), configId_, ref.timeSource());
    notifier_->setStateListener([this](const LlmMessageState& next) { setState(next); });
    return notifier_->state();
}

const NotifierProviderFamily<LlmMessageListEntry, QString>
    llmMessageListProvider({.name = "llmMessageList"});

LlmChatHistoriesEntry::LlmChatHistoriesEntry(QString providerKey)
    : providerKey_(std::move(providerKey)) {
}

LlmChatHistoriesEntry::~LlmChatHistoriesEntry() = default;

LlmChatHistoriesState LlmChatHistoriesEntry::build(Ref& ref) {
    notifier_.reset();
    std::shared_ptr<LlmRepository> repository = ref.watch(llmRepositoryProvider);
    ref.watch(signedInUserIdProvider);
    notifier_ = std::make_unique<LlmChatHistoriesNotifier>(std::move(repository), providerKey_);
    notifier_->setStateListener([this](const LlmChatHistoriesState& next) {
        if (!building_) {
            setState(next);
        }
    });
    // Changes made before the first suspension are part of the state returned below.
    building_ = true;
    QCoro::Task<void> loading = notifier_->loadSessions();
    // Not awaited: the load runs on after build returns, and its later changes come through the
    // listener.
    Q_UNUSED(loading);
    building_ = false;
    return notifier_->state();
}

const NotifierProviderFamily<LlmChatHistoriesEntry, QString>
    llmChatHistoriesProvider({.name = "llmChatHistories"});

const NotifierProvider<ValueNotifier<std::optional<QString>>>
    selectedAiProviderIdProvider({.name = "selectedAiProviderId"});
const NotifierProvider<ValueNotifier<std::optional<QString>>>
    selectedLlmSessionProvider({.name = "selectedLlmSession"});

} // namespace ask
