/*
 * Carries out the chat's multi-selection: it starts and ends it, feeds the action bar, and copies,
 * forwards or deletes what is selected. The selected ids live in a provider keyed by the
 * conversation's slug, and the messages are looked up in the current list whenever they are
 * needed. Forwarding and deleting wait for a dialog and then for the notifier, so they note the
 * conversation, the page and a lifetime token first and check the last two after each wait. The
 * bar is rebuilt whenever the selection, the message list or the permission policy changes.
 */
#include "features/conversation/presentation/chat/widgets/chat_selection_actions.h"

#include "common_widget/dialogs/common_confirm_dialog.h"
#include "features/auth/presentation/session_providers.h"
#include "features/chat/presentation/chat_shell_providers.h"
#include "features/conversation/presentation/chat/pages/chat_page_host.h"
#include "features/conversation/presentation/chat/providers/chat_page_providers.h"
#include "features/conversation/presentation/chat/providers/message_selection_notifier.h"
#include "features/conversation/presentation/chat/widgets/message_selection_action_bar.h"
#include "features/conversation/presentation/offered/chat_message_actions.h"
#include "features/conversation/presentation/providers/confidentiality_providers.h"
#include "features/conversation/presentation/providers/message_notifier.h"
#include "features/conversation/presentation/report/providers/report_providers.h"
#include "features/translate/presentation/offered/text_translation_notifier.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/conversation_texts.h"
#include "shared/delta/delta_text.h"
#include "shared/toast/app_toast.h"

#include "framework/state/provider_container.h"

#include <QClipboard>
#include <QCoroTask>
#include <QGuiApplication>
#include <QPointer>

#include <algorithm>

namespace {
// The top byte is the alpha, here FF for opaque; QColor::fromRgba reads it along with the colour.
constexpr QRgb kSelectionDestructive = 0xFFEF4444;
const QString kSelectionForwardIcon = QStringLiteral("assets/icons/lucide/tag.svg");
} // namespace

ChatSelectionActions::ChatSelectionActions(ProviderContainer& container, ChatPageHost& host)
    : container_(container), host_(host) {
}

// Asks the host on each call, so the answer can change; code that waits takes a copy beforehand.
QString ChatSelectionActions::slug() const {
    return host_.hostSlug();
}

void ChatSelectionActions::start(const QString& messageId) {
    container_.read(editingMessageProvider).set(std::nullopt);
    container_.read(messageSelectionProvider(slug())).start(messageId);
}

void ChatSelectionActions::clear() {
    container_.read(messageSelectionProvider(slug())).clear();
}

// Does nothing once the host has no widget.
void ChatSelectionActions::setBusy(bool busy) {
    if (host_.hostWidget()) {
        container_.read(messageSelectionProvider(slug())).setBusy(busy);
    }
}

// Walks the message list, not the ids, so an id that is no longer in the list or no longer
// selectable simply drops out. With the selectable messages a, b, c and the ids c, x, a, the
// result is a, c.
QList<ChatMessage> ChatSelectionActions::selectedFrom(const MessageList& messages,
                                                      const QList<QString>& ids) {
    QList<ChatMessage> selected;
    if (ids.isEmpty()) {
        return selected;
    }
    const QSet<QString> wanted(ids.begin(), ids.end());
    for (const ChatMessage& message : messages) {
        if (wanted.contains(message.id) && ChatMessageActions::isSelectableMessage(message)) {
            selected.append(message);
        }
    }
    return selected;
}

// The result can be shorter than the stored ids, and even empty while ids remain, so callers check
// the messages and not the selection.
QList<ChatMessage> ChatSelectionActions::selectedMessages() {
    const QList<QString> ids = container_.read(messageSelectionProvider(slug())).state().ids;
    if (ids.isEmpty()) {
        return {};
    }
    return selectedFrom(container_.read(messageListProvider(slug())).state().messages, ids);
}

// Text made only of white space counts as none.
bool ChatSelectionActions::hasCopyableText(const ChatMessage& message) {
    return !deltaToReadableText(message.content).trimmed().isEmpty();
}

QString ChatSelectionActions::displayedContentOf(const ChatMessage& message) {
    const TextTranslationView view =
        container_.read(textTranslationProvider).state().viewFor(message.content, message.id);
    // A translation can exist while the user has switched back to the original; the content is
    // returned then.
    if (view.translation && !view.showingOriginal) {
        return view.translation->text;
    }
    return message.content;
}

