/*
 * Shows one provider's personal chat as a column: an error banner when there is one, a body
 * (loader, greeting or message list), a thinking row and the composer. The constructor subscribes
 * to the chat's message state; select cuts a state down to a Shown, and apply brings the widgets
 * into line when it differs from the last. What the user does goes the other way, through the
 * notifier, and returns as a new state. Emptying shown_ and setting body_ to emptyChat before
 * apply forces the body to be built again, which the provider listener and resizeEvent use.
 */
#include "features/ask/presentation/widgets/llm_chat_view.h"

#include "common_widget/app_loading_indicator.h"
#include "common_widget/common_svg.h"
#include "core/logging/dev_log.h"
#include "features/ai_api/presentation/ai_api_providers.h"
#include "features/ask/presentation/pages/ask_page_resources.h"
#include "features/ask/presentation/pages/llm_session_actions.h"
#include "features/ask/presentation/providers/ask_page_providers.h"
#include "features/ask/presentation/providers/llm_chat_providers.h"
#include "features/ask/presentation/providers/llm_message_notifier.h"
#include "features/ask/presentation/widgets/ask_chat_parts.h"
#include "features/ask/presentation/widgets/llm_model_picker.h"
#include "features/attachment/domain/entities/uploaded_file.h"
#include "features/conversation/presentation/offered/chat_message_actions.h"
#include "features/conversation/presentation/offered/input_attachment_policy.h"
#include "features/conversation/presentation/offered/message_input_widget.h"
#include "features/conversation/presentation/offered/message_input_widget_mobile.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "l10n/app_localizations_ext.h"
#include "l10n/texts/ask_texts.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/text_look.h"
#include "shared/theme/theme_controller.h"
#include "utils/layout/screen_size_util.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace ask {

namespace {

// The button has no parent here; the banner's layout takes it over. It is also the context of its
// own connection, so the callback goes when the button does.
QPushButton* llmBannerButton(const QString& text, const QColor& color,
                             std::function<void()> onPressed) {
    auto* button = new QPushButton(text);
    button->setProperty("variant", QStringLiteral("text"));
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral("color: %1;").arg(color.name()));
    QObject::connect(button, &QPushButton::clicked, button,
                     [onPressed = std::move(onPressed)] { onPressed(); });
    return button;
}

} // namespace

// The constructor's listener and apply both get their policy here, so the two compare like with
// like. A missing provider entry is passed on as it is.
InputAttachmentPolicy llmAttachmentPolicyFor(bool hasSession,
                                             const std::optional<AiProvider>& provider) {
    return InputAttachmentPolicy::personalAiChat(hasSession, provider);
}

// Text, icon and button colours are fixed at construction. A different error gets a new banner
// from apply, not an update of this one. The label has the stretch and wraps, which keeps the
// buttons at the right edge.
LlmErrorBanner::LlmErrorBanner(const QString& error, std::function<void()> onRetry,
                               std::function<void()> onDismiss, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("llmErrorBanner"));
    const AppThemeData& theme = ThemeController::themeOf(this);
    const AppLocalizations& l = AppLocalizations::orEnglish(this);
    const QColor errorColor = theme.colorScheme.error;
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 8, 8, 8);
    row->setSpacing(10);
    row->addWidget(
        new CommonSvg(QStringLiteral("assets/svgs/warning_icon.svg"), 18, 18, errorColor));
    text_ = new QLabel(AppLocalizationsExt::resolve_api_error(l, error));
    text_->setWordWrap(true);
    text_->setFont(AppTheme::font(theme, AppTextStyle{13, 500, 1.3}));
    applyTextColor(text_, AppTextColorRole::error);
    row->addWidget(text_, 1);
    retry_ = llmBannerButton(l.retry(), errorColor, std::move(onRetry));
    row->addWidget(retry_);
    dismiss_ = llmBannerButton(l.chat_error_dismiss(), errorColor, std::move(onDismiss));
    row->addWidget(dismiss_);
}

QString LlmErrorBanner::text() const {
    return text_->text();
}

