/*
 * Lays one assistant conversation out as a column and rebuilds parts of it as the conversation's
 * state changes. The constructor listens to the message list of its slug; select() narrows each
 * state to what is shown, and apply() compares that with the last one to decide which of the
 * banner, body, composer and thinking row to replace. Sending, stopping, retrying, dismissing an
 * error and paging go the other way, through a message list notifier, and come back as a new
 * state. The child pointers are QPointers, so a deleted child reads as null, and the steps of
 * apply() build on that.
 */
#include "features/ask/presentation/widgets/ask_chat_view.h"

#include "common_widget/app_loading_indicator.h"
#include "core/logging/dev_log.h"
#include "core/socket/reverb_providers.h"
#include "features/ai_api/presentation/ai_api_providers.h"
#include "features/ask/presentation/pages/ask_page_resources.h"
#include "features/ask/presentation/providers/ask_page_providers.h"
#include "features/ask/presentation/providers/ask_providers.h"
#include "features/ask/presentation/providers/message_notifier.h"
#include "features/ask/presentation/providers/personal_chat_providers.h"
#include "features/ask/presentation/widgets/ask_chat_parts.h"
#include "features/ask/presentation/widgets/ask_scan_type_picker.h"
#include "features/attachment/domain/entities/uploaded_file.h"
#include "features/conversation/presentation/offered/chat_message_actions.h"
#include "features/conversation/presentation/offered/message_input_widget.h"
#include "features/conversation/presentation/offered/message_input_widget_mobile.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/ask_texts.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"
#include "shared/toast/app_toast.h"
#include "utils/layout/screen_size_util.h"

#include <QPainter>
#include <QVBoxLayout>

namespace ask {

namespace {

const QString kLogName = QStringLiteral("AskPage");

} // namespace

// A slug found in neither place gives false, not nullopt. The difference matters to
// buildComposer(), which hands "unknown" and "no pictures" to the attachment policy as different
// flags.
std::optional<bool> askConversationSupportsVision(ProviderContainer& container,
                                                  const QString& slug) {
    const std::optional<Company>& company = container.read(companyProvider);
    if (!company || !company->id || company->id->isEmpty()) {
        return std::nullopt;
    }
    ChatListNotifier& list = container.read(askChatListProvider(*company->id));
    bool supports = false;
    bool found = false;
    for (const ChatConversation& conversation : list.state().conversations) {
        if (conversation.slug == slug) {
            supports = conversation.supportsVision;
            found = true;
            break;
        }
    }
    // Asked after a miss in the list, so an entry in the list wins even if the two disagree.
    if (!found && list.lastCreated() && list.lastCreated()->slug == slug) {
        supports = list.lastCreated()->supportsVision;
    }
    devLog(QStringLiteral("Resolved supportsVision=%1 for slug=%2")
               .arg(supports ? QStringLiteral("true") : QStringLiteral("false"), slug),
           kLogName);
    return supports;
}

// With an empty slug or no company id the view stays a plain greeting: nothing is listened to and
// shown_ stays empty, so no composer is built and resizeEvent() has nothing to rebuild.
AskChatView::AskChatView(ProviderContainer& container, AskPageResources& resources, QString slug,
                         RichTextController* richText, QWidget* parent)
    : QWidget(parent), container_(container), resources_(resources), slug_(std::move(slug)),
      richText_(richText) {
    setObjectName(QStringLiteral("askChatView"));
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);
    // Set before listening starts, because bodyFor() and buildComposer() choose by it as soon as a
    // state arrives.
    mobile_ = ScreenSizeUtil::isMobile(this);

