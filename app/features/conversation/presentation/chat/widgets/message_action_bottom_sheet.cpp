#include "features/conversation/presentation/chat/widgets/message_action_bottom_sheet.h"

#include "l10n/app_localizations.h"
#include "shared/assets/svg_pixmap.h"
#include "shared/side_sheet/app_side_sheet.h"

#include "framework/navigation/navigator.h"

#include <QCoroTask>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr QRgb kSheetDeleteColor = 0xFFFB2C36;
constexpr QRgb kSheetLabelColor = 0xFF2C2C2C;
constexpr QRgb kSheetDividerColor = 0xFFEBEBEB;

QFrame* sheetDivider(QWidget* parent, int indent) {
    auto* line = new QFrame(parent);
    line->setFixedHeight(1);
    line->setContentsMargins(indent, 0, 0, 0);
    line->setStyleSheet(QStringLiteral("background: %1; margin-left: %2px;")
                            .arg(QColor::fromRgba(kSheetDividerColor).name())
                            .arg(indent));
    return line;
}
} // namespace

const QList<QString>& MessageActionSheetBody::quickReactions() {
    static const QList<QString> emoji = {
        QStringLiteral("🙏"), QStringLiteral("❤️"), QStringLiteral("📌"),
        QStringLiteral("👍"), QStringLiteral("😮"),      QStringLiteral("😢"),
    };
    return emoji;
}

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
        layout->addWidget(sheetDivider(this, 0));
    }

    const QString lucide = QStringLiteral("assets/icons/lucide/%1.svg");
    auto given = [](const auto& action) { return static_cast<bool>(action); };
    if (given(actions.onRetry)) {
        addRow(MessageSheetRow::retry, lucide.arg("refresh-cw"), texts.retry(), actions.onRetry,
               layout);
    }
    if (given(actions.onEmojiPickerTap)) {
        addRow(
            MessageSheetRow::react, lucide.arg("smile"), texts.action_react(),
            [pick = actions.onEmojiPickerTap, anchor] { pick(anchor); }, layout);
    }
    const struct {
        MessageSheetRow row;
        const char* icon;
        const QString& label;
        const std::function<void()>& action;
    } plain[] = {
        {MessageSheetRow::reply, "reply", texts.reply(), actions.onReply},
        {MessageSheetRow::buzz, "bell", texts.action_buzz(), actions.onBuzz},
        {MessageSheetRow::comment, "message-square", texts.action_comment(), actions.onComment},
        {MessageSheetRow::forward, "forward", texts.action_forward(), actions.onForward},
        {MessageSheetRow::pin, "pin", isPinned ? texts.action_unpin() : texts.action_pin(),
         actions.onPin},
        {MessageSheetRow::shareInfo, "share-2", texts.action_share_information(),
         actions.onShareInfo},
        {MessageSheetRow::translate, "languages", texts.action_translate(), actions.onTranslate},
        {MessageSheetRow::viewDetail, "info", texts.action_view_detail(), actions.onViewDetail},
        {MessageSheetRow::edit, "pencil", texts.edit_item(), actions.onEdit},
        {MessageSheetRow::select, "circle-check", texts.action_select(), actions.onSelect},
        {MessageSheetRow::editHistory, "history", texts.action_edit_history(),
         actions.onEditHistory},
        {MessageSheetRow::copy, "copy", texts.copy(), actions.onCopy},
        {MessageSheetRow::exportMarkdown, "file-down", texts.action_export_markdown(),
         actions.onExportMarkdown},
    };
    for (const auto& entry : plain) {
        if (entry.action) {
            addRow(entry.row, lucide.arg(QLatin1String(entry.icon)), entry.label, entry.action,
                   layout);
        }
    }
    if (onDelete) {
        addRow(MessageSheetRow::delete_, lucide.arg("trash-2"), texts.delete_item(), onDelete,
               layout);
    }
}

void MessageActionSheetBody::addRow(MessageSheetRow row, const QString& icon, const QString& label,
                                    std::function<void()> action, QVBoxLayout* layout) {
    if (!entries_.isEmpty()) {
        layout->addWidget(sheetDivider(this, 22));
    }
    const bool destructive = row == MessageSheetRow::delete_;
    const QColor color = destructive ? QColor::fromRgba(kSheetDeleteColor)
                         : palette().color(QPalette::Window).lightness() < 128
                             ? palette().color(QPalette::WindowText)
                             : QColor::fromRgba(kSheetLabelColor);
    auto* button = new QPushButton(this);
    button->setObjectName(QStringLiteral("sheetRow"));
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setMinimumHeight(48);
    const int iconSide = row == MessageSheetRow::react ? 24 : 22;
    button->setIcon(
        QIcon(SvgPixmap::render(icon, QSize(iconSide, iconSide), devicePixelRatioF(), color)));
    button->setIconSize(QSize(iconSide, iconSide));
    button->setText(label);
    QFont font = button->font();
    font.setPixelSize(14);
    font.setWeight(QFont::Medium);
    button->setFont(font);
    button->setStyleSheet(QStringLiteral("QPushButton { text-align: left; padding: 0 22px; "
                                         "color: %1; border: none; background: transparent; "
                                         "font-size: 14px; font-weight: 500; }")
                              .arg(color.name()));
    connect(button, &QPushButton::clicked, this, [this, action] { run(action); });
    layout->addWidget(button);
    entries_.append(Entry{row, label, std::move(action)});
}

void MessageActionSheetBody::run(const std::function<void()>& action) {
    // The sheet goes first: an action may open the next pop-up on the same navigator.
    const std::function<void()> keep = action;
    if (close_) {
        close_();
    }
    keep();
}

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

bool MessageActionSheetBody::activate(MessageSheetRow row) {
    for (const Entry& entry : entries_) {
        if (entry.row == row) {
            run(entry.action);
            return true;
        }
    }
    return false;
}

bool MessageActionSheetBody::activateQuickReaction(const QString& emoji) {
    if (!onQuickReact_ || !quickReactions().contains(emoji)) {
        return false;
    }
    const std::function<void(QString)> react = onQuickReact_;
    run([react, emoji] { react(emoji); });
    return true;
}

QCoro::Task<void> showMessageActionBottomSheet(QWidget* context, QPoint anchor, bool isPinned,
                                               std::function<void()> onDelete,
                                               MessageActionSheetActions actions) {
    ModalSheetOptions options;
    options.backgroundColor = QColor(Qt::transparent);
    options.isScrollControlled = true;
    QCoro::Task<QVariant> sheet = AppSideSheet::modal(
        context,
        [anchor, isPinned, onDelete, actions](QWidget* sheetWidget) -> QWidget* {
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
    co_await sheet;
}