void LlmErrorBanner::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QColor tint = ThemeController::themeOf(this).colorScheme.error;
    // At 8% opacity the view's own background shows through the tint.
    tint.setAlphaF(0.08);
    painter.fillRect(rect(), tint);
}

// Without a config id the constructor ends early: no listener, no shown_, no composer. Methods
// that can still run then have to test configId_ or shown_ before using them.
LlmChatView::LlmChatView(ProviderContainer& container, AskPageResources& resources,
                         QString providerKey, RichTextController* richText, QWidget* parent)
    : QWidget(parent), container_(container), resources_(resources),
      providerKey_(std::move(providerKey)), richText_(richText),
      policy_(std::make_unique<InputAttachmentPolicy>(InputAttachmentPolicy::nothingAllowed())) {
    setObjectName(QStringLiteral("llmChatView"));
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);
    mobile_ = ScreenSizeUtil::isMobile(this);
    configId_ = LlmSessionActions::resolveLlmConfigId(container_, providerKey_);
    if (!configId_ || configId_->isEmpty()) {
        body_ = Body::emptyChat;
        auto* greeting = new AskGreeting(container_, nullptr, this);
        column_->addWidget(greeting, 1);
        bodyWidget_ = greeting;
        return;
    }
    resources_.showLlmChat(*configId_);
    container_.listen(
        llmMessageListProvider(*configId_), this,
        [this](const LlmMessageState& state) {
            const Shown next = select(state);
            // States arrive often while an answer streams. A change to something select leaves
            // out, such as the session title, stops here and touches no widget.
            if (!shown_ || !(*shown_ == next)) {
                apply(next);
            }
        },
        true);
    // The composer follows its provider entry (vision, limits, extensions).
    container_.listen(aiProvidersProvider, this, [this](const QList<AiProvider>&) {
        // Provider edits that leave the attachment policy as it was rebuild nothing.
        if (shown_ && llmAttachmentPolicyFor(shown_->hasSession, providerEntry()) != *policy_) {
            // This must be a copy: shown_ is emptied next, and apply takes a reference. With no
            // previous Shown, apply rebuilds the body; a desktop composer at the foot gets the new
            // policy and keeps its draft, while a mobile one is built anew.
            const Shown again = *shown_;
            shown_.reset();
            body_ = Body::emptyChat;
            apply(again);
        }
    });
}

LlmChatView::~LlmChatView() = default;

AskMessageList* LlmChatView::messageList() const {
    return list_;
}

AskThinkingRow* LlmChatView::thinkingRow() const {
    return thinking_;
}

LlmChatView::Shown LlmChatView::select(const LlmMessageState& state) {
    Shown shown;
    shown.error = state.error;
    shown.hasLoadedOnce = state.hasLoadedOnce;
    shown.isLoading = state.isLoading;
    shown.messages = state.messages;
    shown.typingIndicators = state.typingIndicators;
    shown.isSending = state.isSending;
    // A missing id and an empty one both mean that the chat has no session yet. As this is a flag,
    // going from one session to another does not change it.
    shown.hasSession = state.sessionId && !state.sessionId->isEmpty();
    shown.streamingMessageId = state.streamingMessageId;
    return shown;
}

// The load test comes first, since an empty message list before the first load says nothing about
// the session. With 0 messages, hasLoadedOnce false gives the loader and true gives a greeting:
// with the composer inside it on desktop, with the composer at the foot on mobile. It never
// returns emptyChat, so a body_ set to that differs from every result.
LlmChatView::Body LlmChatView::bodyFor(const Shown& shown) const {
    if (!shown.hasLoadedOnce) {
        return Body::loading;
    }
    if (shown.messages.isEmpty()) {
        return mobile_ ? Body::greeting : Body::greetingWithComposer;
    }
    return Body::messages;
}

// Searches the current list on each call, so an edited entry is seen at once. Gives nullopt when
// no entry has the configured id.
std::optional<AiProvider> LlmChatView::providerEntry() const {
    for (const AiProvider& provider : container_.read(aiProvidersProvider).state()) {
        if (configId_ && provider.id == configId_) {
            return provider;
        }
    }
    return std::nullopt;
}

