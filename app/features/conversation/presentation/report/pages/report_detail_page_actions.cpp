/*
 * Turns one report into the callbacks and flags its bubble needs, and carries out what the user
 * picks there. bubbleParamsFor decides which actions a report offers, and openActionSheet reuses
 * that result for the long-press sheet, so both entry points follow the same rules. Most actions
 * then go to the conversation's message notifier, found through slug_, and run as coroutines
 * nobody waits for. Since the page can be destroyed while a dialog or request is pending, the
 * callbacks and the coroutines that touch the page afterwards first test a lifetime token. Export
 * differs: it is only started here, and its outcome comes back through onMarkdownExportState.
 */
#include "common_widget/dialogs/common_confirm_dialog.h"
#include "common_widget/emoji/common_emoji_picker.h"
#include "features/chat/presentation/chat_shell_providers.h"
#include "features/conversation/data/models/create_core_memory_request.h"
#include "features/conversation/domain/usecases/create_core_memory_use_case.h"
#include "features/conversation/presentation/chat/providers/chat_page_providers.h"
#include "features/conversation/presentation/chat/widgets/message_action_bottom_sheet.h"
#include "features/conversation/presentation/providers/confidentiality_providers.h"
#include "features/conversation/presentation/providers/message_notifier.h"
#include "features/conversation/presentation/report/pages/report_detail_page_state.h"
#include "features/conversation/presentation/report/pages/report_share_title.h"
#include "features/conversation/presentation/report/providers/report_providers.h"
#include "features/conversation/presentation/report/widgets/report_comment_side_sheet.h"
#include "features/conversation/presentation/report/widgets/report_edit_history_side_sheet.h"
#include "features/conversation/presentation/utils/message_merge.h"
#include "features/conversation/presentation/utils/message_reaction_groups.h"
#include "features/translate/presentation/offered/text_translation_notifier.h"
#include "features/translate/presentation/offered/translate_language_side_sheet.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/conversation_texts.h"
#include "shared/delta/delta_text.h"
#include "shared/toast/app_toast.h"
#include "utils/layout/screen_size_util.h"

#include "framework/state/provider_container.h"

#include <QPointer>

namespace {
constexpr QRgb kReportActionDestructive = 0xFFEF4444;
const QString kReportForwardIcon = QStringLiteral("assets/icons/lucide/tag.svg");

// Editing is offered for the viewer's own, undeleted reports of three types. The viewer's own
// image report passes, while the same report once deleted, or one written by somebody else, does
// not.
bool isEditableReport(const ChatMessage& report) {
    return report.isMe && !report.isDeleted &&
           (report.messageType == MessageType::text || report.messageType == MessageType::file ||
            report.messageType == MessageType::image);
}

// The translation is requested under the report's id, so a report that failed to send or still
// carries a temporary id is left out, as is one whose body has no translatable text.
bool isTranslatableReport(const ChatMessage& report) {
    return !isFailedUnsentMessage(report) && !isTemporaryMessageId(report.id) &&
           ChatReportMessageBubble::hasTranslatableText(report.content);
}
} // namespace

