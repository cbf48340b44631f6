/*
 * Turns gestures on messages, the composer and the chat header into calls on notifiers, sheets and
 * dialogs. ChatMessageActions is a thin front over Impl, which holds the container, the host page
 * and the lifetime guard. bubbleParamsFor() and openActionSheet() decide what a message offers and
 * wrap the handlers with a lifetime token. Longer operations are coroutines left to run; those
 * that use the page after a wait first test the token and a page pointer. The reply and the edit
 * live in providers, which onComposerSend() reads and clears.
 */
#include "features/conversation/presentation/offered/chat_message_actions.h"
#include "features/conversation/presentation/utils/message_merge.h"

#include "common_widget/buttons/ink_icon_button.h"
#include "common_widget/dialogs/common_confirm_dialog.h"
#include "common_widget/emoji/common_emoji_picker.h"
#include "common_widget/permission/permission_gate.h"
#include "features/auth/presentation/session_providers.h"
#include "features/call/presentation/direct_chat_peer_providers.h"
#include "features/call/presentation/offered/call_button.h"
#include "features/chat/presentation/chat_shell_providers.h"
#include "features/conversation/presentation/chat/pages/chat_page_host.h"
#include "features/conversation/presentation/chat/providers/chat_page_providers.h"
#include "features/conversation/presentation/chat/providers/message_selection_notifier.h"
#include "features/conversation/presentation/chat/sheets/confirm_unpin_message.h"
#include "features/conversation/presentation/chat/sheets/group_info_side_sheet.h"
#include "features/conversation/presentation/chat/sheets/message_search_side_sheet.h"
#include "features/conversation/presentation/chat/sheets/pinned_messages_side_sheet.h"
#include "features/conversation/presentation/chat/widgets/buzz_recipient_picker.h"
#include "features/conversation/presentation/chat/widgets/chat_selection_actions.h"
#include "features/conversation/presentation/chat/widgets/message_action_bottom_sheet.h"
#include "features/conversation/presentation/chat/widgets/message_reactors_view.h"
#include "features/conversation/presentation/providers/buzz_providers.h"
#include "features/conversation/presentation/providers/confidentiality_providers.h"
#include "features/conversation/presentation/providers/message_notifier.h"
#include "features/conversation/presentation/providers/pinned_messages_notifier.h"
#include "features/conversation/presentation/report/providers/report_providers.h"
#include "features/conversation/presentation/utils/message_reaction_groups.h"
#include "features/member/presentation/offered/invite_member_stepper_side_sheet.h"
#include "features/translate/presentation/offered/text_translation_notifier.h"
#include "features/translate/presentation/offered/translate_language_side_sheet.h"
#include "l10n/app_localizations.h"
#include "l10n/app_localizations_ext.h"
#include "l10n/texts/conversation_texts.h"
#include "shared/delta/delta_text.h"
#include "shared/toast/app_toast.h"
#include "utils/common/sender_avatar_color.h"
#include "utils/layout/screen_size_util.h"

#include "framework/state/lifetime_guard.h"
#include "framework/state/provider_container.h"

#include <QCoroTask>
#include <QHBoxLayout>
#include <QPointer>

namespace {
constexpr QRgb kChatActionDestructive = 0xFFEF4444;
const QString kForwardToastIcon = QStringLiteral("assets/icons/lucide/tag.svg");

// The request carries the readable text; the stored source stays the raw content, which
// is what the bubble looks the translation up by.
QCoro::Task<bool> refusedTranslation() {
    // Gives the language callback a finished "false" of the same task type that a real translation
    // returns.
    co_return false;
}

// True once the translation is stored; a failure reaches the page through the store's error.
QCoro::Task<bool> translateChatMessageInto(ProviderContainer& container, ChatMessage message,
                                           QString languageCode) {
    // Message and language code are parameters by value, since the caller's own may be gone when
    // the coroutine resumes. The container is a reference and must outlive the wait.
    QCoro::Task<bool> translating = container.read(textTranslationProvider)
                                        .translate(message.id, languageCode, message.content,
                                                   deltaToReadableText(message.content));
    const bool translated = co_await translating;
    co_return translated;
}
} // namespace

bool ChatMessageActions::isSelectableMessage(const ChatMessage& message) {
    // Bubble and action sheet both ask this function, so they offer selection for the same
    // messages.
    return !isTemporaryMessageId(message.id) && !message.isDeleted &&
           message.messageType != MessageType::system;
}