void LlmChatView::apply(const Shown& shown) {
    const std::optional<Shown> previous = shown_;
    // Stored before anything is built, because buildComposer and updateComposerBusy read shown_.
    // The old value is kept in previous for the comparisons.
    shown_ = shown;

    // An unchanged error keeps its banner, so streaming updates do not recreate it.
    if (!previous || previous->error != shown.error) {
        delete banner_;
        if (shown.error) {
            const QPointer<LlmChatView> self(this);
            banner_ = new LlmErrorBanner(
                *shown.error,
                [self] {
                    if (self)
                        self->retryLoad();
                },
                [self] {
                    if (self) {
                        self->container_.read(llmMessageListProvider(*self->configId_))
                            .notifier()
                            .clearError();
                    }
                });
            column_->insertWidget(0, banner_);
        }
    }

    const InputAttachmentPolicy policy = llmAttachmentPolicyFor(shown.hasSession, providerEntry());
    const Body body = bodyFor(shown);
    bool rebuild = body != body_ || !previous;
    if (!rebuild && policy != *policy_) {
        // A new chat's first answer named its session: the composer takes attachments from
        // now on and keeps what is being written.
        *policy_ = policy;
        if (auto* desktop = qobject_cast<MessageInputWidget*>(composer_.data())) {
            MessageInputParams params = desktop->params();
            params.attachmentPolicy = policy;
            desktop->setParams(std::move(params));
        } else {
            rebuild = true;
        }
    }
    if (rebuild) {
        // The composer under the body stays across body changes (a session opening from the
        // greeting or from another session, through the loading body): building one is a good
        // part of the first frame, and it keeps the draft. It waits hidden while loading.
        if (body == Body::loading && body_ == Body::greetingWithComposer && !footComposer_ &&
            composer_) {
            footComposer_ = composer_;
            footComposer_->hide();
            // Takes the composer out of the greeting. Left there, it would be destroyed with the
            // greeting when bodyWidget_ is deleted below.
            footComposer_->setParent(this);
            column_->addWidget(footComposer_);
        }
        auto* footDesktop = qobject_cast<MessageInputWidget*>(footComposer_.data());
        // The composer at the foot stays unless the new body carries its own, or the policy
        // differs and the composer is not the desktop one, which can take new parameters in place.
        const bool keepFoot = footComposer_ && body != Body::greetingWithComposer &&
                              (policy == *policy_ || footDesktop);
        if (keepFoot && policy != *policy_) {
            MessageInputParams params = footDesktop->params();
            params.attachmentPolicy = policy;
            footDesktop->setParams(std::move(params));
        }
        *policy_ = policy;
        body_ = body;
        delete bodyWidget_;
        if (!keepFoot) {
            // Deleting leaves the guarded pointer null, and the tests of footComposer_ further
            // down rely on that.
            delete footComposer_;
        }
        composer_ = footComposer_;
        // The old list went with the deleted body. Null tells sendLlmMessage and jumpToNewest that
        // there is nothing to scroll.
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
            // Built first and handed to the greeting, which shows it. footComposer_ stays null for
            // this body.
            composer_ = buildComposer();
            made = new AskGreeting(container_, composer_);
            break;
        case Body::greeting:
            made = new AskGreeting(container_);
            break;
        case Body::messages: {
            auto* list = new AskMessageList(container_);
            const QPointer<LlmChatView> self(this);
            list->setRetryAction([self](const ChatMessage& message) -> QCoro::Task<void> {
                if (self) {
                    self->container_.read(llmMessageListProvider(*self->configId_))
                        .notifier()
                        .retryMessage(message);
                }
                co_return;
            });
            list_ = list;
            made = list;
            break;
        }
        case Body::emptyChat:
            break;
        }
        bodyWidget_ = made;
        if (made) {
            // The body goes below the banner if there is one, and its stretch of 1 gives it the
            // spare height.
            column_->insertWidget(banner_ ? 1 : 0, made, 1);
        }
        // Reached for the message list and the mobile greeting. On mobile a first load shows the
        // loader with no composer; once it ends with 0 messages, the greeting appears and the
        // composer is made here.
        if (shown.hasLoadedOnce && body != Body::greetingWithComposer && !footComposer_) {
            footComposer_ = buildComposer();
            composer_ = footComposer_;
            column_->addWidget(footComposer_);
        }
        if (footComposer_ && !shown.hasLoadedOnce) {
            footComposer_->hide();
            // With composer_ null, updateComposerBusy leaves the waiting composer alone.
            composer_ = nullptr;
        } else if (footComposer_ && footComposer_->isHidden()) {
            footComposer_->show();
        }
    }
    // Runs on every apply, rebuilt or not: this is how streamed text reaches a list that stays in
    // place.
    if (list_) {
        list_->setMessages(shown.messages, shown.isLoading, shown.streamingMessageId);
    }

    std::optional<QString> thinking;
    // An indicator without messages is ignored, as a greeting has no place for the row. Of several
    // indicators the first one counts.
    if (!shown.messages.isEmpty() && !shown.typingIndicators.isEmpty()) {
        thinking = shown.typingIndicators.first().message;
    }
    // The row is replaced when its text changes or it is missing, and otherwise stays as it is.
    if (thinking != thinkingMessage_ || (thinking && !thinking_)) {
        thinkingMessage_ = thinking;
        delete thinking_;
        if (thinking) {
            const AsyncValue<std::optional<BotBehavior>>& behavior =
                container_.read(botBehaviorProvider);
            std::optional<QString> avatar;
            if (behavior.hasValue() && behavior.value() && behavior.value()->profile) {
                avatar = behavior.value()->profile->url;
            }
            thinking_ = new AskThinkingRow(container_, *thinking, avatar, this);
            // The row sits just above the composer. With banner 0, body 1 and composer 2 it is
            // inserted at 2 and the composer moves to 3. Without a composer in the column indexOf
            // gives -1 and the row goes last.
            const int at = column_->indexOf(footComposer_);
            column_->insertWidget(at < 0 ? column_->count() : at, thinking_, 0, Qt::AlignLeft);
        }
    }
    // Comes last so that a composer just built, kept or shown again gets the current sending
    // state.
    updateComposerBusy();
}

