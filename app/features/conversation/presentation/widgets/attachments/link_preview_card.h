#pragma once

#include "features/conversation/domain/entities/link_preview.h"

#include <QFrame>

#include <functional>

class ProviderContainer;
class QLabel;

// The card of a link: the site name (else the address's host), the title, the
// description and the picture. A click calls `onTap`.
class LinkPreviewCard : public QFrame {
    Q_OBJECT
public:
    static constexpr int maxWidthPx = 300;
    static constexpr int imageHeightPx = 140;

    LinkPreviewCard(ProviderContainer& container, LinkPreview preview, std::function<void()> onTap,
                    QWidget* parent = nullptr);

    const LinkPreview& preview() const { return preview_; }
    // "github.com" for a card without a site name.
    static QString siteLabel(const LinkPreview& preview);
    QLabel* siteLabelWidget() const { return site_; }
    QLabel* titleLabel() const { return title_; }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    LinkPreview preview_;
    std::function<void()> onTap_;
    QLabel* site_;
    QLabel* title_;
};
