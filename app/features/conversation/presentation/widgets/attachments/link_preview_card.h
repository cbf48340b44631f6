#pragma once

#include "features/conversation/domain/entities/link_preview.h"

#include <QFrame>

#include <functional>

class CommonCachedImage;
class LinkCardText;
class ProviderContainer;

// The card of a link under a message: the site label, the title, the description and,
// across the full width below them, the picture at 1.91 : 1 decoded 900 px wide. A click
// anywhere calls `onTap`. The card draws its three texts itself; screen readers get them
// as its accessible name (the title, else the site) and description.
class LinkPreviewCard : public QFrame {
    Q_OBJECT
public:
    // The width the card asks for; the bubble gives it its own.
    static constexpr int maxWidthPx = 300;
    static constexpr double imageAspect = 1.91;
    static constexpr int imageDecodeWidthPx = 900;

    LinkPreviewCard(ProviderContainer& container, LinkPreview preview, std::function<void()> onTap,
                    QWidget* parent = nullptr);
    ~LinkPreviewCard() override;

    const LinkPreview& preview() const { return preview_; }
    // The trimmed site name; without one the address's host (empty for an address without
    // one); an address that does not parse as written.
    static QString siteLabel(const LinkPreview& preview);
    // What the card shows: the site on one line (elided), the trimmed title and description
    // (empty when the preview has none; an empty one takes no room).
    QString siteText() const;
    QString titleText() const;
    QString descriptionText() const;
    // Where each text is drawn; empty for a text the card does not show.
    QRect siteRect() const;
    QRect titleRect() const;
    QRect descriptionRect() const;
    // The picture, or null when the preview has no image address.
    CommonCachedImage* image() const { return image_; }

    QSize sizeHint() const override;

protected:
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void applyFonts();

    LinkPreview preview_;
    std::function<void()> onTap_;
    // Owned by the card's layout.
    LinkCardText* site_;
    LinkCardText* title_;
    LinkCardText* description_;
    CommonCachedImage* image_ = nullptr;
};