bool ChatMessageActions::isCaptionEditable(const ChatMessage& message) {
    // An image counts only when its content has more than white space: a caption of two blanks is
    // not editable. Who wrote the message is not tested here; the callers add that.
    return message.messageType == MessageType::text ||
           (message.messageType == MessageType::image && !message.content.trimmed().isEmpty());
}

bool ChatMessageActions::isTranslatable(const ChatMessage& message) {
    // Translations are stored under the message id, so a message that still has a temporary id is
    // left out.
    return !isTemporaryMessageId(message.id) &&
           ChatReportMessageBubble::hasTranslatableText(message.content);
}

bool ChatMessageActions::isFailedUnsent(const ChatMessage& message) {
    return isFailedUnsentMessage(message);
}

// Handlers hold a raw pointer to this object, so they may use it only after their token has shown
// that guard_ still exists.
class ChatMessageActions::Impl {
public:
    static constexpr char logName[] = "ChatMessageActions";

    Impl(ProviderContainer& container, ChatPageHost& host)
        : container_(container), host_(host), selection_(container, host) {}

    ProviderContainer& container_;
    ChatPageHost& host_;
    ChatSelectionActions selection_;
    // Keep this as the last field: members are destroyed in reverse order, so the guard goes
    // before the fields that guarded handlers use.
    LifetimeGuard guard_;

    QString slug() const { return host_.hostSlug(); }
    QWidget* page() const { return host_.hostWidget(); }
    const AppLocalizations& texts() const { return AppLocalizations::orEnglish(page()); }
    // Looked up at each call, so it follows the slug that the host has at that moment.
    MessageNotifier& notifier() { return container_.read(messageListProvider(slug())).notifier(); }
    QString viewerId() { return container_.read(sessionProvider).state().userId(); }
    // Gives an empty name when the session has no user.
    QString viewerName() {
        const std::optional<User>& user = container_.read(sessionProvider).state().user;
        return user ? user->name : QString();
    }
    // After a wait: the actions and their page are still there.
    static bool mounted(const LifetimeToken& alive, const QPointer<QWidget>& page) {
        // Both tests are needed, because the actions and the page widget can be destroyed
        // independently of each other.
        return alive && page;
    }

    // The action's button is gone with its hover row, and the focus with it: the reply is
    // written in the composer, as an edit is.
    void setReply(const ChatMessage& message) {
        // The reply is kept per conversation, under the slug.
        container_.read(replyToMessageProvider(slug())).set(message);
        host_.focusComposer();
    }
    void setEditing(const ChatMessage& message) {
        // No slug is used here, unlike for the reply: one message at most is being edited across
        // all conversations.
        container_.read(editingMessageProvider).set(message);
    }
    void retryFailedMessage(const QString& id) {
        // The task is dropped, not cancelled: a QCoro task starts at once and runs on without its
        // handle. The other places that mark a task as unused rely on the same.
        QCoro::Task<void> retrying = notifier().retryMessage(id);
        Q_UNUSED(retrying);
    }
    void discardFailedMessage(const QString& id) { notifier().dismissFailedMessage(id); }

    // Quick reactions, the tick and the full picker all end here, so each reaction is sent with
    // the viewer's current id and name.
    void reactToMessage(const ChatMessage& message, const QString& emoji) {
        QCoro::Task<void> reacting =
            notifier().reactMessage(emoji, message.id, viewerId(), viewerName());
        Q_UNUSED(reacting);
    }

    void showFullEmojiPicker(const ChatMessage& message, QPoint anchor) {
        // The picker can stay open for long, so the callback keeps its own copy of the message and
        // tests the token only when an emoji arrives.
        const LifetimeToken alive = guard_.token();
        CommonEmojiPicker::showAsDialog(
            page(),
            [this, alive, message](const QString& emoji) {
                if (alive) {
                    reactToMessage(message, emoji);
                }
            },
            anchor);
    }

    void showReactors(const ChatMessage& message, QPoint anchor) {
        // The reactors are worked out from the message as passed, before the view is shown.
        QCoro::Task<void> showing =
            showMessageReactors(anchor, page(), reactorsFor(viewerId(), message));
        Q_UNUSED(showing);
    }

    void startMessageSelection(const QString& id) { selection_.start(id); }

    void translateMessage(const ChatMessage& message);
    void changeTranslationLanguage(const ChatMessage& message);

