#include "features/conversation/presentation/widgets/bubble/seen_by_receipt.h"

#include "common_widget/images/common_cached_avatar.h"
#include "features/conversation/domain/entities/seen_by.h"
#include "features/conversation/presentation/widgets/bubble/message_bubble_shell.h"
#include "features/conversation/presentation/widgets/bubble/message_footer_elements.h"
#include "shared/theme/message_row_look.h"
#include "shared/theme/text_look.h"
#include "utils/common/sender_avatar_color.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPaintEvent>
#include <QPainter>

SeenByReceipt::SeenByReceipt(ProviderContainer& container, const SeenBy* first, int others,
                             QWidget* parent)
    : QWidget(parent), elements_(this, [this] { return elements(); }) {
    static const bool registered = [] {
        MessageElementHost::registerHostClass("SeenByReceipt", [](QWidget* widget) {
            return &static_cast<SeenByReceipt*>(widget)->elements_;
        });
        return true;
    }();
    Q_UNUSED(registered);
    const MessageRowLook::Receipt& look = MessageRowLook::of(this).receipt;
    setObjectName(QStringLiteral("seenByAvatars"));
    setFixedHeight(look.height);
    row_ = new QHBoxLayout(this);
    row_->setContentsMargins(0, 0, 0, 0);
    row_->setSpacing(look.spacing);
    if (!first) {
        return;
    }
    avatar_ = MessageAvatarDisc::avatarFor(container, first->profile.value_or(QString()),
                                           look.avatarRadius, first->name,
                                           senderAvatarColor(first->name));
    avatar_->setObjectName(QStringLiteral("seenByAvatar"));
    avatar_->resize(avatar_->sizeHint());
    connect(avatar_.get(), &CommonCachedAvatar::pictureChanged, this,
            [this] { update(avatarRect()); });
    disc_ = new MessageAvatarDisc(avatar_.get(), first->name, avatar_->sizeHint());
    row_->addItem(disc_);
    if (others > 0) {
        count_ = QStringLiteral("+ %1").arg(others);
        makeCount();
    }
}

SeenByReceipt::~SeenByReceipt() = default;

QString SeenByReceipt::countText() const {
    return count_;
}

QRect SeenByReceipt::avatarRect() const {
    return disc_ ? disc_->rect : QRect();
}

std::vector<MessageLayoutElement*> SeenByReceipt::elements() const {
    std::vector<MessageLayoutElement*> found;
    collectLayoutElements(row_, found);
    return found;
}

bool SeenByReceipt::event(QEvent* event) {
    return elements_.handle(event) || QWidget::event(event);
}

QList<const BubbleBoxText*> SeenByReceipt::texts() const {
    return countItem_ ? QList<const BubbleBoxText*>{countItem_} : QList<const BubbleBoxText*>{};
}

void SeenByReceipt::makeCount() {
    const MessageRowLook::Receipt& look = MessageRowLook::of(this).receipt;
    auto* made = new BubbleBoxText(QStringLiteral("seenByMore"), count_, look.font, logicalDpiY(),
                                   look.text);
    if (countItem_) {
        delete row_->takeAt(row_->indexOf(countItem_));
    }
    countItem_ = made;
    row_->addItem(made);
    row_->invalidate();
    updateGeometry();
}

void SeenByReceipt::changeEvent(QEvent* event) {
    // The count is drawn, not a control: it takes a new font or colour from here.
    if (countItem_ &&
        (event->type() == QEvent::FontChange || event->type() == QEvent::PaletteChange)) {
        makeCount();
        update();
    }
    QWidget::changeEvent(event);
}

void SeenByReceipt::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    elements_.paint(painter, event->rect(), MessageRowLook::of(this));
}
