#include "features/conversation/presentation/chat/sheets/profile_quick_view_card.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>

namespace {

constexpr int kProfileAvatarSize = 56;

QPixmap profileLetterAvatar(const QString& letter, const QPalette& palette) {
    QPixmap pixmap(kProfileAvatarSize, kProfileAvatarSize);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(palette.color(QPalette::Highlight));
    painter.drawEllipse(pixmap.rect());
    QFont font = painter.font();
    font.setBold(true);
    font.setPixelSize(kProfileAvatarSize / 2);
    painter.setFont(font);
    painter.setPen(palette.color(QPalette::HighlightedText));
    painter.drawText(pixmap.rect(), Qt::AlignCenter, letter);
    return pixmap;
}

} // namespace

ProfileQuickViewCard::ProfileQuickViewCard(ProfileQuickViewArgs args, QWidget* parent)
    : QWidget(parent), args_(std::move(args)) {
    setObjectName(QStringLiteral("profileQuickViewCard"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 16, 16, 16);
    row->setSpacing(12);
    avatar_ = new QLabel(this);
    avatar_->setFixedSize(kProfileAvatarSize, kProfileAvatarSize);
    // The picture loads with the file cache in the full profile; the letter stands for it.
    avatar_->setPixmap(profileLetterAvatar(avatarLetter(), palette()));
    avatar_->setToolTip(args_.avatar.value_or(QString()));
    row->addWidget(avatar_);
    name_ = new QLabel(args_.name, this);
    name_->setTextFormat(Qt::PlainText);
    QFont bold = name_->font();
    bold.setBold(true);
    name_->setFont(bold);
    row->addWidget(name_, 1);
}

QString ProfileQuickViewCard::nameText() const {
    return name_->text();
}

QString ProfileQuickViewCard::avatarLetter() const {
    const QString trimmed = args_.name.trimmed();
    return trimmed.isEmpty() ? QStringLiteral("?") : trimmed.left(1).toUpper();
}