    QCoro::Task<void> togglePin(ChatMessage message);
    QCoro::Task<void> buzzMessage(ChatMessage message, bool isDirectChat,
                                  std::optional<QPoint> anchor);
    QCoro::Task<void> deleteMessage(QString messageId);
    QCoro::Task<void> forwardMessage(QString messageId);

    QCoro::Task<void> showPinnedSideSheet();
    QCoro::Task<void> showSearchSideSheet();

    void openActionSheet(const ChatMessage& message, const ChatBubbleRowContext& context,
                         QPoint anchor);
    void sendMessageWithMedia(MessageInputSend send, std::optional<ChatMessage> replyTo);
};

QCoro::Task<void> ChatMessageActions::Impl::togglePin(ChatMessage message) {
    // Token and page pointer are taken before the first wait, while both objects surely exist. The
    // other coroutines here begin in the same way.
    const LifetimeToken alive = guard_.token();
    const QPointer<QWidget> pageRef(page());
    // This copy makes the pin and the later look at its error use the same conversation, even if
    // the host's slug changes during the wait.
    const QString conversation = slug();
    // Unpinning goes through a confirmation of its own. Nothing of this object or the page is used
    // after that wait, so no test follows it.
    if (message.isPinned) {
        QCoro::Task<bool> unpinning =
            confirmUnpinMessage(page(), conversation, message.id, container_);
        co_await unpinning;
        co_return;
    }
    PinnedMessagesNotifier& pins = container_.read(pinnedMessagesProvider(conversation));
    QCoro::Task<bool> pinning = pins.pin(message);
    const bool pinned = co_await pinning;
    // This must come before the toasts below, as texts() and the container are reached through
    // this object.
    if (!mounted(alive, pageRef)) {
        co_return;
    }
    if (pinned) {
        AppToast::show(texts().conversationTexts().message_pinned(), {.isSuccess = true});
        co_return;
    }
    // The notifier's own error text is preferred; the general text stands in when it has left
    // none.
    const std::optional<QString> error =
        container_.read(pinnedMessagesProvider(conversation)).state().error;
    AppToast::show(error.value_or(texts().conversationTexts().failed_to_pin_message()),
                   {.isError = true});
}

QCoro::Task<void> ChatMessageActions::Impl::buzzMessage(ChatMessage message, bool isDirectChat,
                                                        std::optional<QPoint> anchor) {
    const LifetimeToken alive = guard_.token();
    const QPointer<QWidget> pageRef(page());
    std::optional<QString> peerId;
    // The peer is looked up only for a direct chat. If no id is found there, the recipient picker
    // opens, just as it does for a group.
    if (isDirectChat) {
        peerId = container_.read(directChatPeerIdProvider(slug()));
    }
    // Has three outcomes: true for sent, false for failed, and empty when the picker ended without
    // a result. The last one shows no toast.
    std::optional<bool> result;
    if (peerId) {
        BuzzNotifier& buzz = container_.read(buzzNotifierProvider);
        QCoro::Task<bool> sending = buzz.send(message.id, QStringList{*peerId});
        result = co_await sending;
    } else {
        QCoro::Task<std::optional<bool>> picking =
            showBuzzRecipientPicker(anchor, page(), container_, slug(), message.id);
        result = co_await picking;
    }
    if (!mounted(alive, pageRef) || !result) {
        co_return;
    }
    if (*result) {
        AppToast::show(texts().conversationTexts().buzz_sent(), {.isSuccess = true});
        co_return;
    }
    // A stored error is resolved to a text in the user's language; without one the general failure
    // text is shown.
    const std::optional<QString> error = container_.read(buzzNotifierProvider).state().error;
    AppToast::show(error ? AppLocalizationsExt::resolve_api_error(texts(), *error)
                         : texts().conversationTexts().failed_to_send_buzz(),
                   {.isError = true});
}

