/*
 * Shows the actions for one message as a bottom sheet, with an optional strip of quick reactions
 * above the rows. The caller decides what appears by which callbacks it sets: an unset one leaves
 * its row out. The constructor adds the rows in display order and records each one, so that a row
 * can be triggered by a click or from code. Both ways end in the same step, which closes the sheet
 * and then runs the action. The function at the end opens the sheet and supplies the callback that
 * closes it.
 */
#include "features/conversation/presentation/chat/widgets/message_action_bottom_sheet.h"

#include "l10n/app_localizations.h"
#include "l10n/texts/conversation_texts.h"
#include "shared/assets/svg_pixmap.h"
#include "shared/side_sheet/app_side_sheet.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/text_look.h"

#include "framework/navigation/navigator.h"

#include <QCoroTask>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// The top byte of each value is the alpha, FF for opaque.
constexpr QRgb kSheetDeleteColor = 0xFFFB2C36;
constexpr QRgb kSheetLabelColor = 0xFF2C2C2C;
constexpr QRgb kSheetDividerColor = 0xFFEBEBEB;

// The line between rows (and under the quick reactions): indented 22 on both sides,
// light grey on a light sheet and the theme's divider colour on a dark one.
QWidget* sheetDivider(QWidget* parent) {
    auto* holder = new QWidget(parent);
    holder->setObjectName(QStringLiteral("sheetDivider"));
    holder->setFixedHeight(1);
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(22, 0, 22, 0);
    auto* line = new QFrame(holder);
    line->setFixedHeight(1);
    // Lightness runs from 0 to 255, so 128 splits it in half: a white window (255) is light, a
    // #202020 one (32) is dark.
    const bool dark = parent->palette().color(QPalette::Window).lightness() < 128;
    const QColor color = dark ? appColors(parent).divider : QColor::fromRgba(kSheetDividerColor);
    line->setStyleSheet(QStringLiteral("background: %1;").arg(color.name()));
    row->addWidget(line);
    return holder;
}
} // namespace

// Built on the first call and shared from then on, which is why a reference can be returned. The
// order here is the order on screen, and activateQuickReaction accepts no other emoji.
const QList<QString>& MessageActionSheetBody::quickReactions() {
    static const QList<QString> emoji = {
        QStringLiteral("🙏"), QStringLiteral("❤️"), QStringLiteral("📌"),
        QStringLiteral("👍"), QStringLiteral("😮"),      QStringLiteral("😢"),
    };
    return emoji;
}