// Needs shown_ and policy_ to be up to date, which apply sees to. The result has no parent; the
// caller puts it into the greeting or the column. The callbacks hold a QPointer, so one that
// outlives the view does nothing.
QWidget* LlmChatView::buildComposer() {
    const bool sending = shown_ && shown_->isSending;
    const QPointer<LlmChatView> self(this);
    auto stop = [self] {
        if (self) {
            self->container_.read(llmMessageListProvider(*self->configId_))
                .notifier()
                .stopStreaming();
        }
    };
    // The company's configuration chooses the model unless members bring their own keys.
    QWidget* picker = nullptr;
    if (providerEntry() && container_.read(aiKeyModeProvider) == QLatin1String("individual")) {
        picker = new LlmModelPicker(container_, providerKey_);
    }
    if (!mobile_) {
        MessageInputParams params = personalAiComposerParams(
            richText_, *policy_, sending, stop, picker, [self](MessageInputSend send) {
                if (self) {
                    self->sendLlmMessage(send.text, send.attachmentPreviews, send.uploadIds);
                }
            });
        auto* input = new MessageInputWidget(container_, std::move(params));
        input->setObjectName(QStringLiteral("llmComposer"));
        return input;
    }
    MessageInputMobileParams params;
    params.hintText = AppLocalizations::orEnglish(this).askTexts().ask_me_anything();
    params.trailing = picker;
    params.attachmentPolicy = *policy_;
    params.uploadType = FileUploadType::llmAsk;
    params.isBusy = sending;
    params.onStop = stop;
    params.enableMentions = false;
    // This callback gets the ids before the files, while sendLlmMessage takes the files first.
    params.onSend = [self](QString text, QStringList uploadIds, QList<UploadedFile> files) {
        if (self) {
            self->sendLlmMessage(text, files, uploadIds);
        }
    };
    auto* input = new MessageInputWidgetMobile(container_, std::move(params));
    input->setObjectName(QStringLiteral("llmComposer"));
    return input;
}