QCoro::Task<void> ChatMessageActions::Impl::deleteMessage(QString messageId) {
    const LifetimeToken alive = guard_.token();
    const QPointer<QWidget> pageRef(page());
    CommonConfirmDialogOptions options;
    options.title = texts().conversationTexts().delete_message_title();
    options.message = texts().conversationTexts().delete_message_confirm();
    options.confirmText = texts().delete_item();
    options.cancelText = texts().cancel();
    options.titleColor = QColor::fromRgba(kChatActionDestructive);
    options.confirmBgColor = QColor::fromRgba(kChatActionDestructive);
    // The options are filled from texts() before the wait, so the dialog needs nothing more from
    // this object while it is open.
    QCoro::Task<bool> asking = showCommonConfirmDialog(page(), options);
    const bool confirmed = co_await asking;
    // The first wait can last as long as the user hesitates, so the page is tested before the
    // deletion is started through it.
    if (!confirmed || !mounted(alive, pageRef)) {
        co_return;
    }
    QCoro::Task<bool> deleting = notifier().deleteMessage(messageId);
    const bool deleted = co_await deleting;
    // The deletion is a second wait and needs its own test. A failed deletion ends here without a
    // toast and leaves a running edit as it is.
    if (!deleted || !mounted(alive, pageRef)) {
        co_return;
    }
    // If the deleted message was being edited, the edit is cleared; otherwise the next text sent
    // would go to a message that no longer exists. The reference points into the provider's state,
    // so it is not used after set().
    const std::optional<ChatMessage>& editing = container_.read(editingMessageProvider).state();
    if (editing && editing->id == messageId) {
        container_.read(editingMessageProvider).set(std::nullopt);
    }
    AppToast::show(texts().conversationTexts().message_deleted(), {.isSuccess = true});
}

QCoro::Task<void> ChatMessageActions::Impl::forwardMessage(QString messageId) {
    const LifetimeToken alive = guard_.token();
    const QPointer<QWidget> pageRef(page());
    QCoro::Task<std::optional<QString>> picking =
        showForwardConversationSideSheet(container_, page(), slug(), QString());
    const std::optional<QString> target = co_await picking;
    // An empty target means that the sheet was closed without a choice, and nothing is forwarded.
    if (!target || !mounted(alive, pageRef)) {
        co_return;
    }
    QCoro::Task<bool> forwarding = notifier().forwardMessage(messageId, *target);
    const bool forwarded = co_await forwarding;
    // Tested again because forwarding is a wait of its own; the notifier is then read afresh for
    // its error.
    if (!mounted(alive, pageRef)) {
        co_return;
    }
    if (forwarded) {
        AppToast::show(texts().conversationTexts().message_forwarded(),
                       {.isSuccess = true, .leadingIconSvg = kForwardToastIcon});
        co_return;
    }
    const std::optional<QString> error = notifier().state().error;
    AppToast::show(error.value_or(texts().conversationTexts().failed_to_forward_message()),
                   {.isError = true});
}

void ChatMessageActions::Impl::translateMessage(const ChatMessage& message) {
    // This way asks for English without a question; changeTranslationLanguage() lets the user
    // choose the language.
    QCoro::Task<bool> translating =
        translateChatMessageInto(container_, message, QStringLiteral("en"));
    Q_UNUSED(translating);
}

void ChatMessageActions::Impl::changeTranslationLanguage(const ChatMessage& message) {
    const LifetimeToken alive = guard_.token();
    // With the container captured by pointer, the callback needs no access to this object. The
    // token is still tested first, and a lapsed one answers false.
    ProviderContainer* container = &container_;
    // The sheet stays open until the translation is stored; the page toasts a failure.
    QCoro::Task<std::optional<QString>> choosing = showTranslateLanguageSideSheet(
        page(), container_,
        [alive, container, message](QString code) -> QCoro::Task<bool> {
            if (!alive) {
                return refusedTranslation();
            }
            // The lambda is not a coroutine itself: it passes copies on to one, so a running
            // translation does not depend on the lambda's captures.
            return translateChatMessageInto(*container, message, std::move(code));
        },
        texts().conversationTexts().translate_message_title());
    Q_UNUSED(choosing);
}

QCoro::Task<void> ChatMessageActions::Impl::showPinnedSideSheet() {
    const LifetimeToken alive = guard_.token();
    const QPointer<QWidget> pageRef(page());
    QCoro::Task<std::optional<QString>> showing =
        showPinnedMessagesSideSheet(page(), container_, slug());
    const std::optional<QString> target = co_await showing;
    // The sheet gives the id of the message to jump to, or none when it was closed without one.
    // The host is asked to scroll only if it is still there.
    if (target && mounted(alive, pageRef)) {
        host_.scrollToMessageById(*target);
    }
}

QCoro::Task<void> ChatMessageActions::Impl::showSearchSideSheet() {
    const LifetimeToken alive = guard_.token();
    const QPointer<QWidget> pageRef(page());
    QCoro::Task<std::optional<QString>> showing =
        showMessageSearchSideSheet(page(), slug(), senderAvatarColor);
    const std::optional<QString> target = co_await showing;
    // Follows the same path as the pinned sheet: no target, or a page that has gone, means no
    // scrolling.
    if (target && mounted(alive, pageRef)) {
        host_.scrollToMessageById(*target);
    }
}

