/*
 * Shows a thread's comments beneath its composer, either as a count with a link or as a card
 * previewing one comment. The parts share no data directly: each listens to the thread's
 * providers, reads the state afresh on every notification, and also runs its update once in the
 * constructor. A tap leads to the side sheet. Reply and Edit first change the thread's shared
 * composer state, which also makes the panel take its own composer away, so that the thread's
 * reply or edit is not offered in two places.
 */
#include "features/request_ticket/presentation/widgets/comments/record_comment_panel.h"

#include "common_widget/elided_label.h"
#include "features/request_ticket/presentation/providers/record_comment_composer_notifier.h"
#include "features/request_ticket/presentation/record_comment_providers.h"
#include "features/request_ticket/presentation/widgets/cards/request_ticket_card.h"
#include "features/request_ticket/presentation/widgets/comments/record_comment_composer.h"
#include "features/request_ticket/presentation/widgets/comments/record_comment_look.h"
#include "features/request_ticket/presentation/widgets/comments/record_comment_side_sheet.h"
#include "features/request_ticket/presentation/widgets/request_ticket_avatar.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/request_ticket_texts.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/text_look.h"
#include "utils/format/util_date_time_parser.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QTextLayout>
#include <QVBoxLayout>

using record_comment_pieces::LinkAction;
using record_comment_pieces::PillAction;

namespace {

// Null means loading or failed, and an error wins even if a value is present; a loaded thread
// without comments gives a non-null empty list. The pointer leads into the provider's own state,
// so use it at once and do not store it.
const QList<RecordComment>* loadedComments(ProviderContainer& container,
                                           const RecordCommentThread& thread) {
    const auto& value = container.read(recordCommentsProvider(thread)).state();
    if (value.hasError() || !value.hasValue()) {
        return nullptr;
    }
    return &value.value();
}

LinkAction* styledLink(const QString& text, const AppTextStyle& style, std::function<void()> onTap,
                       QWidget* parent) {
    auto* link = new LinkAction(text, std::move(onTap), parent);
    // LinkAction sets its own style and colour, so they are replaced here on the label found among
    // its descendants. Plain text format keeps Qt from reading the string as rich text.
    if (auto* label = link->findChild<QLabel*>()) {
        applyTextStyle(label, style);
        applyTextColor(label, AppTextColorRole::accent);
        label->setTextFormat(Qt::PlainText);
    }
    return link;
}

// A text of at most three lines, the last one ending in an ellipsis when more was cut.
class ClampedText : public QLabel {
public:
    // Keeps the uncut text beside the displayed one, because each new width needs a fresh cut from
    // the full text. Plain text matters here, as the content is what users typed and must not be
    // taken for markup.
    ClampedText(QString text, QWidget* parent) : QLabel(parent), full_(std::move(text)) {
        setTextFormat(Qt::PlainText);
        setWordWrap(true);
        setTextInteractionFlags(Qt::TextSelectableByMouse);
        setText(full_);
    }
    const QString& fullText() const { return full_; }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QLabel::resizeEvent(event);
        const QString shown = clamp(width());
        // Setting a text can itself cause another layout pass and resize; skipping an unchanged
        // text lets that settle.
        if (shown != text()) {
            setText(shown);
        }
    }

private:
    // Lays the full text out at the given width, remembers where the third line starts and stops
    // as soon as a fourth one appears. If the lines start at 0, 40, 80 and 120, the first 80
    // characters stay as they are and everything from 80 on is squeezed into one elided line.
    // Three lines or fewer, or a width not yet known, return the full text.
    QString clamp(int width) const {
        if (width <= 0) {
            return full_;
        }
        QTextLayout layout(full_, font());
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        int lines = 0;
        int cut = -1;
        while (true) {
            QTextLine line = layout.createLine();
            if (!line.isValid()) {
                break;
            }
            line.setLineWidth(width);
            if (++lines == kLines) {
                cut = line.textStart();
            } else if (lines > kLines) {
                break;
            }
        }
        layout.endLayout();
        if (lines <= kLines || cut < 0) {
            return full_;
        }
        // This is the whole remainder, not just the third line. Folding its line breaks and runs
        // of blanks into single blanks keeps it on one line, and the ellipsis added below marks
        // the cut even if the folded remainder happens to fit.
        const QString last = full_.mid(cut).simplified();
        return full_.left(cut) +
               fontMetrics().elidedText(last + QStringLiteral(" …"), Qt::ElideRight, width);
    }

    static constexpr int kLines = 3;
    QString full_;
};

void openSheet(QWidget* context, ProviderContainer& container, const RecordCommentThread& thread) {
    showRecordCommentSideSheet(context, container, thread);
}

} // namespace

