#include "features/conversation/presentation/widgets/attachments/link_preview_card.h"

#include "common_widget/common_svg.h"
#include "common_widget/images/common_cached_image.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace {

constexpr int kLinkCardRadius = 8;
constexpr int kLinkCardBorder = 3;
constexpr int kLinkCardGapAbove = 6;

QString trimmedOrEmpty(const std::optional<QString>& text) {
    return text ? text->trimmed() : QString();
}

// A wrapping label (its text set once, before it is laid out) that remembers its height at the last
// widths asked: the nested layouts of a bubble ask it again and again, and QLabel lays its text out
// anew each time.
class LinkCardLabel final : public QLabel {
public:
    using QLabel::QLabel;

    int heightForWidth(int width) const override {
        for (const auto& [known, height] : heights_) {
            if (known == width) {
                return height;
            }
        }
        const int height = QLabel::heightForWidth(width);
        heights_[next_] = {width, height};
        next_ = (next_ + 1) % heights_.size();
        return height;
    }

protected:
    void changeEvent(QEvent* event) override {
        // Font, style or contents margins change the heights; the text is set once.
        heights_.fill({-1, 0});
        QLabel::changeEvent(event);
    }

private:
    mutable std::array<std::pair<int, int>, 4> heights_{{{-1, 0}, {-1, 0}, {-1, 0}, {-1, 0}}};
    mutable size_t next_ = 0;
};

QLabel* makeLinkCardLabel(const QString& text, double pixelSize, int weight, const QColor& color,
                          int maxLines, double lineHeight, QWidget* parent) {
    QLabel* label = maxLines > 1 ? new LinkCardLabel(parent) : new QLabel(parent);
    QFont font = label->font();
    font.setPixelSize(int(std::lround(pixelSize)));
    font.setWeight(QFont::Weight(weight));
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    label->setWordWrap(maxLines > 1);
    label->setTextFormat(Qt::PlainText);
    const QFontMetricsF metrics(font);
    if (maxLines == 1) {
        label->setText(text);
        label->setMinimumWidth(0);
        label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    } else {
        label->setText(text);
        label->setMaximumHeight(int(std::ceil(metrics.height() * lineHeight * maxLines)));
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    }
    label->setVisible(!text.isEmpty());
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

// Full width, 1.91 : 1: the height follows the width the layout gives.
class LinkPreviewImageBox : public QWidget {
public:
    explicit LinkPreviewImageBox(QWidget* parent) : QWidget(parent) {
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override {
        return int(std::lround(width / LinkPreviewCard::imageAspect));
    }
    QSize sizeHint() const override {
        return {LinkPreviewCard::maxWidthPx, heightForWidth(LinkPreviewCard::maxWidthPx)};
    }

protected:
    void resizeEvent(QResizeEvent*) override {
        for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            child->setGeometry(rect());
        }
    }
    void paintEvent(QPaintEvent*) override {
        // The plain box shows while the picture loads.
        QPainter painter(this);
        painter.fillRect(rect(), ThemeController::themeOf(this).colorScheme.surfaceContainer());
    }
};

} // namespace

QString LinkPreviewCard::siteLabel(const LinkPreview& preview) {
    if (const QString site = trimmedOrEmpty(preview.siteName); !site.isEmpty()) {
        return site;
    }
    const QUrl url(preview.url, QUrl::StrictMode);
    return url.isValid() ? url.host() : preview.url;
}

LinkPreviewCard::LinkPreviewCard(ProviderContainer& container, LinkPreview preview,
                                 std::function<void()> onTap, QWidget* parent)
    : QFrame(parent), preview_(std::move(preview)), onTap_(std::move(onTap)) {
    setObjectName(QStringLiteral("linkPreviewCard"));
    setCursor(Qt::PointingHandCursor);
    const AppThemeData& theme = ThemeController::themeOf(this);
    const AppSemanticColors& colors = appColors(this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, kLinkCardGapAbove, 0, 0);
    column->setSpacing(0);
    auto* texts = new QVBoxLayout;
    texts->setContentsMargins(kLinkCardBorder + 10, 8, 10, 8);
    texts->setSpacing(3);
    column->addLayout(texts);
    site_ = makeLinkCardLabel(siteLabel(preview_), 12, 600, colors.accent, 1, 1.0, this);
    site_->setObjectName(QStringLiteral("linkPreviewSite"));
    // One line with an ellipsis, whatever the width the card gets. Eliding shapes the text:
    // plain ASCII that fits even in the font's widest characters needs none.
    const QString site = siteLabel(preview_);
    const QFontMetrics siteMetrics = site_->fontMetrics();
    const int siteWidth = maxWidthPx - kLinkCardBorder - 20;
    const bool fits =
        std::all_of(site.begin(), site.end(), [](QChar c) { return c.unicode() < 0x80; }) &&
        site.size() * siteMetrics.maxWidth() <= siteWidth;
    site_->setText(fits ? site : siteMetrics.elidedText(site, Qt::ElideRight, siteWidth));
    site_->setToolTip(siteLabel(preview_));
    site_->setVisible(true);
    title_ = makeLinkCardLabel(trimmedOrEmpty(preview_.title), 13.5, 600,
                               theme.colorScheme.onSurface, 2, 1.0, this);
    title_->setObjectName(QStringLiteral("linkPreviewTitle"));
    description_ = makeLinkCardLabel(trimmedOrEmpty(preview_.description), 12.5, 400,
                                     theme.colorScheme.onSurfaceVariant(), 3, 1.3, this);
    description_->setObjectName(QStringLiteral("linkPreviewDescription"));
    texts->addWidget(site_);
    texts->addWidget(title_);
    texts->addWidget(description_);
    if (const QString address = trimmedOrEmpty(preview_.imageUrl); !address.isEmpty()) {
        auto* box = new LinkPreviewImageBox(this);
        box->setObjectName(QStringLiteral("linkPreviewImage"));
        box->setAttribute(Qt::WA_TransparentForMouseEvents);
        image_ = new CommonCachedImage(container, address, box);
        image_->setFit(CommonSvgFit::cover);
        image_->setDecodeWidth(imageDecodeWidthPx);
        auto* broken = new QWidget;
        auto* brokenLayout = new QHBoxLayout(broken);
        brokenLayout->addWidget(new CommonSvg(QStringLiteral("assets/svgs/broken_image_icon.svg"),
                                              24, 24, theme.colorScheme.onSurfaceVariant()),
                                0, Qt::AlignCenter);
        image_->setErrorWidget(broken);
        column->addWidget(box);
    }
}

QSize LinkPreviewCard::sizeHint() const {
    return {maxWidthPx, QFrame::sizeHint().height()};
}

void LinkPreviewCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const AppThemeData& theme = ThemeController::themeOf(this);
    const QRectF card = QRectF(rect()).adjusted(0, kLinkCardGapAbove, 0, 0);
    QPainterPath path;
    path.addRoundedRect(card, kLinkCardRadius, kLinkCardRadius);
    QColor fill = appColors(this).accent;
    if (theme.isDark()) {
        fill = theme.colorScheme.surfaceContainerHighest();
    } else {
        fill.setAlphaF(0.06);
    }
    painter.fillPath(path, fill);
    painter.setClipPath(path);
    painter.fillRect(QRectF(card.left(), card.top(), kLinkCardBorder, card.height()),
                     appColors(this).accent);
}

void LinkPreviewCard::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) &&
        onTap_) {
        onTap_();
        return;
    }
    QFrame::mouseReleaseEvent(event);
}