void ChatMessageActions::Impl::openActionSheet(const ChatMessage& message,
                                               const ChatBubbleRowContext& context, QPoint anchor) {
    const LifetimeToken alive = guard_.token();
    // Every handler runs after the sheet closed; the actions may be gone by then.
    auto guarded = [this, alive](std::function<void()> action) {
        // The action moves into the returned function, which keeps it for as long as the sheet
        // holds the handler. The raw pointer inside the action is touched only after the token
        // test.
        return [alive, action = std::move(action)] {
            if (alive) {
                action();
            }
        };
    };
    const QString id = message.id;
    // A message that failed to send gets a sheet of its own with retry and discard only, and the
    // early return keeps the actions below away from it.
    if (isFailedUnsent(message)) {
        MessageActionSheetActions actions;
        actions.onRetry = guarded([this, id] { retryFailedMessage(id); });
        // The discard takes the place of the delete handler, so dropping such a message asks no
        // question and sends no deletion.
        QCoro::Task<void> sheet = showMessageActionBottomSheet(
            page(), anchor, false, guarded([this, id] { discardFailedMessage(id); }), actions);
        Q_UNUSED(sheet);
        return;
    }
    // A message that has not failed can still carry a temporary id. Quick reactions, the buzz,
    // selection and translation are withheld until it has a lasting one.
    const bool temporary = isTemporaryMessageId(message.id);
    MessageActionSheetActions actions;
    if (!temporary && !message.isMe) {
        actions.onQuickReact = [this, alive, message](const QString& emoji) {
            if (alive) {
                reactToMessage(message, emoji);
            }
        };
    }
    // The full picker is offered for the messages of others only, as it is on the bubble.
    if (!message.isMe) {
        actions.onEmojiPickerTap = [this, alive, message](QPoint point) {
            if (alive) {
                showFullEmojiPicker(message, point);
            }
        };
    }
    actions.onReply = guarded([this, message] { setReply(message); });
    if (message.isMe && !temporary) {
        const bool direct = context.isDirectChat;
        actions.onBuzz = guarded([this, message, direct] {
            // The sheet has no point to give, so a recipient picker opens without an anchor; the
            // bubble's own buzz handler passes one.
            QCoro::Task<void> buzzing = buzzMessage(message, direct, std::nullopt);
            Q_UNUSED(buzzing);
        });
    }
    actions.onPin = guarded([this, message] {
        QCoro::Task<void> pinning = togglePin(message);
        Q_UNUSED(pinning);
    });
    // Whether forwarding is allowed comes from the row's context and not from the message.
    if (context.allowsForward) {
        actions.onForward = guarded([this, id] {
            QCoro::Task<void> forwarding = forwardMessage(id);
            Q_UNUSED(forwarding);
        });
    }
    if (message.isMe && isCaptionEditable(message)) {
        actions.onEdit = guarded([this, message] { setEditing(message); });
    }
    if (isSelectableMessage(message)) {
        actions.onSelect = guarded([this, id] { startMessageSelection(id); });
    }
    if (isTranslatable(message)) {
        actions.onTranslate = guarded([this, message] { translateMessage(message); });
    }
    // Stays empty for the messages of others, so the sheet receives no delete handler for them.
    std::function<void()> onDelete;
    if (message.isMe) {
        onDelete = guarded([this, id] {
            QCoro::Task<void> deleting = deleteMessage(id);
            Q_UNUSED(deleting);
        });
    }
    QCoro::Task<void> sheet =
        showMessageActionBottomSheet(page(), anchor, message.isPinned, onDelete, actions);
    Q_UNUSED(sheet);
}

void ChatMessageActions::Impl::sendMessageWithMedia(MessageInputSend send,
                                                    std::optional<ChatMessage> replyTo) {
    MessageNotifier::SendOptions options;
    // Empty lists are left unset here and below, so the notifier can tell "none given" from a
    // list. For example, a plain text is sent with no upload ids at all.
    if (!send.attachmentPreviews.isEmpty()) {
        options.attachmentPreviews = send.attachmentPreviews;
    }
    options.expiry = send.expiry;
    if (replyTo) {
        // The options get their own shared copy of the quoted message, so clearing the reply
        // afterwards does not affect a running send.
        options.replyTo = std::make_shared<const ChatMessage>(*replyTo);
    }
    if (!send.spotlightUploadIds.isEmpty()) {
        options.spotlightUploadIds = send.spotlightUploadIds;
    }
    std::optional<QStringList> uploadIds;
    if (!send.uploadIds.isEmpty()) {
        uploadIds = send.uploadIds;
    }
    QCoro::Task<bool> sending =
        notifier().sendMessage(send.text, send.messageType, uploadIds, std::move(options));
    Q_UNUSED(sending);
}

