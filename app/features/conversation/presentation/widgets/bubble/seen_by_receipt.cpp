#include "features/conversation/presentation/widgets/bubble/seen_by_receipt.h"

#include "common_widget/images/common_cached_avatar.h"
#include "features/conversation/domain/entities/seen_by.h"
#include "features/conversation/presentation/widgets/bubble/message_bubble_shell.h"
#include "utils/common/sender_avatar_color.h"

#include <QPainter>

#include <algorithm>

SeenByReceipt::SeenByReceipt(ProviderContainer& container, const SeenBy* first, int others,
                             const QString& seenBy, const MessageRowLook& look, int dpi,
                             OnReach reach)
    : spacing_(look.receipt.spacing), size_(0, look.receipt.height), name_(seenBy),
      reach_(std::move(reach)) {
    if (!first) {
        return;
    }
    avatar_ = MessageAvatarDisc::avatarFor(container, first->profile.value_or(QString()),
                                           look.receipt.avatarRadius, first->name,
                                           senderAvatarColor(first->name));
    // Never shown, so never laid out: it draws at the size it is given.
    avatar_->resize(avatar_->sizeHint());
    disc_ = std::make_unique<MessageAvatarDisc>(avatar_.get(), first->name, avatar_->sizeHint());
    size_.setWidth(disc_->sizeHint().width());
    size_.setHeight(std::max(size_.height(), disc_->sizeHint().height()));
    if (!first->name.isEmpty()) {
        name_ += QLatin1Char(' ') + first->name;
    }
    if (others > 0) {
        count_ = std::make_unique<BubbleBoxText>(QStringLiteral("seenByMore"),
                                                 QStringLiteral("+ %1").arg(others),
                                                 look.receipt.font, dpi, look.receipt.text);
        size_.rwidth() += spacing_ + count_->sizeHint().width();
        name_ += QLatin1Char(' ') + count_->text();
    }
}

SeenByReceipt::~SeenByReceipt() = default;

QString SeenByReceipt::countText() const {
    return count_ ? count_->text() : QString();
}

QRect SeenByReceipt::avatarRect() const {
    return disc_ ? disc_->rect : QRect();
}

void SeenByReceipt::place(const QRect& area) {
    // Where a box layout puts a control 18 px high: across the area, in the middle of a
    // taller one. Inside, as a row of the disc and the count did: from the start, each the
    // row's full height.
    const int height = std::min(area.height(), size_.height());
    rect = QRect(area.x(), area.y() + (area.height() - height) / 2, area.width(), height);
    if (!disc_) {
        return;
    }
    const int discWidth = disc_->sizeHint().width();
    disc_->setGeometry(QRect(rect.x(), rect.y(), discWidth, rect.height()));
    if (count_) {
        count_->setGeometry(QRect(rect.x() + discWidth + spacing_, rect.y(),
                                  count_->sizeHint().width(), rect.height()));
    }
}

void SeenByReceipt::paint(QPainter& painter, const MessageRowLook& look) const {
    for (const MessageLayoutElement* part :
         {static_cast<const MessageLayoutElement*>(disc_.get()),
          static_cast<const MessageLayoutElement*>(count_.get())}) {
        if (part) {
            painter.save();
            part->paint(painter, look);
            painter.restore();
        }
    }
}

void SeenByReceipt::tell(Reach reach) const {
    // The card may rebuild the row, this receipt with it: nothing is touched after.
    const OnReach told = reach_;
    if (told) {
        told(reach);
    }
}

void SeenByReceipt::press() {
    tell(Reach::pressed);
}

void SeenByReceipt::hoverChanged() {
    tell(hovered ? Reach::pointerOn : Reach::pointerOff);
}

void SeenByReceipt::focusLeft() {
    tell(Reach::focusLeft);
}
