/*
 * Shows a card for the link the composer currently reports. A new address arrives in follow, which
 * swaps the lookup subscription and calls rebuild. rebuild reads the lookup's state, compares the
 * result with what is on screen and either fills the card through showPreview or hides it. The
 * close button does not hide the card itself; it calls dismiss on the composer's notifier. url_,
 * lookup_ and shown_ carry the state between these steps and are updated before the widgets are.
 */
#include "features/conversation/presentation/widgets/composer/compose_link_preview.h"

#include "common_widget/buttons/ink_icon_button.h"
#include "common_widget/common_button.h"
#include "common_widget/elided_label.h"
#include "common_widget/images/common_cached_image.h"
#include "features/conversation/presentation/providers/compose_link_preview_notifier.h"
#include "features/conversation/presentation/providers/link_preview_providers.h"
#include "features/conversation/presentation/widgets/attachments/link_preview_card.h"
#include "l10n/app_localizations.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/theme_controller.h"

#include "framework/state/provider_container.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <cmath>

namespace {

constexpr auto kComposeLinkCrossIcon = "assets/svgs/cross_icon.svg";

// A missing text becomes an empty one, so callers need a single isEmpty check for missing, empty
// and blank values.
QString composeLinkTrimmed(const std::optional<QString>& text) {
    return text ? text->trimmed() : QString();
}

void setComposeLinkFont(QWidget& label, double pixelSize, QFont::Weight weight,
                        const QColor& color) {
    QFont font = label.font();
    // QFont takes whole pixels, and lround rounds halves up here: 11.5 becomes 12 and 12.5 becomes
    // 13.
    font.setPixelSize(int(std::lround(pixelSize)));
    font.setWeight(weight);
    label.setFont(font);
    QPalette palette = label.palette();
    palette.setColor(QPalette::WindowText, color);
    label.setPalette(palette);
}

// The plain box shown while the thumbnail loads or when it fails.
QWidget* composeLinkThumbnailBox() {
    // Created without a parent, so whoever receives the box has to take it over.
    auto* box = new QWidget;
    box->setAutoFillBackground(true);
    QPalette palette = box->palette();
    palette.setColor(QPalette::Window,
                     ThemeController::themeOf(box).colorScheme.surfaceContainer());
    box->setPalette(palette);
    return box;
}

} // namespace