void ChatSelectionActions::copySelectedMessages() {
    QStringList texts;
    for (const ChatMessage& message : selectedMessages()) {
        const QString text = deltaToReadableText(displayedContentOf(message)).trimmed();
        // Messages without text are left out, so they add no blank line: "hi", "" and "bye" give
        // two lines.
        if (!text.isEmpty()) {
            texts.append(text);
        }
    }
    // Both the clipboard and the selection stay as they were.
    if (texts.isEmpty()) {
        return;
    }
    QGuiApplication::clipboard()->setText(texts.join(QLatin1Char('\n')));
    clear();
    if (QWidget* page = host_.hostWidget()) {
        AppToast::show(AppLocalizations::orEnglish(page).message_copied(), {.isSuccess = true});
    }
}

QCoro::Task<void> ChatSelectionActions::forwardSelectedMessages() {
    // The messages are fixed here, before the picker opens; changes to the selection while it is
    // open do not alter what is forwarded.
    const QList<ChatMessage> selected = selectedMessages();
    if (selected.isEmpty()) {
        co_return;
    }
    // These must be taken before the first wait, because afterwards this object and the page may
    // be gone and the host may answer with another slug.
    const LifetimeToken alive = guard_.token();
    const QPointer<QWidget> page(host_.hostWidget());
    const QString conversation = slug();
    QCoro::Task<std::optional<QString>> picking =
        showForwardConversationSideSheet(container_, page, conversation, QString());
    const std::optional<QString> target = co_await picking;
    // No target means the picker was closed without a choice. The token is a local of the
    // coroutine, so it can be tested even when this object no longer exists.
    if (!target || !alive || !page) {
        co_return;
    }
    QStringList ids;
    for (const ChatMessage& message : selected) {
        ids.append(message.id);
    }
    // Set only after the choice is made, so closing the picker leaves no busy state to undo.
    setBusy(true);
    bool forwarded = false;
    try {
        MessageNotifier& notifier = container_.read(messageListProvider(conversation)).notifier();
        QCoro::Task<bool> forwarding = notifier.forwardMessages(ids, *target);
        forwarded = co_await forwarding;
    } catch (...) {
        if (alive) {
            setBusy(false);
        }
        throw;
    }
    // Has to come before setBusy, which uses members of this object.
    if (!alive) {
        co_return;
    }
    setBusy(false);
    if (!page) {
        co_return;
    }
    // The selection ends whether or not forwarding worked; deleteSelectedMessages, by contrast,
    // keeps it unless every message was deleted.
    clear();
    const AppLocalizations& texts = AppLocalizations::orEnglish(page);
    if (forwarded) {
        AppToast::show(texts.conversationTexts().message_forwarded(),
                       {.isSuccess = true, .leadingIconSvg = kSelectionForwardIcon});
        co_return;
    }
    // The notifier answers only with a bool; the reason is read from the list's state, with a
    // general text when there is none.
    const std::optional<QString> error =
        container_.read(messageListProvider(conversation)).state().error;
    AppToast::show(error.value_or(texts.conversationTexts().failed_to_forward_message()),
                   {.isError = true});
}