// The callbacks needed after construction are copied into members and entries_, so the actions
// argument may go away afterwards.
MessageActionSheetBody::MessageActionSheetBody(QPoint anchor, bool isPinned,
                                               std::function<void()> onDelete,
                                               MessageActionSheetActions actions,
                                               std::function<void()> close, QWidget* parent)
    : QWidget(parent), close_(std::move(close)), onQuickReact_(actions.onQuickReact) {
    setObjectName(QStringLiteral("messageActionSheet"));
    setAttribute(Qt::WA_StyledBackground);
    const AppLocalizations& texts = AppLocalizations::orEnglish(parent);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 16, 0, 8);
    layout->setSpacing(0);

    if (onQuickReact_) {
        auto* strip = new QHBoxLayout();
        strip->setContentsMargins(12, 0, 12, 8);
        for (const QString& emoji : quickReactions()) {
            auto* cell = new QPushButton(emoji, this);
            cell->setObjectName(QStringLiteral("quickReaction"));
            cell->setFlat(true);
            cell->setFixedHeight(44);
            cell->setCursor(Qt::PointingHandCursor);
            // The application's button look would shrink and box the emoji.
            cell->setStyleSheet(QStringLiteral("QPushButton { font-size: 24px; border: none; "
                                               "background: transparent; padding: 0; }"));
            connect(cell, &QPushButton::clicked, this,
                    [this, emoji] { activateQuickReaction(emoji); });
            strip->addWidget(cell);
        }
        layout->addLayout(strip);
        // This line separates the strip from the first row, for which addRow draws none.
        layout->addWidget(sheetDivider(this));
    }

    const QString svgs = QStringLiteral("assets/svgs/%1.svg");
    // Generic because the callbacks differ in signature: the emoji picker's takes a point, the
    // retry one takes nothing.
    auto given = [](const auto& action) { return static_cast<bool>(action); };
    if (given(actions.onRetry)) {
        addRow(MessageSheetRow::retry, svgs.arg("refresh_icon"), texts.retry(), actions.onRetry,
               layout);
    }
    // Rows run actions without arguments, so the anchor is bound in here and reaches the emoji
    // picker when the row is chosen.
    if (given(actions.onEmojiPickerTap)) {
        addRow(
            MessageSheetRow::react, svgs.arg("laughing_emoji_icon"),
            texts.conversationTexts().action_react(),
            [pick = actions.onEmojiPickerTap, anchor] { pick(anchor); }, layout);
    }
    // The order of the entries is the order of the rows. Label and action are references, so the
    // table must not outlive this constructor; addRow copies what it keeps.
    const struct {
        MessageSheetRow row;
        const char* icon;
        const QString& label;
        const std::function<void()>& action;
    } plain[] = {
        {MessageSheetRow::reply, "reply_icon", texts.conversationTexts().reply(), actions.onReply},
        {MessageSheetRow::buzz, "buzz_menu_icon", texts.conversationTexts().action_buzz(),
         actions.onBuzz},
        {MessageSheetRow::comment, "comment_line_icon", texts.conversationTexts().action_comment(),
         actions.onComment},
        {MessageSheetRow::forward, "forward_icon", texts.conversationTexts().action_forward(),
         actions.onForward},
        {MessageSheetRow::pin, "pin_action_icon",
         isPinned ? texts.conversationTexts().action_unpin()
                  : texts.conversationTexts().action_pin(),
         actions.onPin},
        {MessageSheetRow::shareInfo, "share_information", texts.action_share_information(),
         actions.onShareInfo},
        {MessageSheetRow::translate, "translate_icon", texts.action_translate(),
         actions.onTranslate},
        {MessageSheetRow::viewDetail, "search", texts.action_view_detail(), actions.onViewDetail},
        {MessageSheetRow::edit, "edit", texts.edit_item(), actions.onEdit},
        {MessageSheetRow::select, "check_circle_icon", texts.conversationTexts().action_select(),
         actions.onSelect},
        {MessageSheetRow::editHistory, "edit_history_icon", texts.action_edit_history(),
         actions.onEditHistory},
        {MessageSheetRow::copy, "copy_icon", texts.copy(), actions.onCopy},
        {MessageSheetRow::exportMarkdown, "file_download_icon",
         texts.conversationTexts().action_export_markdown(), actions.onExportMarkdown},
    };
    for (const auto& entry : plain) {
        if (entry.action) {
            addRow(entry.row, svgs.arg(QLatin1String(entry.icon)), entry.label, entry.action,
                   layout);
        }
    }
    // Comes after the table so that deleting is always the last row.
    if (onDelete) {
        addRow(MessageSheetRow::delete_, svgs.arg("trash_icon"), texts.delete_item(), onDelete,
               layout);
    }
}

void MessageActionSheetBody::addRow(MessageSheetRow row, const QString& icon, const QString& label,
                                    std::function<void()> action, QVBoxLayout* layout) {
    // The line goes above each row except the first, so three rows get two lines and none hangs
    // below the last.
    if (!entries_.isEmpty()) {
        layout->addWidget(sheetDivider(this));
    }
    const bool destructive = row == MessageSheetRow::delete_;
    // Delete is red on any theme. Other rows use the palette's text colour on a dark window and
    // the fixed dark grey on a light one, with the same limit of 128 as the divider.
    const QColor color = destructive ? QColor::fromRgba(kSheetDeleteColor)
                         : palette().color(QPalette::Window).lightness() < 128
                             ? palette().color(QPalette::WindowText)
                             : QColor::fromRgba(kSheetLabelColor);
    auto* button = new QPushButton(this);
    button->setObjectName(QStringLiteral("sheetRow"));
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setObjectName(QStringLiteral("sheetRow"));
    const int iconSide = row == MessageSheetRow::react ? 24 : 22;
    button->setIcon(
        QIcon(SvgPixmap::render(icon, QSize(iconSide, iconSide), devicePixelRatioF(), color)));
    button->setIconSize(QSize(iconSide, iconSide));
    button->setText(label);
    QFont font = withTextStyle(button->font(), appTextTheme(button).labelLarge);
    button->setFont(font);
    button->setStyleSheet(QStringLiteral("QPushButton { text-align: left; padding: 0 22px; "
                                         "padding-top: 14px; padding-bottom: 14px; "
                                         "color: %1; border: none; background: transparent; "
                                         "font-size: 14px; font-weight: 500; }")
                              .arg(color.name()));
    // The click handler copies the action before the original is moved into entries_ below; the
    // other way round it would copy an emptied function.
    connect(button, &QPushButton::clicked, this, [this, action] { run(action); });
    layout->addWidget(button);
    entries_.append(Entry{row, label, std::move(action)});
}

