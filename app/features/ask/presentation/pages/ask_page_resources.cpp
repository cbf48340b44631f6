/*
 * Keeps the channel of the shown assistant conversation subscribed while the page lives and turns
 * new stream errors into toasts. A change of the selected conversation, the start-up conversation
 * or the selected provider runs followShownConversation, which works out the new slug and gives
 * old and new to switchChannel. Error listeners join the same subscription list when a chat is
 * first shown, so they last until the destructor clears it.
 */
#include "features/ask/presentation/pages/ask_page_resources.h"

#include "core/socket/reverb_providers.h"
#include "features/ask/presentation/providers/ask_providers.h"
#include "features/ask/presentation/providers/llm_chat_providers.h"
#include "features/ask/presentation/providers/message_notifier.h"
#include "features/ask/presentation/providers/personal_chat_providers.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "l10n/app_localizations_ext.h"
#include "shared/toast/app_toast.h"

namespace ask {

AskPageResources::AskPageResources(ProviderContainer& container, QWidget* page)
    : QObject(page), container_(container), page_(page) {
    // Both members are seeded before the listeners exist, so the first change is compared with the
    // real starting state. Passing nullopt as the previous slug makes switchChannel treat a
    // starting slug as new and join its channel.
    selectedSeen_ = shownAssistantSlug();
    providerSelected_ = container_.read(selectedAiProviderIdProvider).state().has_value();
    switchChannel(std::nullopt, selectedSeen_);
    const auto follow = [this] { followShownConversation(); };
    subscriptions_.push_back(container_.listen(selectedChatProvider, follow));
    subscriptions_.push_back(container_.listen(personalChatSlugProvider, follow));
    subscriptions_.push_back(container_.listen(selectedAiProviderIdProvider, follow));
}

std::optional<QString> AskPageResources::shownAssistantSlug() const {
    if (container_.read(selectedAiProviderIdProvider).state()) {
        return std::nullopt;
    }
    // An empty selected slug counts as no selection: with "" selected and "s1" from the start-up,
    // the result is "s1". An empty start-up slug becomes nullopt below, so callers get a non-empty
    // slug or none.
    std::optional<QString> slug = container_.read(selectedChatProvider).state();
    if (!slug || slug->isEmpty()) {
        slug = container_.read(personalChatSlugProvider).state();
    }
    if (slug && slug->isEmpty()) {
        return std::nullopt;
    }
    return slug;
}

void AskPageResources::followShownConversation() {
    // The old values are copied before the members are overwritten, because the channel switch and
    // the check for leaving a provider both compare before with after.
    const std::optional<QString> previous = selectedSeen_;
    const std::optional<QString> next = shownAssistantSlug();
    const bool wasProvider = providerSelected_;
    providerSelected_ = container_.read(selectedAiProviderIdProvider).state().has_value();
    selectedSeen_ = next;
    switchChannel(previous, next);
    // Back from a provider's chat: what the channel missed meanwhile is fetched once.
    if (wasProvider && !providerSelected_ && next) {
        // The task is not awaited. A QCoro coroutine starts at once and runs on after its Task
        // object is destroyed.
        QCoro::Task<void> refreshing =
            container_.read(messageListProvider(*next)).notifier().loadMessages(true, true);
    }
}

AskPageResources::~AskPageResources() {
    // Listeners go first, so nothing set off by leaving the channel can run
    // followShownConversation during destruction.
    subscriptions_.clear();
    if (subscribedNotifier_) {
        subscribedNotifier_->unsubscribeFromChannel();
    }
}

void AskPageResources::switchChannel(const std::optional<QString>& previous,
                                     const std::optional<QString>& next) {
    if (previous == next) {
        return;
    }
    // The old channel is left before the next is joined, so one notifier at most is held. Going
    // from "a" to none leaves "a" and stops at the next check; going from "a" to "b" leaves "a"
    // and then joins "b".
    if (subscribedNotifier_ && subscribedSlug_ != next) {
        subscribedNotifier_->unsubscribeFromChannel();
        subscribedNotifier_ = nullptr;
        subscribedSlug_.reset();
    }
    if (!next || next->isEmpty()) {
        return;
    }
    const std::shared_ptr<ReverbService> reverb = container_.read(reverbServiceProvider);
    MessageNotifier& notifier = container_.read(messageListProvider(*next)).notifier();
    // The notifier's channel slot keeps one subscription however often this runs.
    QCoro::Task<bool> subscribing = notifier.subscribeToChannel(reverb);
    // Slug and pointer are set and reset together. The pointer is not owned; it is kept to
    // unsubscribe later.
    subscribedSlug_ = next;
    subscribedNotifier_ = &notifier;
}

void AskPageResources::showConversation(const QString& slug) {
    if (shownSlugs_.contains(slug)) {
        return;
    }
    shownSlugs_.insert(slug);
    // The last error starts from the current state, so an error already there at the first showing
    // raises no toast. It sits behind a shared pointer so that it survives between calls of the
    // listener.
    auto last = std::make_shared<std::optional<QString>>(
        container_.read(messageListProvider(slug)).state().streamError);
    subscriptions_.push_back(
        container_.listen(messageListProvider(slug), [this, last](const MessageState& state) {
            const std::optional<QString> previous = *last;
            *last = state.streamError;
            toastStreamError(previous, state.streamError);
        }));
}

void AskPageResources::showLlmChat(const QString& configId) {
    if (shownConfigIds_.contains(configId)) {
        return;
    }
    shownConfigIds_.insert(configId);
    auto last = std::make_shared<std::optional<QString>>(
        container_.read(llmMessageListProvider(configId)).state().streamError);
    subscriptions_.push_back(container_.listen(llmMessageListProvider(configId),
                                               [this, last](const LlmMessageState& state) {
                                                   // Copied out before the overwrite; otherwise
                                                   // toastStreamError would compare two equal values
                                                   // and stay silent.
                                                   const std::optional<QString> previous = *last;
                                                   *last = state.streamError;
                                                   toastStreamError(previous, state.streamError);
                                               }));
}

void AskPageResources::toastStreamError(const std::optional<QString>& previous,
                                        const std::optional<QString>& next) const {
    // Going from "x" to "x" is silent, as is clearing the error. Going from "x" to none and back
    // to "x" toasts again, because the cleared value was recorded in between.
    if (!next || next == previous) {
        return;
    }
    AppToast::show(
        AppLocalizationsExt::resolve_api_error(AppLocalizations::orEnglish(page_), *next),
        {.isError = true});
}

} // namespace ask