ChatMessageActions::ChatMessageActions(ProviderContainer& container, ChatPageHost& host)
    : d_(std::make_unique<Impl>(container, host)) {
}

// Defined where Impl is complete, which the unique_ptr needs to destroy it. Destroying Impl ends
// the guard, and handlers still held elsewhere then do nothing.
ChatMessageActions::~ChatMessageActions() = default;

// Fills the plain data of a bubble first and then its handlers. A handler that does not apply to
// the message is left unset, so the conditions below decide what the bubble can do.
ChatReportMessageBubble::Params
ChatMessageActions::bubbleParamsFor(const ChatMessage& message, bool showAvatar,
                                    const ChatBubbleRowContext& context) {
    Impl* d = d_.get();
    const LifetimeToken alive = d->guard_.token();
    // Wraps a handler with any number of arguments, such as a point or an emoji, and drops the
    // call once the actions are gone. The token is tested before the action uses its raw pointer.
    auto guarded = [alive](auto action) {
        return [alive, action = std::move(action)](auto&&... args) {
            if (alive) {
                action(std::forward<decltype(args)>(args)...);
            }
        };
    };

    ChatReportMessageBubble::Params params;
    params.message = message;
    params.slug = context.slug;
    params.conversationId = context.conversationId;
    params.isExternalEnabled = context.isExternalEnabled;
    const MessageReactionGroups groups = reactionGroupsFor(context.viewerId, message);
    params.reactionCounts = groups.emojiCounts;
    params.myReactions = groups.mine;
    params.showAvatar = showAvatar;
    params.isPinned = message.isPinned;
    params.isHighlighted = context.highlightedIds.contains(message.id);
    params.allowCopy = context.allowsCopy;
    params.showForward = context.allowsForward;
    // These flags are the same for every message. The limits for a single message, such as its
    // author or a failed send, lie in the handlers below.
    params.showReplyAction = true;
    params.showEdit = true;
    params.showEditHistory = true;
    params.showDelete = true;
    params.showPin = true;
    params.allowImageEditing = true;
    params.enableProfilePreview = true;

    const QString id = message.id;
    const bool failedUnsent = isFailedUnsent(message);
    const bool temporary = isTemporaryMessageId(message.id);
    const bool own = message.isMe;

    // The sheet by long press is for screens without hover actions. While messages are being
    // selected it is left out.
    if (!context.selectionActive && !ScreenSizeUtil::hasHoverActions(d->page())) {
        params.onLongPress = guarded([d, message, context](QPoint topLeft, QSize size) {
            // The anchor is the middle of the bubble's top edge: a top left of (100, 40) and a
            // width of 60 give (130, 40).
            d->openActionSheet(message, context,
                               QPoint(topLeft.x() + size.width() / 2, topLeft.y()));
        });
    }
    // Reactions, reply, pin, edit and forward all need a message that was sent, so a failed one
    // gets none of them.
    if (!failedUnsent) {
        params.onReact =
            guarded([d, message](QString emoji) { d->reactToMessage(message, emoji); });
        params.onReply = guarded([d, message] { d->setReply(message); });
        params.onTogglePin = guarded([d, message] {
            QCoro::Task<void> pinning = d->togglePin(message);
            Q_UNUSED(pinning);
        });
        // Own messages keep onReact from above, but only those of others get the full picker.
        if (!own) {
            params.onPickReaction =
                guarded([d, message](QPoint point) { d->showFullEmojiPicker(message, point); });
        }
        if (own && isCaptionEditable(message)) {
            params.onEdit = guarded([d, message] { d->setEditing(message); });
        }
        if (context.allowsForward) {
            params.onForward = guarded([d, id] {
                QCoro::Task<void> forwarding = d->forwardMessage(id);
                Q_UNUSED(forwarding);
            });
        }
    }
    // A temporary id is excluded, because the tick is sent as a normal reaction to the message's
    // id.
    if (!temporary && !own) {
        params.onQuickTick =
            guarded([d, message] { d->reactToMessage(message, QStringLiteral("✅")); });
    }
    if (!message.reactions.isEmpty()) {
        params.onShowReactors =
            guarded([d, message](QPoint point) { d->showReactors(message, point); });
    }
    if (message.replyTo) {
        // Only the id is copied, so the handler does not have to keep the whole quoted message.
        const QString quotedId = message.replyTo->id;
        params.onReplyQuoteTap = guarded([d, quotedId] { d->host_.scrollToMessageById(quotedId); });
    }
    // Set only for messages marked as having more text to fetch; the notifier then loads it by id.
    if (message.seeMore) {
        params.onSeeMore = guarded([d, id] {
            QCoro::Task<void> fetching = d->notifier().seeMoreMessage(id);
            Q_UNUSED(fetching);
        });
    }
    if (own) {
        // A failed message is discarded through the notifier without a question, while a sent one
        // goes through the confirming deletion. Both sides are turned into std::function, since
        // two different lambda types cannot share a conditional expression.
        params.onDelete =
            failedUnsent ? std::function<void()>(guarded([d, id] { d->discardFailedMessage(id); }))
                         : std::function<void()>(guarded([d, id] {
                               QCoro::Task<void> deleting = d->deleteMessage(id);
                               Q_UNUSED(deleting);
                           }));
    }
    if (own && !temporary) {
        // Copied out so that the handler does not capture the whole context for one flag.
        const bool direct = context.isDirectChat;
        params.onBuzz = guarded([d, message, direct](QPoint point) {
            QCoro::Task<void> buzzing = d->buzzMessage(message, direct, point);
            Q_UNUSED(buzzing);
        });
    }
    if (isSelectableMessage(message)) {
        params.onSelect = guarded([d, id] { d->startMessageSelection(id); });
        // The slot exists only while a selection is running; outside of it the bubble gets
        // onSelect alone, which starts one.
        if (context.selectionActive) {
            params.selection = MessageSelectionSlot{
                .isSelected = context.selectedIds.contains(id),
                .onToggle = guarded([d, id] {
                    // The selection is looked up at the tap, under the host's slug at that time.
                    d->container_.read(messageSelectionProvider(d->slug())).toggle(id);
                }),
            };
        }
    }
    if (isTranslatable(message)) {
        params.onTranslate = guarded([d, message] { d->translateMessage(message); });
        params.onChangeTranslationLanguage =
            guarded([d, message] { d->changeTranslationLanguage(message); });
    }
    // Retry is offered for failed messages only, the counterpart of the discard chosen above for
    // onDelete.
    if (failedUnsent) {
        params.onRetry = guarded([d, id] { d->retryFailedMessage(id); });
    }
    return params;
}