// Builds a snapshot for one report: the callbacks hold copies of the report or its id, so the
// params must be built again when the report changes. A callback left empty means the action is
// not offered. For the viewer's own failed text report, onRetry is set, onDelete discards it, and
// onPickReaction and onTranslate stay empty.
ChatReportMessageBubble::Params
ReportDetailPage::State::bubbleParamsFor(const ChatMessage& report) {
    const LifetimeToken alive = guard_.token();
    // Wraps an action so that it does nothing once the page state is gone. The token is tested at
    // call time, before the captured this is touched, which matters because a bubble or sheet may
    // still fire a callback late. Arguments are forwarded unchanged, so one wrapper serves
    // callbacks of different signatures.
    auto guarded = [alive](auto action) {
        return [alive, action = std::move(action)](auto&&... args) {
            if (alive) {
                action(std::forward<decltype(args)>(args)...);
            }
        };
    };
    const ConversationPermissionPolicy policy =
        container_.read(conversationPermissionPolicyProvider(slug_));
    const bool manager = isManager();
    const bool owner = isOwner();
    const QString me = viewerId();
    const QString id = report.id;
    const bool failedUnsent = isFailedUnsentMessage(report);

    ChatReportMessageBubble::Params params;
    params.message = report;
    params.slug = slug_;
    // Before a conversation is known there is no id to pass on, and external access counts as off.
    params.conversationId = shown_ ? std::optional<QString>(shown_->id) : std::nullopt;
    params.isExternalEnabled = shown_ && shown_->isExternalEnabled;
    params.isReport = true;
    const MessageReactionGroups groups = reactionGroupsFor(me, report);
    params.reactionCounts = groups.emojiCounts;
    params.myReactions = groups.mine;
    params.allowCopy = policy.allowsCopy;
    params.showForward = manager && policy.allowsForward;
    params.showShareInfo = owner;
    // Editing depends on the report alone, while copy, forward and export also follow the
    // conversation's permission policy. Forwarding needs both the manager role and the policy's
    // consent.
    params.showEdit = isEditableReport(report);
    params.showEditHistory = true;
    params.showExportMarkdown = policy.allowsDownload;
    params.showDelete = report.isMe;
    params.commentTotal = report.commentsCount;

    // Without hover actions a long press is the way to the action sheet. It is anchored at the
    // middle of the bubble's top edge: a bubble at (40, 200) that is 300 wide gives (190, 200).
    if (!ScreenSizeUtil::hasHoverActions(&page_)) {
        params.onLongPress = guarded([this, report](QPoint topLeft, QSize size) {
            openActionSheet(report, QPoint(topLeft.x() + size.width() / 2, topLeft.y()));
        });
    }
    params.onReact = guarded([this, report](QString emoji) { reactToReport(report, emoji); });
    // The full emoji picker is offered on other people's reports only, while onReact above is set
    // for the viewer's own as well.
    if (!report.isMe) {
        params.onPickReaction =
            guarded([this, report](QPoint anchor) { showFullEmojiPicker(report, anchor); });
    }
    params.onComment = guarded([this, report] { showCommentPanel(report); });
    params.onOpenComments = params.onComment;
    params.onEditHistory = guarded([this, report] { showEditHistoryPanel(report); });
    if (params.showEdit) {
        params.onEdit = guarded([this, report] { showEditMessageSideSheet(report); });
    }
    // A failed report is discarded at once, without the confirmation that deleteReport asks for.
    // Both arms are wrapped in std::function because two lambdas have different types and the
    // conditional needs a common one.
    if (report.isMe) {
        params.onDelete =
            failedUnsent ? std::function<void()>(guarded([this, id] { discardFailedReport(id); }))
                         : std::function<void()>(guarded(
                               [this, id] { QCoro::Task<void> deleting = deleteReport(id); }));
    }
    // The local task in these lambdas is dropped right away. A QCoro task starts running when it
    // is created and carries on after its handle is gone, so the work is not cancelled.
    if (params.showForward) {
        params.onForward =
            guarded([this, id] { QCoro::Task<void> forwarding = forwardReport(id); });
    }
    if (owner) {
        params.onShareInfo =
            guarded([this, report] { QCoro::Task<void> sharing = shareInformation(report); });
    }
    if (params.showExportMarkdown) {
        params.onExportMarkdown = guarded([this, id] { exportReportMarkdown(id); });
    }
    // The plain translate action goes straight to English, and the second callback lets the user
    // choose another language.
    if (isTranslatableReport(report)) {
        params.onTranslate =
            guarded([this, report] { translateReport(report, QStringLiteral("en")); });
        params.onChangeTranslationLanguage =
            guarded([this, report] { changeTranslationLanguage(report); });
    }
    if (report.seeMore) {
        params.onSeeMore = guarded([this, id] {
            QCoro::Task<void> fetching =
                container_.read(messageListProvider(slug_)).notifier().seeMoreMessage(id);
        });
    }
    if (report.replyTo) {
        const QString quoted = report.replyTo->id;
        params.onReplyQuoteTap = guarded([this, quoted] { scrollToMessageById(quoted); });
    }
    if (failedUnsent) {
        params.onRetry = guarded([this, id] { retryFailedReport(id); });
    }
    // The page never starts an inline edit, but keeps the bubble's wired.
    const std::optional<ChatMessage>& editing = container_.read(editingMessageProvider).state();
    params.isEditing = editing && editing->id == id;
    // The saving flag in the message state covers the whole conversation, so it is combined with
    // isEditing to show progress on the edited bubble alone.
    params.isSavingEdit = params.isEditing && messageState().isEditing;
    params.onCancelEdit =
        guarded([this] { container_.read(editingMessageProvider).set(std::nullopt); });
    // The edit is started first and the editing state cleared straight after, so the inline editor
    // closes without waiting for the outcome.
    params.onSubmitEdit = guarded([this, id](QString text) {
        QCoro::Task<void> saving =
            container_.read(messageListProvider(slug_)).notifier().editMessage(id, text);
        container_.read(editingMessageProvider).set(std::nullopt);
    });
    return params;
}