    const std::optional<Company>& company = container_.read(companyProvider);
    if (slug_.isEmpty() || !company || !company->id || company->id->isEmpty()) {
        if (slug_.isEmpty()) {
            devLog(QStringLiteral("Error: conversationSlug is empty in _buildChatDetail"),
                   kLogName);
        }
        body_ = Body::emptyChat;
        auto* greeting = new AskGreeting(container_, nullptr, this);
        column_->addWidget(greeting, 1);
        bodyWidget_ = greeting;
        return;
    }
    resources_.showConversation(slug_);
    container_.listen(
        messageListProvider(slug_), this,
        [this](const MessageState& state) {
            // A state that differs only in fields Shown leaves out ends here. hasMore is one of
            // those; loadOlderIfDue() reads it from the provider instead.
            const Shown next = select(state);
            if (!shown_ || !(*shown_ == next)) {
                apply(next);
            }
        },
        true);
}

AskChatView::~AskChatView() = default;

AskMessageList* AskChatView::messageList() const {
    return list_;
}

AskErrorBanner* AskChatView::errorBanner() const {
    return banner_;
}

AskThinkingRow* AskChatView::thinkingRow() const {
    return thinking_;
}

// A field the view is to react to must be declared in Shown and copied here, since the defaulted
// comparison of Shown decides whether a state reaches apply().
AskChatView::Shown AskChatView::select(const MessageState& state) {
    Shown shown;
    shown.error = state.error;
    shown.hasLoadedOnce = state.hasLoadedOnce;
    shown.isLoading = state.isLoading;
    shown.messages = state.messages;
    shown.typingIndicators = state.typingIndicators;
    shown.isSending = state.isSending;
    return shown;
}

// hasLoadedOnce is tested first because an empty list means nothing before the first load. Loaded
// and empty, the desktop greeting carries the composer inside it, while on mobile the composer
// sits at the foot.
AskChatView::Body AskChatView::bodyFor(const Shown& shown) const {
    if (!shown.hasLoadedOnce) {
        return Body::loading;
    }
    if (shown.messages.isEmpty()) {
        return mobile_ ? Body::greeting : Body::greetingWithComposer;
    }
    return Body::messages;
}

