#pragma once

#include "features/conversation/domain/entities/link_preview.h"
#include "features/conversation/presentation/widgets/bubble/link_card_layout.h"

#include <QWidget>

#include <array>

#include <functional>

class CommonCachedImage;
class ProviderContainer;

// Hosts a link's card (LinkCardLayout) in the bubble's widget tree: lays it out at the width it
// is given, paints it and opens the link on a click on the card. The picture is the one child,
// placed where the card leaves room for it. Screen readers get the card's name and description.
class LinkPreviewCard : public QWidget {
    Q_OBJECT
public:
    static constexpr int maxWidthPx = LinkCardLayout::maxWidthPx;
    static constexpr double imageAspect = LinkCardLayout::imageAspect;
    static constexpr int imageDecodeWidthPx = LinkCardLayout::imageDecodeWidthPx;

    LinkPreviewCard(ProviderContainer& container, LinkPreview preview, std::function<void()> onTap,
                    QWidget* parent = nullptr);
    ~LinkPreviewCard() override;

    const LinkPreview& preview() const { return preview_; }
    static QString siteLabel(const LinkPreview& preview) {
        return LinkCardLayout::siteLabel(preview);
    }
    // The card as laid out at the card's width.
    const LinkCardLayout& cardLayout() const;
    QString siteText() const { return cardLayout().siteText(); }
    QString titleText() const { return cardLayout().titleText(); }
    QString descriptionText() const { return cardLayout().descriptionText(); }
    QRect siteRect() const { return cardLayout().siteRect(); }
    QRect titleRect() const { return cardLayout().titleRect(); }
    QRect descriptionRect() const { return cardLayout().descriptionRect(); }
    // The picture, or null when the preview has no image address.
    CommonCachedImage* image() const { return image_; }

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // The card at `width`: the bubble's layouts ask for the same two or three widths again and
    // again, so the last few are kept.
    const LinkCardLayout& laidOut(int width) const;
    void placeImage();

    LinkPreview preview_;
    std::function<void()> onTap_;
    CommonCachedImage* image_ = nullptr;
    mutable std::array<LinkCardLayout, 3> layouts_;
    mutable std::size_t next_ = 0;
};