void ChatMessageActions::onComposerSend(MessageInputSend send) {
    auto& editingHolder = d_->container_.read(editingMessageProvider);
    // Taken as a copy, because the holder is cleared below while the id is still in use.
    const std::optional<ChatMessage> editing = editingHolder.state();
    // Only a text send can complete an edit. With an edit open, a send of another type goes out as
    // a new message, and the edit stays open.
    if (editing && send.messageType == MessageType::text) {
        std::optional<QStringList> uploadIds;
        if (!send.uploadIds.isEmpty()) {
            uploadIds = send.uploadIds;
        }
        QCoro::Task<void> saving = d_->notifier().editMessage(editing->id, send.text, uploadIds);
        Q_UNUSED(saving);
        // The edit ends as soon as saving has started, without waiting for the answer, so the next
        // send is a new message again.
        editingHolder.set(std::nullopt);
        return;
    }
    auto& replyHolder = d_->container_.read(replyToMessageProvider(d_->slug()));
    // The quoted message is copied before the holder is cleared. The reply is cleared once sending
    // has begun, whatever the outcome, so it is attached to one message only.
    const std::optional<ChatMessage> replyTo = replyHolder.state();
    d_->sendMessageWithMedia(std::move(send), replyTo);
    d_->container_.read(replyToMessageProvider(d_->slug())).set(std::nullopt);
}

