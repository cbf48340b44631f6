#include "features/conversation/presentation/widgets/attachments/link_preview_card.h"

#include "common_widget/common_svg.h"
#include "common_widget/images/common_cached_image.h"
#include "shared/theme/message_row_look.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>

#include <utility>

LinkPreviewCard::LinkPreviewCard(ProviderContainer& container, LinkPreview preview,
                                 std::function<void()> onTap, QWidget* parent)
    : QWidget(parent), preview_(std::move(preview)), onTap_(std::move(onTap)) {
    setObjectName(QStringLiteral("linkPreviewCard"));
    setCursor(Qt::PointingHandCursor);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    const LinkCardLayout& card = laidOut(maxWidthPx);
    setAccessibleName(card.accessibleName());
    setAccessibleDescription(card.accessibleDescription());
    setToolTip(card.toolTip());

    if (const QString address = card.imageUrl(); !address.isEmpty()) {
        const MessageRowLook& look = MessageRowLook::of(this);
        image_ = new CommonCachedImage(container, address, this);
        image_->setObjectName(QStringLiteral("linkPreviewImage"));
        image_->setAttribute(Qt::WA_TransparentForMouseEvents);
        image_->setFit(CommonSvgFit::cover);
        image_->setDecodeWidth(imageDecodeWidthPx);
        auto* broken = new QWidget;
        auto* brokenLayout = new QHBoxLayout(broken);
        brokenLayout->addWidget(new CommonSvg(QStringLiteral("assets/svgs/broken_image_icon.svg"),
                                              24, 24, look.card.brokenImage),
                                0, Qt::AlignCenter);
        image_->setErrorWidget(broken);
    }
}

LinkPreviewCard::~LinkPreviewCard() = default;

const LinkCardLayout& LinkPreviewCard::cardLayout() const {
    return laidOut(width());
}

const LinkCardLayout& LinkPreviewCard::laidOut(int width) const {
    const MessageRowLook& look = MessageRowLook::of(this);
    for (const LinkCardLayout& each : layouts_) {
        if (!each.size().isNull() && each.width() == width && each.uses(look)) {
            return each;
        }
    }
    LinkCardLayout& slot = layouts_[next_];
    next_ = (next_ + 1) % layouts_.size();
    slot = LinkCardLayout(preview_, width, look);
    return slot;
}

QSize LinkPreviewCard::sizeHint() const {
    return laidOut(maxWidthPx).size();
}

int LinkPreviewCard::heightForWidth(int width) const {
    return laidOut(width).size().height();
}

void LinkPreviewCard::placeImage() {
    if (image_) {
        image_->setGeometry(cardLayout().imageRect());
    }
}

void LinkPreviewCard::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange) {
        updateGeometry();
        placeImage();
        update();
    }
    QWidget::changeEvent(event);
}

void LinkPreviewCard::resizeEvent(QResizeEvent*) {
    placeImage();
}

void LinkPreviewCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    cardLayout().paint(painter, QPoint(0, 0));
}

void LinkPreviewCard::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && onTap_ &&
        cardLayout().hitTest(event->position().toPoint()) == LinkCardLayout::Action::open) {
        onTap_();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}
