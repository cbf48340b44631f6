/*
 * Fits a painted link card into the host's box layout without making it a widget. The layout talks
 * to a Slot, which passes size questions and the final rectangle on to the card; place() then lays
 * the card out at that width, hands it to the painted element and moves the picture over its box.
 * Measuring and placing share a small cache of layouts, which relayout() empties.
 */
#include "features/conversation/presentation/widgets/attachments/link_preview_card.h"

#include "common_widget/common_svg.h"
#include "common_widget/images/common_cached_image.h"
#include "shared/theme/message_row_look.h"

#include <QHBoxLayout>
#include <QLayoutItem>
#include <QWidget>

#include <utility>

// Stands for the card in the host's box layout, measured as the card's control was: as wide
// as the card asks, shrinking to nothing, its height following the width.
class LinkPreviewCard::Slot final : public QLayoutItem {
public:
    // The slot only borrows the card, so the card must outlive the layout's use of the slot.
    explicit Slot(LinkPreviewCard* card) : card_(card) {}

    QSize sizeHint() const override { return card_->sizeHint(); }
    // Width 0 lets a narrow bubble squeeze the card; the gap above it remains.
    QSize minimumSize() const override { return {0, sectionGapPx}; }
    QSize maximumSize() const override { return {QLAYOUTSIZE_MAX, QLAYOUTSIZE_MAX}; }
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return card_->heightForWidth(width); }
    bool isEmpty() const override { return false; }
    QRect geometry() const override { return card_->area(); }
    void setGeometry(const QRect& rect) override { card_->place(rect); }

private:
    LinkPreviewCard* card_;
};

LinkPreviewCard::LinkPreviewCard(ProviderContainer& container, QWidget* host, LinkPreview preview,
                                 std::function<void()> onTap)
    : host_(host), preview_(std::move(preview)) {
    // Built at full width before any placement, because cardLayout() reads from the element and
    // the image address is taken from it next.
    element_ = std::make_unique<LinkCardElement>(laidOut(maxWidthPx), std::move(onTap));
    if (const QString address = cardLayout().imageUrl(); !address.isEmpty()) {
        const MessageRowLook& look = MessageRowLook::of(host);
        image_ = new CommonCachedImage(container, address, host);
        image_->setObjectName(QStringLiteral("linkPreviewImage"));
        // A click on the picture opens the link, as one anywhere on the card does.
        image_->setAttribute(Qt::WA_TransparentForMouseEvents);
        image_->setFit(CommonSvgFit::cover);
        image_->setDecodeWidth(imageDecodeWidthPx);
        auto* broken = new QWidget;
        auto* brokenLayout = new QHBoxLayout(broken);
        brokenLayout->addWidget(new CommonSvg(QStringLiteral("assets/svgs/broken_image_icon.svg"),
                                              24, 24, look.card.brokenImage),
                                0, Qt::AlignCenter);
        image_->setErrorWidget(broken);
        // Shown once placed: a picture at the host's corner would flash first.
        image_->hide();
    }
}

LinkPreviewCard::~LinkPreviewCard() {
    // The host is the picture's parent, but the card may go first. If the host has already deleted
    // it, the QPointer is null and this does nothing.
    delete image_.data();
}

QLayoutItem* LinkPreviewCard::item() {
    return new Slot(this);
}

CommonCachedImage* LinkPreviewCard::image() const {
    return image_;
}

// Reuses a layout of the same width and look, else overwrites the slots in turn: a fourth width
// replaces the first. The returned reference points into the cache, so a later miss or relayout()
// can change what it refers to.
const LinkCardLayout& LinkPreviewCard::laidOut(int width) const {
    const MessageRowLook& look = MessageRowLook::of(host_);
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
    return laidOut(maxWidthPx).size() + QSize(0, sectionGapPx);
}

int LinkPreviewCard::heightForWidth(int width) const {
    return laidOut(width).size().height() + sectionGapPx;
}

void LinkPreviewCard::place(const QRect& area) {
    area_ = area;
    // An area at (10, 40) puts the origin at (10, 46). Origin and card must both be set before
    // imageRect() is read below, as it is computed from them.
    origin_ = area.topLeft() + QPoint(0, sectionGapPx);
    element_->setCard(laidOut(area.width()), origin_);
    if (image_) {
        image_->setGeometry(imageRect());
        image_->show();
    }
}

void LinkPreviewCard::relayout() {
    layouts_.fill(LinkCardLayout());
    // Before the first place() the area is a default, invalid rectangle, so only the cache is
    // emptied.
    if (area_.isValid()) {
        place(area_);
    }
}
