/*
 * Shows a report with its comment thread and lets the viewer reply, react, and edit or delete
 * their own comments. The thread's notifier, found by report id and slug, holds the comments and
 * the loading, sending, saving and error state; user actions call it, and its changes come back
 * through onState, which rebuilds the list only when something it draws has changed. New comments
 * come from the input bar, where picked mentions stay as plain "@Name" until sending turns them
 * into tokens. Inline edits go through a separate mention controller that belongs to the sheet, so
 * the typed text outlives a rebuild of the rows.
 */
#include "features/conversation/presentation/report/widgets/report_comment_side_sheet.h"

#include "common_widget/app_loading_indicator.h"
#include "common_widget/buttons/action_chip_button.h"
#include "common_widget/buttons/ink_icon_button.h"
#include "common_widget/common_svg.h"
#include "common_widget/delta_content/delta_content.h"
#include "common_widget/dialogs/common_info_dialog.h"
#include "common_widget/emoji/common_emoji_picker.h"
#include "common_widget/images/common_cached_avatar.h"
#include "common_widget/images/image_cache_provider.h"
#include "features/auth/presentation/session_providers.h"
#include "features/conversation/domain/entities/mentionable_user.h"
#include "features/conversation/presentation/providers/mention_input_notifier.h"
#include "features/conversation/presentation/report/providers/report_providers.h"
#include "features/conversation/presentation/widgets/bubble/message_bubble_shell.h"
#include "features/conversation/presentation/widgets/bubble/message_footer_elements.h"
#include "features/conversation/presentation/widgets/bubble/reply_message_widget.h"
#include "features/conversation/presentation/widgets/composer/mention_text_editing_controller.h"
#include "features/conversation/presentation/widgets/composer/mention_text_field.h"
#include "features/conversation/presentation/widgets/member_mention_suggestion_overlay.h"
#include "l10n/app_localizations.h"
#include "l10n/app_localizations_ext.h"
#include "l10n/texts/conversation_texts.h"
#include "shared/side_sheet/app_side_sheet.h"
#include "shared/theme/app_text_scale.h"
#include "shared/theme/message_row_look.h"
#include "shared/toast/app_toast.h"
#include "utils/common/sender_avatar_color.h"
#include "utils/format/date_time_parser.h"
#include "utils/layout/screen_size_util.h"

#include "framework/navigation/navigator.h"
#include "framework/state/provider_container.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Share of the window width on desktop sizes: a window 1400 wide gives a sheet 490 wide.
constexpr double kCommentSheetDesktopShare = 0.35;
// Together with the slug this forms the key of the mention picker's state. Every read and listen
// in this class must use the same pair, or typing would feed one picker while the overlay watched
// another.
const QString kCommentMentionScope = QStringLiteral("report_comment");

// The pixel size passes through AppTextScale, so callers give the unscaled size. The scale is read
// once, when the label is made.
QLabel* commentSheetLabel(const QString& text, QWidget* parent, int pixelSize = 13,
                          bool bold = false) {
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setPixelSize(AppTextScale::scaled(pixelSize));
    if (bold) {
        font.setWeight(QFont::DemiBold);
    }
    label->setFont(font);
    return label;
}

// The check icon, the relative time and, for an edited text, "Edited" in italics.
QWidget* commentSheetFooter(const QDateTime& createdAt, bool edited, QWidget* parent) {
    auto* footer = new QWidget(parent);
    auto* row = new QHBoxLayout(footer);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    const QColor muted = footer->palette().color(QPalette::PlaceholderText);
    row->addWidget(new CommonSvg(QStringLiteral("assets/svgs/markup_crop_confirm_icon.svg"), 12, 12,
                                 muted, footer));
    // The relative time is worked out when the footer is built and stays as it is until the row is
    // built again.
    QLabel* when = commentSheetLabel(timeAgo(createdAt), footer, 11);
    when->setObjectName(QStringLiteral("comment-time"));
    row->addWidget(when);
    if (edited) {
        QLabel* mark = commentSheetLabel(
            AppLocalizations::orEnglish(parent).conversationTexts().bubble_edited(), footer, 11);
        mark->setObjectName(QStringLiteral("comment-edited"));
        QFont italic = mark->font();
        italic.setItalic(true);
        mark->setFont(italic);
        row->addWidget(mark);
    }
    row->addStretch(1);
    return footer;
}

} // namespace

