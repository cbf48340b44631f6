#pragma once

#include "features/conversation/domain/entities/link_preview.h"

#include <QFrame>

#include <functional>

class CommonCachedImage;
class ProviderContainer;
class QLabel;

// The card of a link under a message: the site label, the title, the description and,
// across the full width below them, the picture at 1.91 : 1 decoded 900 px wide. A click
// anywhere calls `onTap`.
class LinkPreviewCard : public QFrame {
    Q_OBJECT
public:
    // The width the card asks for; the bubble gives it its own.
    static constexpr int maxWidthPx = 300;
    static constexpr double imageAspect = 1.91;
    static constexpr int imageDecodeWidthPx = 900;

    LinkPreviewCard(ProviderContainer& container, LinkPreview preview, std::function<void()> onTap,
                    QWidget* parent = nullptr);

    const LinkPreview& preview() const { return preview_; }
    // The trimmed site name; without one the address's host (empty for an address without
    // one); an address that does not parse as written.
    static QString siteLabel(const LinkPreview& preview);
    QLabel* siteLabelWidget() const { return site_; }
    QLabel* titleLabel() const { return title_; }
    QLabel* descriptionLabel() const { return description_; }
    // The picture, or null when the preview has no image address.
    CommonCachedImage* image() const { return image_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    LinkPreview preview_;
    std::function<void()> onTap_;
    QLabel* site_;
    QLabel* title_;
    QLabel* description_;
    CommonCachedImage* image_ = nullptr;
};
