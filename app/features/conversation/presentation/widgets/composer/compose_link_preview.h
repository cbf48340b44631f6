#pragma once

#include "features/conversation/domain/entities/link_preview.h"
#include "features/conversation/presentation/providers/composer_key.h"

#include "framework/state/provider_subscription.h"

#include <QWidget>

#include <optional>

class CommonCachedImage;
class ElidedLabel;
class InkIconButton;
class ProviderContainer;

// The card above the composer's input row for the first link in the text: site, title,
// description and thumbnail, with a close button that dismisses that link. Hidden while
// there is no link, while its page is loading, and when the lookup failed or found
// nothing to show. It is only the writer's preview: nothing of it is sent.
class ComposeLinkPreview : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRadius = 8;
    static constexpr int kBarWidth = 3;
    static constexpr int kThumbnailSize = 40;
    static constexpr int kThumbnailRadius = 5;
    static constexpr int kThumbnailDecodeWidth = 120;
    static constexpr int kCloseIconSize = 16;
    static constexpr int kClosePadding = 6;

    ComposeLinkPreview(ProviderContainer& container, ComposerKey key, QWidget* parent = nullptr);
    ~ComposeLinkPreview() override;

    // The card shown now; none while hidden.
    const std::optional<LinkPreview>& shownPreview() const { return shown_; }
    ElidedLabel* siteLabel() const { return site_; }
    ElidedLabel* titleLabel() const { return title_; }
    ElidedLabel* descriptionLabel() const { return description_; }
    // Null when the card has no picture.
    CommonCachedImage* thumbnail() const { return thumbnail_; }
    InkIconButton* closeButton() const { return close_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void follow(const std::optional<QString>& url);
    void rebuild();
    void showPreview(const LinkPreview& preview);
    void applyTheme();
    void retranslate();

    ProviderContainer& container_;
    ComposerKey key_;
    ProviderSubscription lookup_;
    std::optional<QString> url_;
    std::optional<LinkPreview> shown_;
    QWidget* thumbnailSlot_ = nullptr;
    CommonCachedImage* thumbnail_ = nullptr;
    ElidedLabel* site_ = nullptr;
    ElidedLabel* title_ = nullptr;
    ElidedLabel* description_ = nullptr;
    InkIconButton* close_ = nullptr;
};
