#include "features/conversation/presentation/widgets/bubble/message_reaction_chips.h"

#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"

#include <QHBoxLayout>
#include <QPushButton>

MessageReactionChips::MessageReactionChips(QList<std::pair<QString, int>> reactions,
                                           std::function<void(QString emoji)> onTap, bool isMe,
                                           QHash<QString, QStringList> reactionUsers,
                                           QWidget* parent)
    : QWidget(parent), reactions_(std::move(reactions)), users_(std::move(reactionUsers)) {
    setObjectName(QStringLiteral("reactionChips"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 4, 0, 0);
    row->setSpacing(4);
    if (isMe) {
        row->addStretch(1);
    }
    // One style for the row rather than one per chip: each style sheet costs a style of
    // its own when the bubble builds.
    setStyleSheet(QStringLiteral("QPushButton#reactionChip{border:1px solid %1;border-radius:10px;"
                                 "padding:1px 6px;background:%2;}")
                      .arg(appColors(this).fieldBorder.name(), appColors(this).panelBg.name()));
    const QStringList texts = chipTexts();
    for (qsizetype i = 0; i < reactions_.size(); ++i) {
        const QString emoji = reactions_[i].first;
        auto* chip = new QPushButton(texts[i], this);
        chip->setObjectName(QStringLiteral("reactionChip"));
        chip->setFlat(true);
        chip->setCursor(Qt::PointingHandCursor);
        const QString names = namesFor(emoji);
        if (!names.isEmpty()) {
            chip->setToolTip(names);
        }
        if (onTap) {
            connect(chip, &QPushButton::clicked, this, [onTap, emoji] { onTap(emoji); });
        }
        row->addWidget(chip);
    }
    if (!isMe) {
        row->addStretch(1);
    }
}

QStringList MessageReactionChips::chipTexts() const {
    QStringList texts;
    for (const auto& [emoji, count] : reactions_) {
        texts << (count > 1 ? QStringLiteral("%1 %2").arg(emoji).arg(count) : emoji);
    }
    return texts;
}

QString MessageReactionChips::namesFor(const QString& emoji) const {
    return users_.value(emoji).join(QStringLiteral(", "));
}