void LlmChatView::updateComposerBusy() {
    // Does nothing while a session loads, since composer_ is null then.
    if (!composer_ || !shown_) {
        return;
    }
    const QPointer<LlmChatView> self(this);
    auto stop = [self] {
        if (self) {
            self->container_.read(llmMessageListProvider(*self->configId_))
                .notifier()
                .stopStreaming();
        }
    };
    if (auto* desktop = qobject_cast<MessageInputWidget*>(composer_.data())) {
        desktop->setBusy(shown_->isSending, stop);
    } else if (auto* mobile = qobject_cast<MessageInputWidgetMobile*>(composer_.data())) {
        mobile->setBusy(shown_->isSending, stop);
    }
}

void LlmChatView::sendLlmMessage(const QString& text, const QList<UploadedFile>& previews,
                                 const QStringList& uploadIds) {
    // Blank text is dropped unless an upload goes with it: "  " with one upload id is sent, "  "
    // alone is not. The text itself is passed on untrimmed.
    if (!configId_ || (text.trimmed().isEmpty() && uploadIds.isEmpty())) {
        return;
    }
    // Stays empty unless members use their own keys, matching the composer, which offers the model
    // picker in that mode only.
    std::optional<QString> model;
    if (container_.read(aiKeyModeProvider) == QLatin1String("individual")) {
        model = container_.read(effectiveLlmModelProvider(providerKey_));
    }
    container_.read(llmMessageListProvider(*configId_))
        .notifier()
        .sendMessage(text, model, uploadIds.isEmpty() ? std::nullopt : std::optional(uploadIds),
                     previews.isEmpty() ? std::nullopt : std::optional(previews));
    // There is no list while a greeting is shown, so a chat's first message may find nothing to
    // scroll.
    if (list_) {
        list_->scrollToNewestSoon();
    }
}

void LlmChatView::retryLoad() {
    if (!configId_) {
        return;
    }
    // The banner only ever shows a failed load: resending the last question (possibly of
    // another session) into it would ask something the user did not ask here.
    LlmMessageNotifier& chat = container_.read(llmMessageListProvider(*configId_)).notifier();
    const std::optional<QString> session = chat.state().sessionId;
    // With no session there is nothing to load again, so retrying just clears the error, and the
    // banner goes with it.
    if (!session || session->isEmpty()) {
        chat.clearError();
        return;
    }
    // Not awaited: a QCoro coroutine runs on after its Task object is gone. What it changes in the
    // state comes back through the listener.
    QCoro::Task<void> loading = chat.loadSession(*session, chat.state().sessionTitle);
}

void LlmChatView::jumpToNewest() {
    if (list_) {
        list_->scrollToNewestSoon();
    }
}

void LlmChatView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The form follows the window: a view made before it was placed in its window guessed
    // from its own size.
    const bool mobile = ScreenSizeUtil::isMobile(this);
    if (mobile == mobile_) {
        return;
    }
    mobile_ = mobile;
    // Either there is no config id or no state has been applied yet. mobile_ is already updated,
    // so a later first apply builds the right form.
    if (!shown_) {
        return;
    }
    // Everything is built again in the other form, the composer too.
    const Shown again = *shown_;
    shown_.reset();
    body_ = Body::emptyChat;
    // apply would keep a foot composer whose policy has not changed, and that one has the form of
    // the other size. Its draft goes with it.
    delete footComposer_;
    apply(again);
}

void LlmChatView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Fills the whole view behind its children; the banner's tint blends with this colour.
    painter.fillRect(rect(), ThemeController::themeOf(this).colorScheme.surfaceContainerLow());
}

} // namespace ask