// Shows the actions for a long-pressed report. A failed one gets just retry and discard, since the
// other actions would need a report that was really sent.
void ReportDetailPage::State::openActionSheet(const ChatMessage& report, QPoint anchor) {
    const LifetimeToken alive = guard_.token();
    auto guarded = [alive](std::function<void()> action) {
        return [alive, action = std::move(action)] {
            if (alive) {
                action();
            }
        };
    };
    const QString id = report.id;
    if (isFailedUnsentMessage(report)) {
        MessageActionSheetActions actions;
        actions.onRetry = guarded([this, id] { retryFailedReport(id); });
        QCoro::Task<void> sheet = showMessageActionBottomSheet(
            &page_, anchor, false, guarded([this, id] { discardFailedReport(id); }), actions);
        return;
    }
    // Taking the callbacks from bubbleParamsFor keeps the permission checks in one place. They are
    // already guarded, and those left empty there stay empty in the sheet.
    const ChatReportMessageBubble::Params params = bubbleParamsFor(report);
    MessageActionSheetActions actions;
    // onPickReaction is set for other people's reports only, so testing it keeps the picker out of
    // the sheet for the viewer's own.
    if (params.onPickReaction) {
        actions.onEmojiPickerTap = [this, alive, report](QPoint point) {
            if (alive) {
                showFullEmojiPicker(report, point);
            }
        };
    }
    actions.onComment = params.onComment;
    actions.onForward = params.onForward;
    actions.onShareInfo = params.onShareInfo;
    actions.onEdit = params.onEdit;
    actions.onEditHistory = params.onEditHistory;
    actions.onExportMarkdown = params.onExportMarkdown;
    actions.onTranslate = params.onTranslate;
    QCoro::Task<void> sheet =
        showMessageActionBottomSheet(&page_, anchor, false, params.onDelete, actions);
}

void ReportDetailPage::State::reactToReport(const ChatMessage& report, const QString& emoji) {
    QCoro::Task<void> reacting = container_.read(messageListProvider(slug_))
                                     .notifier()
                                     .reactMessage(emoji, report.id, viewerId(), viewerName());
}

// The dialog may report its choice after the page has gone, so the callback keeps its own copy of
// the report and tests the token before reacting.
void ReportDetailPage::State::showFullEmojiPicker(const ChatMessage& report, QPoint anchor) {
    const LifetimeToken alive = guard_.token();
    CommonEmojiPicker::showAsDialog(
        &page_,
        [this, alive, report](const QString& emoji) {
            if (alive) {
                reactToReport(report, emoji);
            }
        },
        anchor);
}

void ReportDetailPage::State::showCommentPanel(const ChatMessage& report) {
    QCoro::Task<void> showing = ReportCommentSideSheet::open(&page_, container_, report, slug_);
}

void ReportDetailPage::State::showEditHistoryPanel(const ChatMessage& report) {
    QCoro::Task<void> showing = ReportEditHistorySideSheet::open(&page_, container_, report);
}