// The link has a layout slot of its own, so refresh() can replace it without touching the title.
RecordCommentCountRow::RecordCommentCountRow(ProviderContainer& container,
                                             RecordCommentThread thread, QWidget* parent)
    : QWidget(parent), container_(container), thread_(std::move(thread)) {
    setObjectName(QStringLiteral("RecordCommentCountRow"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    auto* title = new QLabel(QStringLiteral("Comments"), this);
    title->setTextFormat(Qt::PlainText);
    applyTextStyle(title, AppTextStyle{16, 500});
    applyTextColor(title, AppTextColorRole::onSurfaceVariant);
    row->addWidget(title, 1);
    linkSlot_ = new QVBoxLayout;
    linkSlot_->setContentsMargins(0, 0, 0, 0);
    row->addLayout(linkSlot_);
    container_.listen(recordCommentsProvider(thread_), this, [this] { refresh(); });
    refresh();
}

void RecordCommentCountRow::refresh() {
    const QList<RecordComment>* comments = loadedComments(container_, thread_);
    // While loading or after an error the row counts 0. The number otherwise comes from
    // recordCommentCount, not from the length of the list.
    const int count = comments ? recordCommentCount(*comments) : 0;
    // Notifications that leave the number alone keep the present link, so it is not rebuilt for a
    // mere change of text.
    if (count == count_) {
        return;
    }
    count_ = count;
    // Deleting the widget also takes it out of the slot's layout, and link_ is given its successor
    // below.
    delete link_;
    ProviderContainer* container = &container_;
    const RecordCommentThread thread = thread_;
    // The tap handler holds copies and a guarded pointer instead of this, so it does nothing once
    // the row is gone.
    QPointer<RecordCommentCountRow> self(this);
    link_ = styledLink(
        QString::number(count) + QStringLiteral(" comments"), AppTextStyle{14, 500},
        [self, container, thread] {
            if (self) {
                openSheet(self, *container, thread);
            }
        },
        this);
    linkSlot_->addWidget(link_);
}

RecordCommentPreviewCard::RecordCommentPreviewCard(ProviderContainer& container,
                                                   RecordCommentThread thread, QWidget* parent)
    : QWidget(parent), container_(container), thread_(std::move(thread)),
      column_(new QVBoxLayout(this)) {
    setObjectName(QStringLiteral("RecordCommentPreviewCard"));
    column_->setContentsMargins(0, 0, 0, 0);
    container_.listen(recordCommentsProvider(thread_), this, [this] { rebuild(); });
    rebuild();
}

// Gives the comment uncut, however little of it is on show, and an empty string when the card has
// no body. The cast holds because rebuild() puts nothing but a ClampedText into body_.
QString RecordCommentPreviewCard::bodyText() const {
    return body_ ? static_cast<const ClampedText*>(body_)->fullText() : QString();
}

QStringList RecordCommentPreviewCard::actionLabels() const {
    QStringList labels;
    for (const PillAction* action : actions_) {
        labels << action->text();
    }
    return labels;
}

// Matches the label as displayed, so the caller has to pass the text in the current language. Null
// when the comment does not offer that action, such as editing somebody else's.
PillAction* RecordCommentPreviewCard::action(const QString& label) const {
    for (PillAction* action : actions_) {
        if (action->text() == label) {
            return action;
        }
    }
    return nullptr;
}

// Discards the card's content and builds it again from the present state. The body, link and pills
// are all children of content_ and die with it, so their pointers must be cleared in the same
// step.
void RecordCommentPreviewCard::rebuild() {
    delete content_;
    content_ = nullptr;
    body_ = nullptr;
    link_ = nullptr;
    actions_.clear();
    previewedId_.clear();
    const QList<RecordComment>* comments = loadedComments(container_, thread_);
    if (!comments || comments->isEmpty()) {
        // Without content the paint handler draws nothing, so this repaint removes the frame of
        // the previous comment.
        update();
        return;
    }
    // A copy, because the tap handlers below keep the comment beyond this call, when the
    // provider's list may have been replaced.
    const RecordComment comment = comments->last();
    previewedId_ = comment.id;
    const int count = recordCommentCount(*comments);
    const AppLocalizations& l10n = AppLocalizations::orEnglish(this);
    const RequestTicketTexts& texts = l10n.requestTicketTexts();

    content_ = new QWidget(this);
    auto* column = new QVBoxLayout(content_);
    column->setContentsMargins(12, 10, 12, 10);
    column->setSpacing(8);
    auto* header = new QHBoxLayout;
    header->setSpacing(8);
    header->addWidget(new RequestTicketAvatar(container_, comment.authorName, comment.authorProfile,
                                              24, requestTicketOutline(this), content_));
    auto* name = new ElidedLabel(comment.authorName, content_);
    name->setTextFormat(Qt::PlainText);
    applyTextStyle(name, AppTextStyle{12, 600});
    header->addWidget(name);
    auto* date = new QLabel(UtilDateTimeParser::formatDateBulletAmPm(comment.createdAt), content_);
    date->setTextFormat(Qt::PlainText);
    applyTextStyle(date, AppTextStyle{12, 400});
    applyTextColor(date, AppTextColorRole::onSurfaceVariant);
    header->addWidget(date);
    header->addStretch(1);
    ProviderContainer* container = &container_;
    const RecordCommentThread thread = thread_;
    QPointer<RecordCommentPreviewCard> self(this);
    // A deleted comment offers no actions but still shows its author and date. Otherwise Reply is
    // always there: an unedited comment by someone else has that pill alone, while one's own
    // comment edited twice has Reply, Edit and the history.
    if (!comment.isDeleted) {
        // Captures by reference, which is fine as long as it is called within rebuild() and not
        // stored.
        const auto addPill = [&](const QString& label, std::function<void()> onTap) {
            auto* pill = new PillAction(label, std::move(onTap), content_);
            actions_.append(pill);
            header->addWidget(pill);
        };
        addPill(texts.request_ticket_reply(), [self, container, thread, comment] {
            if (!self) {
                return;
            }
            // The reply is begun before the sheet opens, so the sheet starts on a thread whose
            // shared state already names the comment being answered. Edit below keeps the same
            // order.
            container->read(recordCommentComposerProvider(thread)).beginReply(comment);
            openSheet(self, *container, thread);
        });
        if (comment.isMine) {
            addPill(texts.request_ticket_edit(), [self, container, thread, comment] {
                if (!self) {
                    return;
                }
                container->read(recordCommentComposerProvider(thread)).beginEdit(comment);
                openSheet(self, *container, thread);
            });
        }
        if (comment.editCount > 0) {
            addPill(l10n.action_edit_history(), [self, container, thread, comment] {
                if (self) {
                    showRecordCommentHistorySideSheet(self, *container, comment, thread);
                }
            });
        }
    }
    column->addLayout(header);
    // A deleted comment shows the fixed line whatever its content holds. One that is not deleted
    // and has no text gets no body at all, so body_ stays null.
    if (comment.isDeleted || !comment.content.isEmpty()) {
        body_ = new ClampedText(comment.isDeleted ? QStringLiteral("This comment was deleted")
                                                  : comment.content,
                                content_);
        applyTextStyle(body_, AppTextStyle{12, 400});
        if (comment.isDeleted) {
            // Italic is added to the font that applyTextStyle has just set, so it has to come
            // after that call.
            QFont italic = body_->font();
            italic.setItalic(true);
            body_->setFont(italic);
        }
        column->addWidget(body_);
    }
    link_ = styledLink(
        QString::number(count) + QStringLiteral(" Comments"), AppTextStyle{10, 400},
        [self, container, thread] {
            if (self) {
                openSheet(self, *container, thread);
            }
        },
        content_);
    column->addWidget(link_, 0, Qt::AlignRight);
    column_->addWidget(content_);
    update();
}

void RecordCommentPreviewCard::paintEvent(QPaintEvent*) {
    // The frame exists only together with a comment; an empty, loading or failed thread paints
    // nothing.
    if (!content_) {
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(requestTicketOutline(this), 1));
    painter.setBrush(requestTicketPanelBg(this));
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
}

// The composer slot is added first and keeps its place above the card or count row, even while it
// is empty. The preview flag is read once here, so a panel keeps the form it was created with.
RecordCommentPanel::RecordCommentPanel(ProviderContainer& container, RecordCommentThread thread,
                                       bool preview, QWidget* parent)
    : QWidget(parent), container_(container), thread_(std::move(thread)), preview_(preview),
      composerSlot_(new QVBoxLayout) {
    setObjectName(QStringLiteral("RecordCommentPanel"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    composerSlot_->setContentsMargins(0, 0, 0, 0);
    column->addLayout(composerSlot_);
    if (preview_) {
        previewCard_ = new RecordCommentPreviewCard(container_, thread_, this);
        column->addWidget(previewCard_);
    } else {
        column->addSpacing(16);
        countRow_ = new RecordCommentCountRow(container_, thread_, this);
        column->addWidget(countRow_);
    }
    // Keeps the thread's draft while the panel shows, even while its composer is hidden.
    container_.listen(recordCommentComposerProvider(thread_), this, [this] { placeComposer(); });
    placeComposer();
}

// Brings the composer in line with the thread's state: present while nothing is being edited or
// answered, absent otherwise. Comparing with composer_ makes repeated notifications harmless, so
// the editor is not recreated during typing. When a reply begins, the composer is removed; when it
// ends, a new one is built over the same shared notifier.
void RecordCommentPanel::placeComposer() {
    const RecordCommentComposerState& state =
        container_.read(recordCommentComposerProvider(thread_)).state();
    const bool shown = !state.isEditing() && !state.isReplying();
    if (shown == (composer_ != nullptr)) {
        return;
    }
    if (shown) {
        composer_ = new RecordCommentComposer(container_, thread_, RecordCommentLook::ticket, this);
        composerSlot_->addWidget(composer_);
    } else {
        composerSlot_->removeWidget(composer_);
        // Deferred deletion lets composer code that may still be on the stack finish. Until then
        // it remains a child of the panel outside the layout, so it is hidden, and clearing the
        // pointer lets a new composer be created right away.
        composer_->deleteLater();
        composer_->hide();
        composer_ = nullptr;
    }
}