// Builds the row from left to right: search, then calls for a private chat, an invitation for a
// base conversation, and group details for any chat that is not private.
QWidget* ChatMessageActions::buildHeaderActions(const Conversation& conversation, QWidget* parent) {
    auto* row = new QWidget(parent);
    row->setObjectName(QStringLiteral("chatHeaderActions"));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    // A width of 767 still counts as narrow, 768 does not. Narrow rows get larger icons.
    const bool narrow = ScreenSizeUtil::getScreenWidth(parent) < 768;
    const LifetimeToken alive = d_->guard_.token();
    Impl* d = d_.get();
    auto addButton = [&](const char* name, const char* icon, std::function<void()> onTap,
                         QWidget* host) {
        auto* button = new InkIconButton(
            QStringLiteral("assets/icons/lucide/%1.svg").arg(QLatin1String(icon)), host);
        button->setObjectName(QLatin1String(name));
        button->setIconSize(narrow ? 26 : 20);
        button->setMinimumSize(30, 30);
        // The buttons belong to the header and can outlive the actions, so each tap tests the
        // token first.
        button->setOnTap([alive, onTap = std::move(onTap)] {
            if (alive) {
                onTap();
            }
        });
        return button;
    };
    QWidget* search = addButton(
        "headerSearch", "search", [this] { showSearchSideSheet(); }, row);
    // An icon alone: the name is what screen readers and the tooltip give.
    search->setAccessibleName(
        AppLocalizations::orEnglish(parent).conversationTexts().message_search_title());
    search->setToolTip(search->accessibleName());
    layout->addWidget(search);
    // A conversation without a type is compared as an empty text, so it counts as not private: it
    // gets no call buttons, but the group details further down.
    if (conversation.type.value_or(QString()) == QLatin1String("private")) {
        // Voice then video; each hides itself without a PBX.
        for (const bool video : {false, true}) {
            CallButton::Settings settings{
                .slug = conversation.slug,
                .peerName = conversation.name.value_or(QString()),
                .color = parent->palette().color(QPalette::WindowText),
                .isVideo = video,
            };
            // Matches the call buttons to the others in a narrow row: icons of 26 in a space of at
            // least 30 by 30.
            if (narrow) {
                settings.iconSize = 26;
                settings.padding = 0;
                settings.minimumSize = QSize(30, 30);
            }
            layout->addWidget(new CallButton(d->container_, std::move(settings), row));
        }
    }
    if (conversation.isBaseConversation) {
        const QString slug = conversation.slug;
        const bool external = conversation.isExternalEnabled;
        layout->addWidget(new PermissionGate(
            d->container_, QStringLiteral("invite_user"),
            [addButton, slug, external, d]() -> QWidget* {
                QWidget* invite = addButton(
                    "headerInvite", "user-plus",
                    [d, slug, external] {
                        QCoro::Task<void> inviting = InviteMemberStepperSideSheet::show(
                            d->page(), d->container_, slug, external);
                        Q_UNUSED(inviting);
                    },
                    nullptr);
                invite->setAccessibleName(AppLocalizations::orEnglish(d->page())
                                              .conversationTexts()
                                              .invite_members_title());
                invite->setToolTip(invite->accessibleName());
                return invite;
            },
            {}, row));
    }
    if (conversation.type.value_or(QString()) != QLatin1String("private")) {
        // The details are copied into the tap handler, so the sheet opens with the values from
        // when the header was built.
        GroupInfoSideSheet::Args args{
            .avatarLetter = conversation.avatarLetter(),
            .conversationId = conversation.id,
            .name = conversation.name.value_or(QString()),
            .photo = conversation.photo,
            .slug = conversation.slug,
            .isBaseConversation = conversation.isBaseConversation,
            .isExternalEnabled = conversation.isExternalEnabled,
        };
        QWidget* more = addButton(
            "headerMore", "ellipsis-vertical",
            [d, args] {
                QCoro::Task<void> showing =
                    GroupInfoSideSheet::show(d->page(), d->container_, args);
                Q_UNUSED(showing);
            },
            row);
        more->setAccessibleName(
            AppLocalizations::orEnglish(parent).conversationTexts().group_info_title());
        more->setToolTip(more->accessibleName());
        layout->addWidget(more);
    }
    return row;
}

QWidget* ChatMessageActions::buildSelectionBar(QWidget* parent) {
    // The bar works on the same selection object that startMessageSelection() starts.
    return d_->selection_.buildSelectionBar(parent);
}

// Returns at once; the sheet and the scrolling that may follow run on in the coroutine of Impl.
void ChatMessageActions::showPinnedSideSheet() {
    QCoro::Task<void> showing = d_->showPinnedSideSheet();
    Q_UNUSED(showing);
}

void ChatMessageActions::showSearchSideSheet() {
    QCoro::Task<void> showing = d_->showSearchSideSheet();
    Q_UNUSED(showing);
}