// Moves the column from the last shown state to `shown`. shown_ is stored before anything is
// built, as buildComposer() and updateComposerBusy() read isSending from it. `force` replaces the
// parts even for an equal state, which a switch between mobile and desktop needs.
void AskChatView::apply(const Shown& shown, bool force) {
    // Copied out before the assignment; resizeEvent() passes *shown_ itself, so `shown` may be the
    // very object stored there.
    const std::optional<Shown> previous = shown_;
    shown_ = shown;

    // The banner, first in the column.
    if (!previous || previous->error != shown.error || force) {
        // Deleting the widget makes banner_ null, so without a new error the body further down
        // goes in at index 0 instead of 1.
        delete banner_;
        if (shown.error) {
            banner_ = new AskErrorBanner(*shown.error, [this] {
                container_.read(messageListProvider(slug_)).notifier().clearError();
            });
            column_->insertWidget(0, banner_);
        }
    }

    // The body.
    const Body body = bodyFor(shown);
    // While the kind of body stays the same its widget is kept, and a message list takes new
    // messages through setMessages() below.
    if (body != body_ || force) {
        body_ = body;
        // A composer inside the greeting belongs to it and goes with it; the one at the foot is a
        // child of this view and needs its own delete.
        delete bodyWidget_;
        delete footComposer_;
        composer_ = nullptr;
        list_ = nullptr;
        QWidget* made = nullptr;
        switch (body) {
        case Body::loading: {
            auto* holder = new QWidget;
            auto* centre = new QVBoxLayout(holder);
            centre->addStretch(1);
            centre->addWidget(new AppLoadingIndicator(32, 3, QColor(), holder), 0, Qt::AlignCenter);
            centre->addStretch(1);
            made = holder;
            break;
        }
        case Body::greetingWithComposer:
            composer_ = buildComposer();
            made = new AskGreeting(container_, composer_);
            break;
        case Body::greeting:
            made = new AskGreeting(container_);
            break;
        case Body::messages: {
            auto* list = new AskMessageList(container_);
            list->setRetryAction([this](const ChatMessage& message) { return retry(message); });
            list->setOnNearOldestEnd([this] { loadOlderIfDue(); });
            list_ = list;
            made = list;
            break;
        }
        case Body::none:
        case Body::emptyChat:
            break;
        }
        bodyWidget_ = made;
        // The body goes in directly after the banner, so a thinking row left from the last state
        // stays below it. Stretch 1 gives the body the height the other parts leave over.
        if (made) {
            column_->insertWidget(banner_ ? 1 : 0, made, 1);
        }
        // There is no composer during the first load, and the desktop greeting already holds one.
        // The mobile greeting and the message list get theirs here.
        if (shown.hasLoadedOnce && body != Body::greetingWithComposer) {
            footComposer_ = buildComposer();
            composer_ = footComposer_;
            column_->addWidget(footComposer_);
        }
    }
    // Also needed right after the list was made above, as a new list starts without messages.
    if (list_) {
        list_->setMessages(shown.messages, shown.isLoading);
    }

    // The thinking row, between the body and the composer.
    std::optional<QString> thinking;
    // Indicators are ignored while there are no messages; of several, the first one's message is
    // shown.
    if (!shown.messages.isEmpty() && !shown.typingIndicators.isEmpty()) {
        thinking = shown.typingIndicators.first().message;
    }
    // An unchanged message leaves the row alone, so its animation runs on. The last test makes the
    // row again if its widget has gone while the message stayed.
    if (thinking != thinkingMessage_ || force || (thinking && !thinking_)) {
        thinkingMessage_ = thinking;
        delete thinking_;
        if (thinking) {
            const AsyncValue<std::optional<BotBehavior>>& behavior =
                container_.read(botBehaviorProvider);
            std::optional<QString> avatar;
            // Read once, when the row is made: a profile that loads later appears with the next
            // row.
            if (behavior.hasValue() && behavior.value() && behavior.value()->profile) {
                avatar = behavior.value()->profile->url;
            }
            thinking_ = new AskThinkingRow(container_, *thinking, avatar, this);
            // With banner, body and foot composer in the column this is 2, and the row lands
            // between body and composer. Without a foot composer it is -1 and the row goes to the
            // end.
            const int at = column_->indexOf(footComposer_);
            column_->insertWidget(at < 0 ? column_->count() : at, thinking_, 0, Qt::AlignLeft);
        }
    }
    updateComposerBusy();
}

// Builds the composer with the picture support and busy state of this moment. Later changes of
// isSending reach it through updateComposerBusy(); picture support is looked up again when the
// next composer is built.
QWidget* AskChatView::buildComposer() {
    const std::optional<bool> vision = askConversationSupportsVision(container_, slug_);
    const bool sending = shown_ && shown_->isSending;
    // The composer keeps these callbacks, so they hold a guarded pointer and do nothing once the
    // view is gone.
    const QPointer<AskChatView> self(this);
    auto stop = [self] {
        if (self) {
            self->container_.read(messageListProvider(self->slug_)).notifier().stopAsking();
        }
    };
    auto* picker = new AskScanTypePicker(container_, slug_);
    if (!mobile_) {
        MessageInputParams params = companyAssistantComposerParams(
            slug_, richText_, vision.value_or(false), sending, stop, picker,
            [self](MessageInputSend send) {
                if (self) {
                    self->sendMessageWithMedia(send.text, send.attachmentPreviews, send.uploadIds);
                }
            });
        if (!vision) {
            params.attachmentPolicy = InputAttachmentPolicy::companyAssistant(false, false);
        }
        auto* input = new MessageInputWidget(container_, std::move(params));
        input->setObjectName(QStringLiteral("askComposer"));
        return input;
    }
    MessageInputMobileParams params;
    params.slug = slug_;
    params.hintText = QStringLiteral("Ask me anything...");
    params.trailing = picker;
    // Unknown support gives the flags (false, false), a known "no" gives (true, false) and a known
    // "yes" gives (true, true).
    params.attachmentPolicy =
        InputAttachmentPolicy::companyAssistant(vision.has_value(), vision.value_or(false));
    params.uploadType = FileUploadType::llmAskImage;
    params.isBusy = sending;
    params.onStop = stop;
    params.enableMentions = true;
    params.onSend = [self](QString text, QStringList uploadIds, QList<UploadedFile> files) {
        if (self) {
            self->sendMessageWithMedia(text, files, uploadIds);
        }
    };
    auto* input = new MessageInputWidgetMobile(container_, std::move(params));
    input->setObjectName(QStringLiteral("askComposer"));
    return input;
}