// Builds the widgets first and subscribes afterwards, because onState, refreshInputBar and
// refreshMentionOverlay use the title, list column, overlay and send widgets without null checks.
// The container is kept by reference and must outlive the sheet.
ReportCommentSideSheet::ReportCommentSideSheet(ProviderContainer& container, ChatMessage report,
                                               QString slug, std::function<void()> onClose,
                                               QWidget* parent)
    : QWidget(parent), container_(container), report_(std::move(report)), slug_(std::move(slug)),
      onClose_(std::move(onClose)) {
    setObjectName(QStringLiteral("reportCommentSideSheet"));
    editController_ = new MentionTextEditingController(this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // Header.
    auto* header = new QWidget(this);
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(16, 12, 12, 12);
    title_ = commentSheetLabel(QString(), header, 16, true);
    title_->setObjectName(QStringLiteral("comment-sheet-title"));
    auto* close = new InkIconButton(QStringLiteral("assets/svgs/cross_icon.svg"), header);
    close->setObjectName(QStringLiteral("comment-sheet-close"));
    close->setAccessibleName(AppLocalizations::orEnglish(this).cancel());
    close->setOnTap([this] {
        if (onClose_) {
            onClose_();
        }
    });
    headerRow->addWidget(title_, 1);
    headerRow->addWidget(close);
    column->addWidget(header);

    // The list.
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    listHost_ = new QWidget(scroll);
    listColumn_ = new QVBoxLayout(listHost_);
    listColumn_->setContentsMargins(16, 8, 16, 8);
    listColumn_->setSpacing(10);
    scroll->setWidget(listHost_);
    column->addWidget(scroll, 1);

    // The mention list, then the input bar.
    mentionOverlay_ = new MemberMentionSuggestionOverlay(
        container_, [this](const MentionableUser& person) { onMentionSelected(person); }, this);
    // The overlay sits in the column between the list and the input bar, so opening it takes
    // height from the list instead of covering the input.
    mentionOverlay_->hide();
    column->addWidget(mentionOverlay_);

    auto* bar = new QFrame(this);
    bar->setObjectName(QStringLiteral("comment-input-bar"));
    // The selector names this one frame, so the border is not inherited by the text box and
    // buttons inside it.
    bar->setStyleSheet(QStringLiteral(
        "#comment-input-bar { border: 1px solid palette(mid); border-radius: 8px; }"));
    auto* barColumn = new QVBoxLayout(bar);
    barColumn->setContentsMargins(10, 6, 10, 6);
    input_ = new QPlainTextEdit(bar);
    input_->setObjectName(QStringLiteral("comment-input"));
    input_->setPlaceholderText(
        AppLocalizations::orEnglish(this).conversationTexts().composer_say_something());
    input_->setFrameShape(QFrame::NoFrame);
    const int line = input_->fontMetrics().lineSpacing();
    // Room for three lines of text plus 12 pixels: a line spacing of 17 gives 63. Longer text
    // scrolls inside the box.
    input_->setFixedHeight(line * 3 + 12);
    input_->installEventFilter(this);
    barColumn->addWidget(input_);
    auto* sendRow = new QHBoxLayout();
    sendRow->addStretch(1);
    auto* send = new InkIconButton(QStringLiteral("assets/svgs/message_send_icon.svg"), bar);
    send->setObjectName(QStringLiteral("comment-send"));
    send->setIconSize(22);
    send->setOnTap([this] {
        if (hasText_) {
            QCoro::Task<void> sending = sendComment();
        }
    });
    send_ = send;
    // The spinner and the send button share one place in the row; refreshInputBar shows exactly
    // one of them.
    sending_ = new AppLoadingIndicator(22, 2, QColor(), bar);
    sending_->hide();
    sendRow->addWidget(sending_);
    sendRow->addWidget(send_);
    barColumn->addLayout(sendRow);
    auto* barMargin = new QWidget(this);
    auto* barMarginLayout = new QVBoxLayout(barMargin);
    barMarginLayout->setContentsMargins(12, 8, 12, 12);
    barMarginLayout->addWidget(bar);
    column->addWidget(barMargin);

    QObject::connect(input_, &QPlainTextEdit::textChanged, this, [this] { handleInputChanged(); });
    // Moving the caret without typing can also enter or leave a mention, so the picker is told
    // about caret moves as well as text changes.
    QObject::connect(input_, &QPlainTextEdit::cursorPositionChanged, this, [this] {
        container_.read(mentionInputNotifierProvider({kCommentMentionScope, slug_}))
            .onTextChanged(input_->toPlainText(), input_->textCursor().position());
    });

    container_.listen(commentListProvider(key()), this,
                      [this](const CommentState& state) { onState(state); });
    container_.listen(mentionInputNotifierProvider({kCommentMentionScope, slug_}), this,
                      [this] { refreshMentionOverlay(); });
    // The viewer's id decides which rows get edit and delete buttons, yet it is not part of the
    // comment state. Dropping shownComments_ makes the comparison in onState fail, which forces a
    // rebuild for the new session.
    container_.listen(sessionProvider, this, [this] {
        shownComments_.reset();
        onState(thread().state());
    });
    // Draws the current state straight away. shownComments_ is still empty here, so this call
    // builds the list for the first time.
    onState(thread().state());
    refreshInputBar();
}

ReportCommentSideSheet::~ReportCommentSideSheet() = default;

// Opens the sheet and completes when the side sheet's task does. The report and slug are taken by
// value, then moved into the sheet.
QCoro::Task<void> ReportCommentSideSheet::open(QWidget* context, ProviderContainer& container,
                                               ChatMessage report, QString slug) {
    QPointer<QWidget> page(context);
    // The close callback may run after the page that opened the sheet is gone, so it holds a
    // guarded pointer and does nothing once that page has been destroyed.
    auto* sheet = new ReportCommentSideSheet(container, std::move(report), std::move(slug), [page] {
        if (page) {
            if (Navigator* navigator = Navigator::of(page)) {
                navigator->pop();
            }
        }
    });
    QWidget* window = context->window();
    const double width = ScreenSizeUtil::isDesktopSize(context)
                             ? window->width() * kCommentSheetDesktopShare
                             : double(window->width());
    QCoro::Task<QVariant> shown = AppSideSheet::right(context, sheet, width);
    co_await shown;
}

// Comments are kept per report and slug, so two reports in one conversation have separate threads.
CommentThreadKey ReportCommentSideSheet::key() const {
    return CommentThreadKey{report_.id, slug_};
}

// Looks the notifier up in the container on each call instead of keeping a pointer to it.
CommentNotifier& ReportCommentSideSheet::thread() const {
    return container_.read(commentListProvider(key()));
}

QString ReportCommentSideSheet::viewerId() const {
    return container_.read(sessionProvider).state().userId();
}

// Zero, one and several replies each have their own text; only the last takes the number, so 5 is
// passed on as "5".
QString ReportCommentSideSheet::titleFor(int count, const QWidget* context) {
    const AppLocalizations& texts = AppLocalizations::orEnglish(context);
    if (count == 0) {
        return texts.conversationTexts().reply();
    }
    if (count == 1) {
        return texts.conversationTexts().report_comment_one_reply();
    }
    return texts.conversationTexts().report_comment_replies(QString::number(count));
}

bool ReportCommentSideSheet::showsEdited(const CommentResponse& comment) {
    // Allows two seconds between the two stamps before a comment counts as edited. Created at
    // 10:00:00 and updated at 10:00:02 shows no mark; updated at 10:00:03 does.
    return comment.updatedAt > comment.createdAt.addSecs(2);
}

// Turns each bare "@Name" of a picked person into "@[Name](id)". With the pair (u1, Ann), "Hi
// @Ann" becomes "Hi @[Ann](u1)". Names that were typed but not picked stay plain text.
QString ReportCommentSideSheet::substituteMentionTokens(QString text,
                                                        const QList<MentionPair>& picked) {
    // Longer names go first because one name may begin another. With Ann (u1) and Ann Lee (u2)
    // picked, "@Ann Lee" becomes "@[Ann Lee](u2)"; taking Ann first would give "@[Ann](u1) Lee".
    QList<MentionPair> longestFirst = picked;
    std::stable_sort(longestFirst.begin(), longestFirst.end(),
                     [](const MentionPair& a, const MentionPair& b) {
                         return a.second.size() > b.second.size();
                     });
    for (const auto& [id, name] : longestFirst) {
        // A token already written keeps its name after "@[": only a bare "@Name" is taken.
        const QString plain = QStringLiteral("@") + name;
        // Both values go in through a single arg call, so a name that itself contains "%2" is not
        // mistaken for a place marker.
        const QString token = QStringLiteral("@[%1](%2)").arg(name, id);
        QString out;
        qsizetype from = 0;
        while (true) {
            // The search resumes after the text just replaced and the result is gathered in a
            // separate string, so one pass never scans its own output and the loop ends.
            const qsizetype at = text.indexOf(plain, from);
            if (at < 0) {
                break;
            }
            out += text.mid(from, at - from);
            out += token;
            from = at + plain.size();
        }
        out += text.mid(from);
        text = out;
    }
    return text;
}

// Brings title, errors, list and input bar in line with the thread's state. It runs on every
// change of the thread, on a session change and once from the constructor.
void ReportCommentSideSheet::onState(const CommentState& state) {
    title_->setText(titleFor(int(state.comments.size()), this));
    // Each new error is shown once, then cleared.
    if (state.error && state.error != lastError_) {
        // Remembered before the toast and clearError, so that if clearing notifies this method
        // again, the same error is not shown twice.
        lastError_ = state.error;
        AppToast::show(
            AppLocalizationsExt::resolve_api_error(AppLocalizations::orEnglish(this), *state.error),
            AppToast::Options{.isError = true});
        thread().clearError();
        return;
    }
    // Once the state carries no error this empties lastError_, so the same error can be shown
    // again if it happens later.
    lastError_ = state.error;
    const bool saving = state.isEditing;
    // Compares what the list last drew with what it would draw now. A change of isSending alone is
    // not among these values, so sending swaps the send button for the spinner without rebuilding
    // the rows.
    if (!shownComments_ || *shownComments_ != state.comments || shownLoading_ != state.isLoading ||
        shownEditing_ != editingId_ || shownSaving_ != saving) {
        rebuildList();
    }
    refreshInputBar();
}

// Finds the row of a comment as last built. Gives null for an unknown id, while the thread is
// loading, and for a row that has already been destroyed.
QWidget* ReportCommentSideSheet::commentRow(const QString& commentId) const {
    for (const auto& [id, row] : rows_) {
        if (id == commentId) {
            return row;
        }
    }
    return nullptr;
}

// Throws away all rows and builds them again from the thread's state. The shown values are
// recorded first so that onState can tell whether a later state needs another rebuild; anything
// new that affects how rows look must be added both here and to that comparison.
void ReportCommentSideSheet::rebuildList() {
    const CommentState& state = thread().state();
    shownComments_ = state.comments;
    shownLoading_ = state.isLoading;
    shownEditing_ = editingId_;
    shownSaving_ = state.isEditing;
    rows_.clear();
    // Rebuilds are often started by a button inside one of these rows, such as edit or cancel.
    // Deleting the row at once would destroy the button while its handler is still running, so
    // widgets are hidden now and deleted later from the event loop. The layout item does not own
    // its widget and is deleted separately.
    while (QLayoutItem* item = listColumn_->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    // While loading, the spinner is the only item: the report card and the empty text are left
    // out, and rows_ stays empty.
    if (state.isLoading) {
        listColumn_->addWidget(AppLoadingIndicator::centered(35, listHost_), 1);
        return;
    }
    listColumn_->addWidget(buildParentMessageCard(listHost_));
    listColumn_->addSpacing(16);
    if (state.comments.isEmpty()) {
        QLabel* empty = commentSheetLabel(
            AppLocalizations::orEnglish(this).conversationTexts().report_comment_empty(), listHost_,
            13);
        empty->setObjectName(QStringLiteral("comment-empty"));
        empty->setAlignment(Qt::AlignCenter);
        listColumn_->addWidget(empty);
    } else {
        for (const CommentResponse& comment : state.comments) {
            QWidget* row = buildCommentItem(comment, listHost_);
            rows_.append({comment.id, QPointer<QWidget>(row)});
            listColumn_->addWidget(row);
        }
    }
    listColumn_->addStretch(1);
}

// Draws the report itself above its comments. It uses the copy of the message given at
// construction, so later changes to the report do not show here.
QWidget* ReportCommentSideSheet::buildParentMessageCard(QWidget* parent) {
    auto* card = new QFrame(parent);
    card->setObjectName(QStringLiteral("comment-report-card"));
    card->setStyleSheet(QStringLiteral(
        "#comment-report-card { border: 1px solid palette(mid); border-radius: 10px; }"));
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(12, 10, 12, 10);
    auto* senderRow = new QHBoxLayout();
    senderRow->addWidget(new CommonCachedAvatar(
        container_, report_.senderAvatar.value_or(QString()), 14, report_.senderName, card));
    QLabel* name = commentSheetLabel(report_.senderName, card, 13, true);
    QPalette palette = name->palette();
    palette.setColor(QPalette::WindowText, senderAvatarColor(report_.senderName));
    name->setPalette(palette);
    senderRow->addWidget(name, 1);
    column->addLayout(senderRow);
    DeltaContentOptions options;
    options.content = report_.content;
    options.messageId = report_.id;
    MentionProfiles profiles;
    // An empty avatar string becomes an absent value, so the content widget receives "no picture"
    // rather than a blank address.
    for (const auto& [id, avatar] : replyQuoteMentionProfiles(report_.mentions).asKeyValueRange()) {
        profiles.insert(id, avatar.isEmpty() ? std::nullopt : std::optional<QString>(avatar));
    }
    options.mentionProfiles = profiles;
    auto* content = new DeltaContent(&container_, options, card);
    content->setObjectName(QStringLiteral("comment-report-content"));
    column->addWidget(content);
    column->addWidget(commentSheetFooter(report_.createdAt, report_.wasEdited, card));
    return card;
}

// Builds one row: react button, bubble, avatar. The bubble holds either the content with its
// footer and reactions or, for the comment being edited, the inline field in their place.
QWidget* ReportCommentSideSheet::buildCommentItem(const CommentResponse& comment, QWidget* parent) {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    const QColor iconColor = palette().color(QPalette::WindowText);
    const QColor fill = palette().color(QPalette::AlternateBase);
    auto* row = new QWidget(parent);
    row->setObjectName(QStringLiteral("comment-") + comment.id);
    auto* rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    rowLayout->setAlignment(Qt::AlignTop);

    // The callbacks hold a guarded pointer because the emoji picker opened from here can still
    // answer after the sheet has been closed. They also copy the comment, since the list it came
    // from changes with the thread.
    QPointer<ReportCommentSideSheet> self(this);
    auto* react = new ActionChipButton(
        QStringLiteral("assets/svgs/laughing_emoji_icon.svg"),
        texts.conversationTexts().action_react(),
        [self, comment] {
            if (!self) {
                return;
            }
            CommonEmojiPicker::showAsDialog(self, [self, comment](const QString& emoji) {
                if (self) {
                    self->onReactionTap(comment, emoji);
                }
            });
        },
        iconColor, fill, row);
    react->setObjectName(QStringLiteral("comment-react"));
    react->setFixedSize(24, 24);
    rowLayout->addWidget(react, 0, Qt::AlignTop);

    auto* bubble = new QFrame(row);
    bubble->setObjectName(QStringLiteral("comment-bubble"));
    bubble->setStyleSheet(
        QStringLiteral("#comment-bubble { background: palette(alternate-base); border-radius: "
                       "10px; }"));
    auto* bubbleColumn = new QVBoxLayout(bubble);
    bubbleColumn->setContentsMargins(10, 8, 10, 8);
    auto* nameRow = new QHBoxLayout();
    QLabel* name = commentSheetLabel(comment.name, bubble, 13, true);
    QPalette namePalette = name->palette();
    namePalette.setColor(QPalette::WindowText, senderAvatarColor(comment.name));
    name->setPalette(namePalette);
    nameRow->addWidget(name, 1);
    const bool editing = editingId_ == comment.id;
    // Only the viewer's own comments can be edited or deleted, and both buttons go away while the
    // comment is being edited.
    if (comment.userId == viewerId() && !editing) {
        auto* edit = new ActionChipButton(
            QStringLiteral("assets/svgs/edit.svg"), texts.edit_item(),
            [self, comment] {
                if (self) {
                    self->startEditing(comment);
                }
            },
            iconColor, fill, bubble);
        edit->setObjectName(QStringLiteral("comment-edit"));
        edit->setFixedSize(24, 24);
        auto* remove = new ActionChipButton(
            QStringLiteral("assets/svgs/trash_icon.svg"), texts.delete_item(),
            [self, id = comment.id] {
                if (self) {
                    self->confirmDeleteComment(id);
                }
            },
            iconColor, fill, bubble);
        remove->setObjectName(QStringLiteral("comment-delete"));
        remove->setFixedSize(24, 24);
        nameRow->addWidget(edit);
        nameRow->addWidget(remove);
    }
    bubbleColumn->addLayout(nameRow);
    if (editing) {
        bubbleColumn->addWidget(buildInlineEditField(comment, bubble));
    } else {
        DeltaContentOptions options;
        options.content = comment.content;
        auto* content = new DeltaContent(&container_, options, bubble);
        content->setObjectName(QStringLiteral("comment-content"));
        bubbleColumn->addWidget(content);
        bubbleColumn->addWidget(
            commentSheetFooter(comment.createdAt, showsEdited(comment), bubble));
        if (!comment.reactions.isEmpty()) {
            // Groups the reactions by type. The list keeps the order in which types first appear,
            // which a hash would lose, while the hash gathers the names. Ann with type a, Bo with
            // b and Cy with a give the counts (a, 2), (b, 1) and the names Ann, Cy under a.
            QList<std::pair<QString, int>> counts;
            QHash<QString, QStringList> names;
            for (const CommentReact& react : comment.reactions) {
                auto found = std::find_if(counts.begin(), counts.end(),
                                          [&](const auto& c) { return c.first == react.type; });
                if (found == counts.end()) {
                    counts.append({react.type, 1});
                } else {
                    ++found->second;
                }
                names[react.type].append(react.name);
            }
            // The chips are painted by a pane of their own, as under a message.
            auto* chips = new MessageElementPane(bubble);
            chips->setObjectName(QStringLiteral("comment-reactions"));
            auto* chipLine = new QHBoxLayout(chips);
            chipLine->setContentsMargins(0, 0, 0, 0);
            chipLine->addItem(new ReactionChipRow(
                counts,
                [self, comment](const QString& emoji) {
                    if (self) {
                        self->onReactionTap(comment, emoji);
                    }
                },
                false, names, MessageRowLook::of(bubble)));
            bubbleColumn->addWidget(chips);
        }
    }
    rowLayout->addWidget(bubble, 1);
    rowLayout->addWidget(new CommonCachedAvatar(container_, comment.profile.value_or(QString()), 14,
                                                comment.name, row),
                         0, Qt::AlignTop);
    return row;
}

// The field works on the shared edit controller, which must already hold the comment's text. When
// the list is rebuilt during an edit, a new field takes over the same controller and the typed
// text is kept.
QWidget* ReportCommentSideSheet::buildInlineEditField(const CommentResponse& comment,
                                                      QWidget* parent) {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    auto* box = new QWidget(parent);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    auto* field = new MentionTextField(editController_, container_.read(imageCacheProvider), box);
    field->setObjectName(QStringLiteral("comment-edit-field"));
    field->setHintText(texts.conversationTexts().report_comment_edit_hint());
    field->setLineRange(1, 3);
    const QString id = comment.id;
    // Enter on the main keys or the keypad submits. Shift+Enter and all other keys return false,
    // which leaves them to the field.
    field->keyHandler = [this, id](QKeyEvent* event) {
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
            !(event->modifiers() & Qt::ShiftModifier)) {
            submitEdit(id);
            return true;
        }
        return false;
    };
    column->addWidget(field);
    auto* buttons = new QHBoxLayout();
    buttons->addStretch(1);
    auto* cancel = new QPushButton(texts.cancel(), box);
    cancel->setObjectName(QStringLiteral("comment-edit-cancel"));
    cancel->setFlat(true);
    QObject::connect(cancel, &QPushButton::clicked, this, [this] { cancelEditing(); });
    auto* update = new QPushButton(texts.update(), box);
    update->setObjectName(QStringLiteral("comment-edit-update"));
    update->setFlat(true);
    // Disabled while an earlier edit is being saved. onState rebuilds the list when that flag
    // changes, which brings the button up to date.
    update->setEnabled(!thread().state().isEditing);
    QObject::connect(update, &QPushButton::clicked, this, [this, id] { submitEdit(id); });
    buttons->addWidget(cancel);
    buttons->addWidget(update);
    column->addLayout(buttons);
    // The box is not yet in its row at this point, so taking focus is queued until the rebuild is
    // done. Because the field is the receiver, the call is dropped if the field is destroyed
    // first.
    QMetaObject::invokeMethod(field, qOverload<>(&QWidget::setFocus), Qt::QueuedConnection);
    return box;
}

// Seeds the controller before rebuilding, since the rebuild creates the field that shows it. There
// is a single editingId_, so starting on another comment ends the earlier edit without saving it.
void ReportCommentSideSheet::startEditing(const CommentResponse& comment) {
    editController_->seedFromRaw(comment.content);
    editingId_ = comment.id;
    rebuildList();
}

void ReportCommentSideSheet::cancelEditing() {
    editController_->clear();
    editingId_.reset();
    rebuildList();
}

// An empty or blank text is ignored and the field stays open; removing a comment goes through the
// delete button instead.
void ReportCommentSideSheet::submitEdit(const QString& commentId) {
    const QString text = editController_->text().trimmed();
    if (text.isEmpty()) {
        return;
    }
    // Must be read before the rebuild takes the field away: the controller's visible text is
    // turned into the stored form with its mentions, the reverse of the seeding in startEditing.
    const QString wire = editController_->expandMentionPlaceholders(text);
    // The field closes at once; the old text shows until the server answers.
    editingId_.reset();
    rebuildList();
    QCoro::Task<void> editing = thread().editComment(commentId, wire);
}

// Works as a toggle: if the viewer already has this emoji on the comment, that reaction is removed
// by its own id, otherwise a new one is added. Other people's reactions of the same type play no
// part. If the thread no longer has the comment, the row's copy is used.
void ReportCommentSideSheet::onReactionTap(const CommentResponse& comment, const QString& emoji) {
    const QString me = viewerId();
    // Read the comment as the thread holds it now; the row may be older.
    CommentResponse current = comment;
    for (const CommentResponse& c : thread().state().comments) {
        if (c.id == comment.id) {
            current = c;
        }
    }
    for (const CommentReact& react : current.reactions) {
        if (react.userId == me && react.type == emoji) {
            QCoro::Task<void> removing = thread().removeCommentReact(current.id, react.id);
            return;
        }
    }
    QCoro::Task<void> reacting = thread().reactComment(current.id, emoji);
}

// Asks first and deletes only from the dialog's confirm button; cancelling just closes the dialog.
void ReportCommentSideSheet::confirmDeleteComment(const QString& commentId) {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    CommonInfoDialogOptions options;
    options.title = texts.conversationTexts().report_comment_delete_title();
    options.message = texts.conversationTexts().report_comment_delete_message();
    options.isSuccess = false;
    options.okText = texts.delete_item();
    QPointer<ReportCommentSideSheet> self(this);
    // The dialog closes before the request starts, so it does not wait for the server. The guard
    // covers a sheet that is destroyed while the dialog is still open.
    options.onOk = [self, commentId](CommonInfoDialog* dialog) {
        dialog->closeWith();
        if (self) {
            QCoro::Task<void> deleting = self->thread().deleteComment(commentId);
        }
    };
    options.onCancel = [](CommonInfoDialog* dialog) { dialog->closeWith(); };
    auto* dialog = new CommonInfoDialog(std::move(options));
    dialog->setObjectName(QStringLiteral("comment-delete-dialog"));
    QCoro::Task<QVariant> shown = showCommonInfoDialog(this, dialog);
}

// ---- the input bar ----

void ReportCommentSideSheet::handleInputChanged() {
    container_.read(mentionInputNotifierProvider({kCommentMentionScope, slug_}))
        .onTextChanged(input_->toPlainText(), input_->textCursor().position());
    // Spaces and line breaks alone do not count as text. The bar is refreshed only when this
    // answer flips, not on every key.
    const bool hasText = !input_->toPlainText().trimmed().isEmpty();
    if (hasText != hasText_) {
        hasText_ = hasText;
        refreshInputBar();
    }
}

// Applies the sending flag and hasText_ to the send button. Called from onState when the thread
// changes and from handleInputChanged when the box becomes empty or filled.
void ReportCommentSideSheet::refreshInputBar() {
    const bool sending = thread().state().isSending;
    sending_->setVisible(sending);
    send_->setVisible(!sending);
    send_->setEnabled(hasText_);
    // The opacity effect is made on the first call and reused afterwards; the button owns it once
    // it is set.
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(send_->graphicsEffect());
    if (!effect) {
        effect = new QGraphicsOpacityEffect(send_);
        send_->setGraphicsEffect(effect);
    }
    effect->setOpacity(hasText_ ? 1.0 : 0.35);
}

// The suggestions are handed over only while the picker is open; when it closes, the overlay is
// simply hidden with its old values.
void ReportCommentSideSheet::refreshMentionOverlay() {
    const auto& picker =
        container_.read(mentionInputNotifierProvider({kCommentMentionScope, slug_})).state();
    if (picker.isOpen) {
        mentionOverlay_->setValues(picker.filtered, picker.isLoading, picker.error, 0);
    }
    mentionOverlay_->setVisible(picker.isOpen);
}

// Puts the chosen name into the input and remembers who it stands for. The box shows only the
// name, so the id needed at sending time lives in picked_.
void ReportCommentSideSheet::onMentionSelected(const MentionableUser& person) {
    MentionInputNotifier& picker =
        container_.read(mentionInputNotifierProvider({kCommentMentionScope, slug_}));
    if (const std::optional<MentionInputNotifier::Insertion> insertion =
            picker.buildInsertion(input_->toPlainText(), person)) {
        input_->setPlainText(insertion->text);
        QTextCursor cursor = input_->textCursor();
        // QTextCursor rejects a position beyond the end of the text, so the caret is held to the
        // text's length. Replacing the whole text has moved it, which is why it is set again.
        cursor.setPosition(std::min<int>(insertion->caret, int(insertion->text.size())));
        input_->setTextCursor(cursor);
    }
    // Recorded once per person, however often they are mentioned, because the substitution
    // replaces every occurrence of the name.
    const MentionPair pair{person.id, person.name};
    if (!picked_.contains(pair)) {
        picked_.append(pair);
    }
}

// Sends the trimmed input as a new comment; blank input is ignored. Both the send button and the
// Enter key end up here.
QCoro::Task<void> ReportCommentSideSheet::sendComment() {
    const auto& picker =
        container_.read(mentionInputNotifierProvider({kCommentMentionScope, slug_})).state();
    // With suggestions on show, sending picks the first one instead and leaves the text in the box
    // for a further send. An open picker without matches does not hold the comment back.
    if (picker.isOpen && !picker.filtered.isEmpty()) {
        onMentionSelected(picker.filtered.first());
        co_return;
    }
    const QString text = input_->toPlainText().trimmed();
    if (text.isEmpty()) {
        co_return;
    }
    const QString wire = substituteMentionTokens(text, picked_);
    // The text to send is already built, so the box and the picks can be emptied before waiting.
    // Clearing the box fires textChanged, which resets hasText_ and dims the button. Picks left
    // behind would turn the same names into mentions in the next comment.
    input_->clear();
    picked_.clear();
    CommentNotifier& notifier = thread();
    QCoro::Task<void> creating = notifier.createComment(wire);
    // Nothing follows the wait, so no member of the sheet is touched when this coroutine resumes.
    co_await creating;
}

// Sees the input's keys before the text box does; returning true keeps the key from adding a line
// break.
bool ReportCommentSideSheet::eventFilter(QObject* watched, QEvent* event) {
    if (watched == input_ && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // The main Enter key sends; Shift+Enter, repeats and every other key type on.
        if (!key->isAutoRepeat() && key->key() == Qt::Key_Return &&
            !(key->modifiers() & Qt::ShiftModifier)) {
            // During a send the key is still swallowed but starts nothing, so pressing Enter again
            // neither sends twice nor adds an empty line.
            if (!thread().state().isSending) {
                QCoro::Task<void> sending = sendComment();
            }
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