// The id is taken by value because the coroutine outlives the call that started it, and a
// reference could dangle while the dialog is open.
QCoro::Task<void> ReportDetailPage::State::deleteReport(QString messageId) {
    const LifetimeToken alive = guard_.token();
    const AppLocalizations& texts = AppLocalizations::orEnglish(&page_);
    CommonConfirmDialogOptions options;
    options.title = texts.conversationTexts().delete_message_title();
    options.message = texts.conversationTexts().delete_message_confirm();
    options.confirmText = texts.delete_item();
    options.cancelText = texts.cancel();
    options.titleColor = QColor::fromRgba(kReportActionDestructive);
    options.confirmBgColor = QColor::fromRgba(kReportActionDestructive);
    QCoro::Task<bool> asking = showCommonConfirmDialog(&page_, options);
    const bool confirmed = co_await asking;
    // The token has to be tested before container_ is read below, as that member belongs to a
    // state that may have been destroyed during the dialog.
    if (!confirmed || !alive) {
        co_return;
    }
    MessageNotifier& notifier = container_.read(messageListProvider(slug_)).notifier();
    QCoro::Task<bool> deleting = notifier.deleteMessage(messageId);
    co_await deleting;
}

// Waits twice, first for the target conversation and then for the forwarding itself, and tests the
// token after each wait. Closing the picker without a target ends quietly, with no toast.
QCoro::Task<void> ReportDetailPage::State::forwardReport(QString messageId) {
    const LifetimeToken alive = guard_.token();
    QCoro::Task<std::optional<QString>> picking =
        showForwardConversationSideSheet(container_, &page_, slug_, QString());
    const std::optional<QString> target = co_await picking;
    if (!target || !alive) {
        co_return;
    }
    MessageNotifier& notifier = container_.read(messageListProvider(slug_)).notifier();
    QCoro::Task<bool> forwarding = notifier.forwardMessage(messageId, *target);
    const bool forwarded = co_await forwarding;
    if (!alive) {
        co_return;
    }
    // Texts are looked up after the waits, so the toast uses the language in force when it is
    // shown.
    const AppLocalizations& texts = AppLocalizations::orEnglish(&page_);
    if (forwarded) {
        AppToast::show(texts.conversationTexts().message_forwarded(),
                       {.isSuccess = true, .leadingIconSvg = kReportForwardIcon});
        co_return;
    }
    // The notifier returns only a bool, so the reason is taken from the message state, with a
    // general text if none is set there.
    const std::optional<QString> error = messageState().error;
    AppToast::show(error.value_or(texts.conversationTexts().failed_to_forward_message()),
                   {.isError = true});
}

// Creates a core memory from a report. The title comes from the readable text, while the content
// keeps the raw body with its formatting. If no title can be derived, an error toast is shown and
// no request is made.
QCoro::Task<void> ReportDetailPage::State::shareInformation(ChatMessage report) {
    const LifetimeToken alive = guard_.token();
    const AppLocalizations& texts = AppLocalizations::orEnglish(&page_);
    const QString title = reportShareTitle(deltaToReadableText(report.content));
    if (title.isEmpty()) {
        AppToast::show(texts.conversationTexts().no_messages_yet(), {.isError = true});
        co_return;
    }
    CreateCoreMemoryRequest request;
    request.type = CoreMemoryType::memory;
    request.title = title;
    request.content = report.content;
    request.audienceMode = CoreMemoryAudienceMode::all;
    // The local shared pointer keeps the use case alive while the coroutine is suspended, even if
    // the provider lets go of it meanwhile.
    const std::shared_ptr<CreateCoreMemoryUseCase> useCase =
        container_.read(createCoreMemoryUseCaseProvider);
    QCoro::Task<Result<CoreMemoryModel>> creating = useCase->call(std::move(request));
    const Result<CoreMemoryModel> result = co_await creating;
    if (!alive) {
        co_return;
    }
    if (result.isSuccess()) {
        AppToast::show(texts.action_share_information(), {.isSuccess = true});
    } else {
        AppToast::show(result.failure()->message, {.isError = true});
    }
}

