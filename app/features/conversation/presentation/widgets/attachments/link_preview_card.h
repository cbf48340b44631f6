#pragma once

#include "features/conversation/domain/entities/link_preview.h"
#include "features/conversation/presentation/widgets/bubble/link_card_layout.h"

#include <QPointer>
#include <QRect>

#include <array>
#include <functional>
#include <memory>

class CommonCachedImage;
class ProviderContainer;
class QLayoutItem;
class QWidget;

// A link's card under a bubble's text as a painted part of the bubble's content: one
// LinkCardElement, laid out (LinkCardLayout) at the width the host's layout gives it, painted,
// pressed (a click, Enter or Space opens the link), reached by Tab and named for screen readers
// through the host's MessageElementHost. Only the picture stays a control of the host, placed
// at the card's picture box and letting clicks through.
class LinkPreviewCard {
public:
    static constexpr int maxWidthPx = LinkCardLayout::maxWidthPx;
    static constexpr double imageAspect = LinkCardLayout::imageAspect;
    static constexpr int imageDecodeWidthPx = LinkCardLayout::imageDecodeWidthPx;
    // The room between the text and the card's own gap.
    static constexpr int sectionGapPx = 6;

    // `host` paints the card and parents its picture; `onTap` opens the link (null: the card
    // opens nothing and is no keyboard stop).
    LinkPreviewCard(ProviderContainer& container, QWidget* host, LinkPreview preview,
                    std::function<void()> onTap);
    ~LinkPreviewCard();
    LinkPreviewCard(const LinkPreviewCard&) = delete;
    LinkPreviewCard& operator=(const LinkPreviewCard&) = delete;

    static QString siteLabel(const LinkPreview& preview) {
        return LinkCardLayout::siteLabel(preview);
    }
    const LinkPreview& preview() const { return preview_; }

    // A layout item standing for the card (and the gap above it) in the host's box layout,
    // owned by that layout.
    QLayoutItem* item();
    // The painted card: its rectangle is the filled card, in the host's coordinates.
    LinkCardElement* element() const { return element_.get(); }

    // The card as laid out where it was placed, and its top left (the card's own gap's) in
    // the host.
    const LinkCardLayout& cardLayout() const { return element_->card(); }
    QPoint origin() const { return origin_; }
    QString siteText() const { return cardLayout().siteText(); }
    QString titleText() const { return cardLayout().titleText(); }
    QString descriptionText() const { return cardLayout().descriptionText(); }
    // Where each text is drawn, in the host.
    QRect siteRect() const { return cardLayout().siteRect().translated(origin_); }
    QRect titleRect() const { return cardLayout().titleRect().translated(origin_); }
    QRect descriptionRect() const { return cardLayout().descriptionRect().translated(origin_); }
    QRect imageRect() const { return cardLayout().imageRect().translated(origin_); }
    // The picture, or null when the preview has no image address.
    CommonCachedImage* image() const;

    QSize sizeHint() const;
    int heightForWidth(int width) const;
    // Lays the card out at `area`'s width and places it there (below the section's gap).
    void place(const QRect& area);
    QRect area() const { return area_; }
    // The host's font or theme changed: laid out again where it stands.
    void relayout();

private:
    class Slot;

    // The bubble's layouts ask for the same two or three widths again and again.
    const LinkCardLayout& laidOut(int width) const;

    QWidget* host_;
    LinkPreview preview_;
    std::unique_ptr<LinkCardElement> element_;
    QPointer<CommonCachedImage> image_;
    QRect area_;
    QPoint origin_;
    mutable std::array<LinkCardLayout, 3> layouts_;
    mutable std::size_t next_ = 0;
};