ComposeLinkPreview::ComposeLinkPreview(ProviderContainer& container, ComposerKey key,
                                       QWidget* parent)
    : QWidget(parent), container_(container), key_(std::move(key)) {
    setObjectName(QStringLiteral("composeLinkPreview"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 8, 4, 8);
    row->setSpacing(0);

    // A fixed-size holder keeps the thumbnail's place in the row, so the image inside can be
    // replaced without touching the row's order.
    thumbnailSlot_ = new QWidget(this);
    thumbnailSlot_->setFixedSize(kThumbnailSize, kThumbnailSize);
    auto* slotLayout = new QHBoxLayout(thumbnailSlot_);
    slotLayout->setContentsMargins(0, 0, 0, 0);
    row->addWidget(thumbnailSlot_, 0, Qt::AlignVCenter);
    row->addSpacing(10);

    auto* texts = new QVBoxLayout;
    texts->setContentsMargins(0, 0, 0, 0);
    texts->setSpacing(1);
    site_ = new ElidedLabel(QString(), this);
    site_->setObjectName(QStringLiteral("composeLinkSite"));
    title_ = new ElidedLabel(QString(), this);
    title_->setObjectName(QStringLiteral("composeLinkTitle"));
    description_ = new ElidedLabel(QString(), this);
    description_->setObjectName(QStringLiteral("composeLinkDescription"));
    for (ElidedLabel* label : {site_, title_, description_}) {
        // Ignoring the width hint lets long texts elide instead of stretching the composer.
        label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        texts->addWidget(label);
    }
    row->addLayout(texts, 1);

    close_ = new InkIconButton(QString::fromLatin1(kComposeLinkCrossIcon), this);
    close_->setObjectName(QStringLiteral("composeLinkClose"));
    // The padding counts on both sides, so the whole square around the icon takes the tap.
    const int closeSide = kCloseIconSize + 2 * kClosePadding;
    close_->setIconSize(kCloseIconSize);
    close_->setBoxSize(QSizeF(closeSide, closeSide));
    close_->setCircular(true);
    close_->setFixedSize(closeSide, closeSide);
    close_->setOnTap([this] { container_.read(composeLinkPreviewProvider(key_)).dismiss(); });
    row->addWidget(close_, 0, Qt::AlignVCenter);

    // Starts hidden, and rebuild shows the card once there is a preview with content.
    hide();
    connect(&ThemeController::instance(), &ThemeController::themeChanged, this,
            &ComposeLinkPreview::applyTheme);
    applyTheme();
    retranslate();
    // Subscribing comes last because follow can lead to showPreview, which uses the labels, the
    // thumbnail slot and the row built above.
    container_.listen(
        composeLinkPreviewProvider(key_), this,
        [this](const std::optional<QString>& url) { follow(url); }, true);
}

ComposeLinkPreview::~ComposeLinkPreview() = default;

void ComposeLinkPreview::follow(const std::optional<QString>& url) {
    // Nothing to do for the same address with a live lookup, or when there was no address and
    // still is none. The same address with an inactive lookup goes on and subscribes again.
    if (url == url_ && (lookup_.isActive() || !url)) {
        return;
    }
    url_ = url;
    // Ends the old subscription first, so a late result for the previous address no longer
    // triggers a rebuild. Without a new address the lookup stays closed and rebuild hides the
    // card.
    lookup_.close();
    if (url_) {
        // Listening keeps the fetched card while the composer shows it.
        lookup_ = container_.listen(linkPreviewProvider(*url_), [this] { rebuild(); });
    }
    // Runs without waiting for the lookup's callback: a result that is already there shows at
    // once, and the previous link's card does not linger while the new one loads.
    rebuild();
}

void ComposeLinkPreview::rebuild() {
    std::optional<LinkPreview> preview;
    if (url_ && lookup_.isActive()) {
        const auto& value = container_.read(linkPreviewProvider(*url_)).state();
        // Loading, failed and empty lookups all leave the card hidden.
        if (const auto* fetched = value.valueOrNull();
            fetched && *fetched && (*fetched)->hasContent()) {
            preview = **fetched;
        }
    }
    // An equal result leaves the widgets untouched, so repeated notifications cost no relayout.
    // Two empty values are equal too, which keeps a hidden card hidden.
    if (preview == shown_) {
        return;
    }
    shown_ = preview;
    if (preview) {
        showPreview(*preview);
    }
    setVisible(preview.has_value());
}

void ComposeLinkPreview::showPreview(const LinkPreview& preview) {
    const QString title = composeLinkTrimmed(preview.title);
    const QString description = composeLinkTrimmed(preview.description);
    const QString image = composeLinkTrimmed(preview.imageUrl);
    site_->setFullText(LinkPreviewCard::siteLabel(preview).trimmed());
    // A page without a title shows its address instead, so this line does not stay blank beside a
    // known link.
    title_->setFullText(title.isEmpty() ? preview.url.trimmed() : title);
    description_->setFullText(description);
    description_->setVisible(!description.isEmpty());

    // The image widget is kept while its address is unchanged, so a change of text alone does not
    // load it again. A different or now empty address drops it.
    if (thumbnail_ && thumbnail_->fullUrl() != image) {
        thumbnail_->hide();
        thumbnail_->deleteLater();
        thumbnail_ = nullptr;
    }
    if (!image.isEmpty() && !thumbnail_) {
        thumbnail_ = new CommonCachedImage(container_, image, thumbnailSlot_);
        thumbnail_->setObjectName(QStringLiteral("composeLinkThumbnail"));
        thumbnail_->setWidth(kThumbnailSize);
        thumbnail_->setHeight(kThumbnailSize);
        thumbnail_->setFit(CommonSvgFit::cover);
        thumbnail_->setBorderRadius(CornerRadii::all(kThumbnailRadius));
        thumbnail_->setDecodeWidth(kThumbnailDecodeWidth);
        // The placeholder and the error view each get a box of their own, since a widget can have
        // only one parent.
        thumbnail_->setPlaceholder(composeLinkThumbnailBox());
        thumbnail_->setErrorWidget(composeLinkThumbnailBox());
        thumbnailSlot_->layout()->addWidget(thumbnail_);
    }
    const bool hasThumbnail = !image.isEmpty();
    thumbnailSlot_->setVisible(hasThumbnail);
    // The 10-pixel gap after the thumbnail goes with it.
    auto* row = static_cast<QHBoxLayout*>(layout());
    // Relies on the constructor placing the spacer directly after the slot. An item inserted
    // between them would make spacerItem() return null, and the gap would keep its width.
    if (QSpacerItem* gap = row->itemAt(row->indexOf(thumbnailSlot_) + 1)->spacerItem()) {
        gap->changeSize(hasThumbnail ? 10 : 0, 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
        // A spacer's new size takes effect only after its layout has been invalidated.
        row->invalidate();
    }
}

void ComposeLinkPreview::applyTheme() {
    const AppThemeData& theme = ThemeController::themeOf(this);
    const AppSemanticColors& colors = appColors(theme);
    setComposeLinkFont(*site_, 11.5, QFont::DemiBold, colors.accent);
    setComposeLinkFont(*title_, 12.5, QFont::DemiBold, theme.colorScheme.onSurface);
    setComposeLinkFont(*description_, 11.5, QFont::Normal, theme.colorScheme.onSurfaceVariant());
    close_->setIconColor(theme.colorScheme.onSurfaceVariant());
    update();
}

void ComposeLinkPreview::retranslate() {
    const QString text = AppLocalizations::orEnglish(this).close();
    close_->setToolTip(text);
    close_->setAccessibleName(text);
}

void ComposeLinkPreview::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // The text is looked up through this widget, so it is fetched again after a move to another
    // parent as well as after a language change.
    if (event->type() == QEvent::LanguageChange || event->type() == QEvent::ParentChange) {
        retranslate();
    }
}

void ComposeLinkPreview::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const AppThemeData& theme = ThemeController::themeOf(this);
    const QColor accent = appColors(theme).accent;
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), kRadius, kRadius);
    QColor fill = accent;
    if (theme.isDark()) {
        fill = theme.colorScheme.surfaceContainerHighest();
    } else {
        // In light mode the card is a 6 % tint of the accent that lets the background through;
        // dark mode uses a surface colour instead.
        fill.setAlphaF(0.06);
    }
    painter.fillPath(path, fill);
    // Clipping to the rounded outline makes the square accent bar follow the card's left corners.
    painter.setClipPath(path);
    painter.fillRect(QRectF(0, 0, kBarWidth, height()), accent);
}