QCoro::Task<void> ChatSelectionActions::deleteSelectedMessages() {
    // Only the user's own messages are deleted. With three selected and two of them the user's,
    // two ids are sent and the third message is passed over.
    QStringList kept;
    for (const ChatMessage& message : selectedMessages()) {
        if (message.isMe) {
            kept.append(message.id);
        }
    }
    if (kept.isEmpty()) {
        co_return;
    }
    const LifetimeToken alive = guard_.token();
    const QPointer<QWidget> page(host_.hostWidget());
    const QString conversation = slug();
    const AppLocalizations& texts = AppLocalizations::orEnglish(page);
    CommonConfirmDialogOptions options;
    options.title = texts.conversationTexts().delete_message_title();
    options.message = texts.conversationTexts().delete_message_confirm();
    options.confirmText = texts.delete_item();
    options.cancelText = texts.cancel();
    options.titleColor = QColor::fromRgba(kSelectionDestructive);
    options.confirmBgColor = QColor::fromRgba(kSelectionDestructive);
    QCoro::Task<bool> asking = showCommonConfirmDialog(page, options);
    const bool confirmed = co_await asking;
    if (!confirmed || !alive || !page) {
        co_return;
    }
    // This is a reference into the provider's state, which can change during the wait, so the id
    // is copied out before the request starts.
    const std::optional<ChatMessage>& editing = container_.read(editingMessageProvider).state();
    const std::optional<QString> editingId =
        editing ? std::optional<QString>(editing->id) : std::nullopt;
    setBusy(true);
    QStringList deleted;
    try {
        MessageNotifier& notifier = container_.read(messageListProvider(conversation)).notifier();
        QCoro::Task<QStringList> deleting = notifier.deleteMessages(kept);
        deleted = co_await deleting;
    } catch (...) {
        if (alive) {
            setBusy(false);
        }
        throw;
    }
    if (!alive) {
        co_return;
    }
    setBusy(false);
    if (!page) {
        co_return;
    }
    // Ends an edit that was open on one of the messages sent for deletion, so that the composer
    // does not go on editing it.
    if (editingId && kept.contains(*editingId)) {
        container_.read(editingMessageProvider).set(std::nullopt);
    }
    // The notifier returns the ids it deleted. If a and b were asked for and only a comes back,
    // this is false: the selection stays and no success toast appears.
    const bool all = std::all_of(kept.cbegin(), kept.cend(),
                                 [&](const QString& id) { return deleted.contains(id); });
    if (all) {
        clear();
        AppToast::show(AppLocalizations::orEnglish(page).conversationTexts().message_deleted(),
                       {.isSuccess = true});
    }
}

// The bar starts with an empty configuration and is filled by refresh. It stays bound to the
// conversation that was open when it was built, because the slug is copied here.
QWidget* ChatSelectionActions::buildSelectionBar(QWidget* parent) {
    auto* bar = new MessageSelectionActionBar({}, parent);
    const QString conversation = slug();
    const LifetimeToken alive = guard_.token();
    // Builds a new configuration each time instead of changing the old one, so an action that no
    // longer applies is left unset without having to be removed.
    auto refresh = [this, bar, conversation, alive] {
        if (!alive) {
            return;
        }
        const MessageSelectionState& selection =
            container_.read(messageSelectionProvider(conversation)).state();
        const QList<ChatMessage> selected = selectedFrom(
            container_.read(messageListProvider(conversation)).state().messages, selection.ids);
        const ConversationPermissionPolicy policy =
            container_.read(conversationPermissionPolicyProvider(conversation));
        MessageSelectionActionBar::Config config;
        config.selectedCount = static_cast<int>(selected.size());
        config.isBusy = selection.isBusy;
        // The callbacks are stored in the bar, which may outlive this object; the token turns a
        // late click into a no-op.
        auto guarded = [alive](std::function<void()> action) {
            return [alive, action = std::move(action)] {
                if (alive) {
                    action();
                }
            };
        };
        // One message of the user's own is enough, as deleteSelectedMessages skips the others. The
        // policy has no say in deleting.
        if (std::any_of(selected.cbegin(), selected.cend(),
                        [](const ChatMessage& m) { return m.isMe; })) {
            config.onDelete = guarded([this] {
                QCoro::Task<void> deleting = deleteSelectedMessages();
                Q_UNUSED(deleting);
            });
        }
        if (policy.allowsCopy &&
            std::any_of(selected.cbegin(), selected.cend(),
                        [](const ChatMessage& m) { return hasCopyableText(m); })) {
            config.onCopy = guarded([this] { copySelectedMessages(); });
        }
        if (policy.allowsForward && !selected.isEmpty()) {
            config.onForward = guarded([this] {
                QCoro::Task<void> forwarding = forwardSelectedMessages();
                Q_UNUSED(forwarding);
            });
        }
        // Closing is offered in every state, also with nothing selected, so the user can leave the
        // selection.
        config.onClose = guarded([this] { clear(); });
        bar->setConfig(std::move(config));
    };
    container_.listen(messageSelectionProvider(conversation), bar,
                      [refresh](const MessageSelectionState&) { refresh(); });
    container_.listen(messageListProvider(conversation), bar,
                      [refresh](const MessageState&) { refresh(); });
    container_.listen(conversationPermissionPolicyProvider(conversation), bar,
                      [refresh](const ConversationPermissionPolicy&) { refresh(); });
    // Fills the bar at once instead of waiting for the first change.
    refresh();
    return bar;
}