// Brings a composer that apply() kept up to date with isSending, without rebuilding it. composer_
// is a plain QWidget pointer to either kind, hence the casts.
void AskChatView::updateComposerBusy() {
    if (!composer_ || !shown_) {
        return;
    }
    const QPointer<AskChatView> self(this);
    auto stop = [self] {
        if (self) {
            self->container_.read(messageListProvider(self->slug_)).notifier().stopAsking();
        }
    };
    if (auto* desktop = qobject_cast<MessageInputWidget*>(composer_.data())) {
        desktop->setBusy(shown_->isSending, stop);
    } else if (auto* mobile = qobject_cast<MessageInputWidgetMobile*>(composer_.data())) {
        mobile->setBusy(shown_->isSending, stop);
    }
}

void AskChatView::sendMessageWithMedia(const QString& text, const QList<UploadedFile>& previews,
                                       const QStringList& uploadIds) {
    if (slug_.isEmpty()) {
        devLog(QStringLiteral("Error: Cannot send message - conversationId is empty"), kLogName);
        AppToast::show(AppLocalizations::orEnglish(this).askTexts().ask_chat_not_initialized());
        return;
    }
    // Read at the moment of sending, so the message goes out with the types in force now, not
    // those from when the composer was built.
    const std::optional<QStringList> askTypes = container_.read(effectiveAskTypesProvider(slug_));
    container_.read(messageListProvider(slug_))
        .notifier()
        .sendMessage(askTypes, text, MessageType::text,
                     previews.isEmpty() ? std::nullopt : std::optional(previews),
                     uploadIds.isEmpty() ? std::nullopt : std::optional(uploadIds));
    // Checked after sending, as the new state may already have replaced the greeting by a list.
    // Without a list there is nothing to scroll.
    if (list_) {
        list_->scrollToNewestSoon();
    }
}

// `message` is used before the coroutine could suspend, so the reference has to last no longer
// than the call.
QCoro::Task<void> AskChatView::retry(const ChatMessage& message) {
    const std::optional<QStringList> askTypes = container_.read(effectiveAskTypesProvider(slug_));
    container_.read(messageListProvider(slug_)).notifier().retryMessage(askTypes, message);
    co_return;
}

void AskChatView::loadOlderIfDue() {
    // After a provider and back no conversation is selected, yet the one shown still pages.
    std::optional<QString> selected = container_.read(selectedChatProvider).state();
    if (!selected || selected->isEmpty()) {
        selected = slug_;
    }
    MessageListEntry& entry = container_.read(messageListProvider(*selected));
    // Scrolling near the oldest end can report again and again; a running load or an exhausted
    // history makes the report a no-op.
    if (!entry.state().hasMore || entry.state().isLoading) {
        return;
    }
    QCoro::Task<void> loading = entry.notifier().loadMoreMessages();
}

// Crossing the mobile limit leaves the state equal but changes which body and composer fit it,
// hence the forced apply(). Before the first state there is nothing to rebuild.
void AskChatView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const bool mobile = ScreenSizeUtil::isMobile(this);
    if (mobile != mobile_) {
        mobile_ = mobile;
        if (shown_) {
            apply(*shown_, true);
        }
    }
}

void AskChatView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), ThemeController::themeOf(this).colorScheme.surfaceContainerLow());
}

} // namespace ask