void MessageActionSheetBody::paintEvent(QPaintEvent*) {
    // The sheet is the surface itself: rounded at the top, square where it meets the edge.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // The shape reaches 5 pixels below the widget, as far as its corner radius. In a sheet 200
    // high the lower curves lie between 200 and 205, outside the widget, so only the top corners
    // look round.
    path.addRoundedRect(QRectF(rect()).adjusted(0, 0, 0, 5), 5, 5);
    painter.setClipRect(rect());
    painter.fillPath(path, palette().color(QPalette::Base));
}

// Both clicks and the activate methods come through here. The action must be set, since calling an
// empty std::function throws; the constructor adds no row without one.
void MessageActionSheetBody::run(const std::function<void()>& action) {
    // The sheet goes first: an action may open the next pop-up on the same navigator.
    const std::function<void()> keep = action;
    if (close_) {
        close_();
    }
    keep();
}

// Lists the rows from top to bottom; the quick reactions are not among them.
QList<MessageSheetRow> MessageActionSheetBody::rows() const {
    QList<MessageSheetRow> shown;
    for (const Entry& entry : entries_) {
        shown.append(entry.row);
    }
    return shown;
}

bool MessageActionSheetBody::hasQuickReactions() const {
    return static_cast<bool>(onQuickReact_);
}

QStringList MessageActionSheetBody::rowLabels() const {
    QStringList labels;
    for (const Entry& entry : entries_) {
        labels.append(entry.label);
    }
    return labels;
}

// Does what a click on the row does, and returns false when the sheet does not have that row.
bool MessageActionSheetBody::activate(MessageSheetRow row) {
    for (const Entry& entry : entries_) {
        if (entry.row == row) {
            run(entry.action);
            // Leaves the loop at once, because after run the sheet and its entries may no longer
            // exist.
            return true;
        }
    }
    return false;
}

bool MessageActionSheetBody::activateQuickReaction(const QString& emoji) {
    if (!onQuickReact_ || !quickReactions().contains(emoji)) {
        return false;
    }
    // The callback is copied into a local so that the lambda does not need this object, which may
    // be gone once the sheet has closed.
    const std::function<void(QString)> react = onQuickReact_;
    run([react, emoji] { react(emoji); });
    return true;
}

QCoro::Task<void> showMessageActionBottomSheet(QWidget* context, QPoint anchor, bool isPinned,
                                               std::function<void()> onDelete,
                                               MessageActionSheetActions actions) {
    ModalSheetOptions options;
    // The body paints its own surface in paintEvent; a coloured sheet behind it would show through
    // at the rounded corners.
    options.backgroundColor = QColor(Qt::transparent);
    options.isScrollControlled = true;
    QCoro::Task<QVariant> sheet = AppSideSheet::modal(
        context,
        [anchor, isPinned, onDelete, actions](QWidget* sheetWidget) -> QWidget* {
            // The sheet may already be gone when an action asks to close it; the guarded pointer
            // is then null and nothing is popped.
            QPointer<QWidget> sheetGuard(sheetWidget);
            auto close = [sheetGuard] {
                if (sheetGuard) {
                    if (Navigator* navigator = Navigator::of(sheetGuard)) {
                        navigator->pop();
                    }
                }
            };
            return new MessageActionSheetBody(anchor, isPinned, onDelete, actions, close,
                                              sheetWidget);
        },
        options);
    // The result is dropped, as the choice is reported only through the callbacks. The wait just
    // lets the caller know that the sheet has closed.
    co_await sheet;
}