// Only starts the export. Success and failure are announced by onMarkdownExportState.
void ReportDetailPage::State::exportReportMarkdown(const QString& messageId) {
    QCoro::Task<void> exporting = container_.read(messageMarkdownExportProvider(slug_))
                                      .exportMessage(AppLocalizations::orEnglish(&page_)
                                                         .conversationTexts()
                                                         .markdown_export_attachments_heading(),
                                                     messageId);
}

// Shows one toast per export result by comparing the new state with the last one. The new state is
// stored before anything else, so if acknowledging the result leads to another call, that call
// already compares against it.
void ReportDetailPage::State::onMarkdownExportState(const MessageMarkdownExportState& next) {
    const std::optional<MessageMarkdownExportState> previous = std::exchange(previousExport_, next);
    const AppLocalizations& texts = AppLocalizations::orEnglish(&page_);
    auto& exporter = container_.read(messageMarkdownExportProvider(slug_));
    // Reacts to the change, not the value: justSaved going from false to true shows the toast,
    // while true followed by true shows nothing.
    if (next.justSaved && !(previous && previous->justSaved)) {
        AppToast::show(texts.file_saved_successfully(), {.isSuccess = true});
        exporter.acknowledgeResult();
        return;
    }
    // A failure is announced if it is new or differs from the previous one, so writeFailed twice
    // in a row gives a single toast.
    if (next.failure && !(previous && previous->failure == next.failure)) {
        AppToast::show(next.failure == MessageMarkdownExportFailure::writeFailed
                           ? texts.error_saving_file_to_device()
                           : texts.conversationTexts().failed_to_export_message(),
                       {.isError = true});
        exporter.acknowledgeResult();
    }
}

namespace {

// The request carries the readable text; the source stays the raw body, by which the bubble
// looks the translation up. A failure reaches the page through the store's error.
QCoro::Task<bool> translateReportInto(ProviderContainer& container, ChatMessage report,
                                      QString languageCode) {
    QCoro::Task<bool> translating = container.read(textTranslationProvider)
                                        .translate(report.id, languageCode, report.content,
                                                   deltaToReadableText(report.content));
    const bool translated = co_await translating;
    co_return translated;
}

// Gives the language sheet an already finished refusal. With it the callback below can stay a
// plain function that returns a task, so its captures are not needed after it returns.
QCoro::Task<bool> refusedReportTranslation() {
    co_return false;
}

} // namespace

// Needs no token: the coroutine works on its own copy of the report and on the container, and does
// not touch the page.
void ReportDetailPage::State::translateReport(const ChatMessage& report,
                                              const QString& languageCode) {
    QCoro::Task<bool> translating = translateReportInto(container_, report, languageCode);
    Q_UNUSED(translating);
}

void ReportDetailPage::State::changeTranslationLanguage(const ChatMessage& report) {
    const LifetimeToken alive = guard_.token();
    ProviderContainer* container = &container_;
    // The sheet stays open until the translation is stored.
    QCoro::Task<std::optional<QString>> choosing = showTranslateLanguageSideSheet(
        &page_, container_,
        [alive, container, report](QString code) -> QCoro::Task<bool> {
            // The sheet can outlive the page state, and then the choice is refused with false
            // instead of starting a translation.
            if (!alive) {
                return refusedReportTranslation();
            }
            return translateReportInto(*container, report, std::move(code));
        },
        AppLocalizations::orEnglish(&page_).conversationTexts().translate_message_title());
    Q_UNUSED(choosing);
}

void ReportDetailPage::State::retryFailedReport(const QString& messageId) {
    QCoro::Task<void> retrying =
        container_.read(messageListProvider(slug_)).notifier().retryMessage(messageId);
}

void ReportDetailPage::State::discardFailedReport(const QString& messageId) {
    container_.read(messageListProvider(slug_)).notifier().dismissFailedMessage(messageId);
}
