#include "features/conversation/presentation/widgets/attachments/link_preview_card.h"

#include "common_widget/common_svg.h"
#include "common_widget/images/common_cached_image.h"
#include "common_widget/kept_cache.h"
#include "features/conversation/presentation/widgets/bubble/bubble_text_label.h"
#include "features/conversation/presentation/widgets/bubble/reaction_lobe_bubble_border.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QHash>
#include <QLayoutItem>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <optional>
#include <utility>

namespace {

constexpr int kLinkCardRadius = 8;
constexpr int kLinkCardBorder = 3;
constexpr int kLinkCardGapAbove = 6;

QString trimmedOrEmpty(const std::optional<QString>& text) {
    return text ? text->trimmed() : QString();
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

// What laying a card's text out at a width gave, shared by the cards showing the same text in
// the same font: a window of bubbles is built anew each time it shows, and laying a text out
// costs far more than looking up an earlier measure of it.
struct CardTextMeasure {
    qreal height = 0;
    qreal naturalWidth = 0;
};

struct CardTextKey {
    QString text;
    QFont font;
    int dpi = 0;
    int width = 0;
    bool wraps = false;
    bool operator==(const CardTextKey&) const = default;
};

size_t qHash(const CardTextKey& key, size_t seed = 0) {
    return qHashMulti(seed, key.text, key.font, key.dpi, key.width, key.wraps);
}

// Bounded: a long session's texts are not kept forever.
KeptCache<CardTextKey, CardTextMeasure>& sharedCardTextMeasures() {
    static KeptCache<CardTextKey, CardTextMeasure> known(2048);
    return known;
}

// A card text's lines as drawn at a width, with their measures.
struct DrawnCardText {
    std::shared_ptr<QTextLayout> layout;
    CardTextMeasure measure;
};

// Bounded: a long session's cards are not kept forever.
KeptCache<CardTextKey, DrawnCardText>& sharedDrawnCardTexts() {
    static KeptCache<CardTextKey, DrawnCardText> known(256);
    return known;
}

} // namespace

// One text of the card, standing in the card's layout where a plain-text QLabel stood and
// measuring, placing and drawing its text as that label did (its size policy, maximum
// height, wrapping, top or centred alignment, clipping to its box), so the card looks as it
// did with three fewer widgets. Its measures are kept per width (and shared with other cards
// of the same text), and every width the text fits on unbroken lines shares one layout: the
// bubble's nested layouts ask for the same few widths again and again.
class LinkCardText final : public QLayoutItem {
public:
    // `maxLines` 1: one line (never wrapped, centred in its box, always shown); more: wrapped,
    // as high as `maxLines` lines of `lineHeight` allow, hidden when empty.
    LinkCardText(QString text, int maxLines, double lineHeight)
        : text_(std::move(text)), maxLines_(maxLines), lineHeight_(lineHeight) {}

    const QString& text() const { return text_; }
    bool wraps() const { return maxLines_ > 1; }

    void setText(const QString& text) {
        text_ = text;
        forget();
    }
    // `dpi`: the widget's, which the font's measures depend on.
    void setFont(const QFont& font, int dpi) {
        font_ = font;
        dpi_ = dpi;
        forget();
    }
    void setColor(const QColor& color) { color_ = color; }
    const QFont& font() const { return font_; }

    // A hidden label's item is empty and has no size.
    QSize sizeHint() const override {
        if (isEmpty()) {
            return {0, 0};
        }
        const Hints& hints = this->hints();
        if (!wraps()) {
            return {0, hints.size.height()};
        }
        return hints.size.expandedTo(hints.minimum).boundedTo(maximumSize());
    }
    QSize minimumSize() const override {
        if (isEmpty()) {
            return {0, 0};
        }
        const Hints& hints = this->hints();
        return wraps() ? hints.minimum.boundedTo(maximumSize()) : QSize(0, hints.size.height());
    }
    QSize maximumSize() const override {
        if (isEmpty()) {
            return {0, 0};
        }
        return {QWIDGETSIZE_MAX, wraps() ? maxHeight() : hints().size.height()};
    }
    Qt::Orientations expandingDirections() const override { return {}; }
    void setGeometry(const QRect& rect) override { rect_ = rect; }
    QRect geometry() const override { return rect_; }
    bool isEmpty() const override { return wraps() && text_.isEmpty(); }
    bool hasHeightForWidth() const override { return wraps() && !isEmpty(); }
    int heightForWidth(int width) const override {
        return std::clamp(box(width).height(), 0, maxHeight());
    }

    void draw(QPainter& painter) const {
        if (isEmpty() || text_.isEmpty() || !rect_.isValid()) {
            return;
        }
        painter.save();
        painter.setClipRect(rect_, Qt::IntersectClip);
        painter.setPen(color_);
        const Measure& shaped = drawnLayout(rect_.width());
        const bool rightToLeft = text_.isRightToLeft();
        // Wrapped texts sit at the top of their box, a single line in its middle.
        const qreal top = rect_.top() + (wraps() ? 0.0 : (rect_.height() - shaped.height) / 2);
        for (int i = 0; i < layout_->lineCount(); ++i) {
            const QTextLine line = layout_->lineAt(i);
            if (line.y() >= rect_.height()) {
                break;
            }
            // Right-to-left text against the right edge.
            const qreal left =
                rect_.left() + (rightToLeft ? rect_.width() - line.horizontalAdvance() : 0.0);
            line.draw(&painter, QPointF(left, top));
        }
        painter.restore();
    }

private:
    static constexpr int kUnbounded = QWIDGETSIZE_MAX;
    static constexpr int kOverhangSpare = 4;

    struct Measure {
        int width = -1;
        qreal height = 0;
        qreal naturalWidth = 0;
    };
    struct Hints {
        QSize size;
        QSize minimum;
    };

    int maxHeight() const {
        if (!wraps()) {
            return QWIDGETSIZE_MAX;
        }
        return int(std::ceil(QFontMetricsF(font_).height() * lineHeight_ * maxLines_));
    }

    void forget() {
        layout_.reset();
        laidOut_.reset();
        measures_.fill(Measure{});
        hints_.reset();
    }

    // The width lines are broken at: a wrapped text as wide as its longest line or wider breaks
    // as if unbounded, so those widths share one layout (a few pixels spare for the last
    // glyph's overhang, which Qt counts when it breaks).
    int keyFor(int width) const {
        if (!wraps()) {
            return 0;
        }
        if (width < kUnbounded && !text_.isEmpty()) {
            const Measure& unbounded = measured(kUnbounded);
            if (width >= int(std::ceil(unbounded.naturalWidth)) + kOverhangSpare) {
                return kUnbounded;
            }
        }
        return std::max(0, width);
    }

    // The text's lines broken at `width` (kept until another width is drawn or measured),
    // each line on a whole pixel below the last plus the font's leading, as
    // QPainter::drawText places them.
    const Measure& layOut(int width) const {
        const int key = keyFor(width);
        if (laidOut_ && laidOut_->width == key) {
            return *laidOut_;
        }
        if (!layout_ || layoutShared_) {
            // A layout other cards draw keeps the lines it was shared with.
            layout_ = labelTextLayout(text_, font_);
            layoutShared_ = false;
        }
        Measure measure;
        measure.width = key;
        if (text_.isEmpty()) {
            measure.height = QFontMetricsF(font_).height();
        } else {
            const qreal lineWidth = wraps() ? qreal(key) : qreal(0x01000000);
            const qreal leading = QFontMetricsF(font_).leading();
            qreal height = -leading;
            layout_->beginLayout();
            for (QTextLine line = layout_->createLine(); line.isValid();
                 line = layout_->createLine()) {
                line.setLineWidth(lineWidth);
                height = std::ceil(height + leading);
                line.setPosition(QPointF(0, height));
                height += line.ascent() + line.descent();
                measure.naturalWidth = std::max(measure.naturalWidth, line.naturalTextWidth());
            }
            layout_->endLayout();
            measure.height = height;
        }
        laidOut_ = measure;
        return *laidOut_;
    }

    // As layOut, but drawing takes the lines another card of the same text, font and width
    // drew: a window built again draws the same cards, and breaking their texts into lines
    // anew is most of their paint.
    const Measure& drawnLayout(int width) const {
        const int key = keyFor(width);
        if (laidOut_ && laidOut_->width == key) {
            shareDrawnLayout(key);
            return *laidOut_;
        }
        if (const DrawnCardText* it =
                sharedDrawnCardTexts().find(CardTextKey{text_, font_, dpi_, key, wraps()})) {
            layout_ = it->layout;
            layoutShared_ = true;
            laidOut_ = Measure{key, it->measure.height, it->measure.naturalWidth};
            return *laidOut_;
        }
        const Measure& measure = layOut(width);
        shareDrawnLayout(key);
        return measure;
    }

    void shareDrawnLayout(int key) const {
        if (layoutShared_ || !layout_) {
            return;
        }
        sharedDrawnCardTexts().keep(
            CardTextKey{text_, font_, dpi_, key, wraps()},
            DrawnCardText{layout_, {laidOut_->height, laidOut_->naturalWidth}});
        layoutShared_ = true;
    }

    const Measure& measured(int width) const {
        const int key = keyFor(width);
        for (const Measure& each : measures_) {
            if (each.width == key) {
                return each;
            }
        }
        KeptCache<CardTextKey, CardTextMeasure>& known = sharedCardTextMeasures();
        const CardTextKey shared{text_, font_, dpi_, key, wraps()};
        Measure measure;
        if (const CardTextMeasure* it = known.find(shared)) {
            measure = Measure{key, it->height, it->naturalWidth};
        } else {
            measure = layOut(key);
            known.keep(shared, CardTextMeasure{measure.height, measure.naturalWidth});
        }
        Measure& slot = measures_[next_];
        next_ = (next_ + 1) % measures_.size();
        slot = measure;
        return slot;
    }

    // The text's box at `width` as QFontMetrics::boundingRect gives it.
    QSize box(int width) const {
        const Measure& measure = measured(width);
        return {int(std::ceil(measure.naturalWidth)), int(std::ceil(measure.height))};
    }

    // QLabel's two size hints for plain text: a wrapped text tries 80 average characters,
    // then half and a quarter of that while it stays short; the minimum is as narrow as the
    // widest word and one line high.
    const Hints& hints() const {
        if (hints_) {
            return *hints_;
        }
        Hints hints;
        if (!wraps()) {
            hints.size = box(0);
            hints.minimum = hints.size;
        } else {
            const QFontMetrics metrics(font_);
            const int tryWidth = std::min(metrics.averageCharWidth() * 80, QWIDGETSIZE_MAX);
            QSize size = box(tryWidth);
            if (size.height() < 4 * metrics.lineSpacing() && size.width() > tryWidth / 2) {
                size = box(tryWidth / 2);
            }
            if (size.height() < 2 * metrics.lineSpacing() && size.width() > tryWidth / 4) {
                size = box(tryWidth / 4);
            }
            hints.size = size;
            hints.minimum = {box(0).width(), std::min(box(kUnbounded).height(), size.height())};
        }
        hints_ = hints;
        return *hints_;
    }

    QString text_;
    int maxLines_;
    double lineHeight_;
    QFont font_;
    int dpi_ = 0;
    QColor color_;
    QRect rect_;
    mutable std::shared_ptr<QTextLayout> layout_;
    // layout_ is drawn by other cards too, so it is never broken at another width.
    mutable bool layoutShared_ = false;
    // The width layout_'s lines are broken at now.
    mutable std::optional<Measure> laidOut_;
    mutable std::array<Measure, 8> measures_;
    mutable size_t next_ = 0;
    mutable std::optional<Hints> hints_;
};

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
    site_ = new LinkCardText(siteLabel(preview_), 1, 1.0);
    site_->setColor(colors.accent);
    title_ = new LinkCardText(trimmedOrEmpty(preview_.title), 2, 1.0);
    title_->setColor(theme.colorScheme.onSurface);
    description_ = new LinkCardText(trimmedOrEmpty(preview_.description), 3, 1.3);
    description_->setColor(theme.colorScheme.onSurfaceVariant());
    texts->addItem(site_);
    texts->addItem(title_);
    texts->addItem(description_);
    applyFonts();

    const QString site = siteLabel(preview_);
    const QString title = title_->text();
    setAccessibleName(title.isEmpty() ? site : title);
    QStringList details;
    if (!title.isEmpty() && !site.isEmpty()) {
        details << site;
    }
    if (!description_->text().isEmpty()) {
        details << description_->text();
    }
    setAccessibleDescription(details.join(u'\n'));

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

LinkPreviewCard::~LinkPreviewCard() = default;

void LinkPreviewCard::applyFonts() {
    const auto sized = [this](int pixelSize, QFont::Weight weight) {
        QFont font = this->font();
        font.setPixelSize(pixelSize);
        font.setWeight(weight);
        return font;
    };
    const int dpi = logicalDpiY();
    site_->setFont(sized(12, QFont::DemiBold), dpi);
    title_->setFont(sized(14, QFont::DemiBold), dpi);
    description_->setFont(sized(13, QFont::Normal), dpi);
    // One line with an ellipsis, whatever the width the card gets. Eliding shapes the text:
    // plain ASCII that fits even in the font's widest characters needs none.
    const QString site = siteLabel(preview_);
    const QFontMetrics siteMetrics(site_->font());
    const int siteWidth = maxWidthPx - kLinkCardBorder - 20;
    const bool fits =
        std::all_of(site.begin(), site.end(), [](QChar c) { return c.unicode() < 0x80; }) &&
        site.size() * siteMetrics.maxWidth() <= siteWidth;
    site_->setText(fits ? site : siteMetrics.elidedText(site, Qt::ElideRight, siteWidth));
}

QString LinkPreviewCard::siteText() const {
    return site_->text();
}

QString LinkPreviewCard::titleText() const {
    return title_->text();
}

QString LinkPreviewCard::descriptionText() const {
    return description_->text();
}

QRect LinkPreviewCard::siteRect() const {
    return site_->geometry();
}

QRect LinkPreviewCard::titleRect() const {
    return title_->isEmpty() ? QRect() : title_->geometry();
}

QRect LinkPreviewCard::descriptionRect() const {
    return description_->isEmpty() ? QRect() : description_->geometry();
}

QSize LinkPreviewCard::sizeHint() const {
    return {maxWidthPx, QFrame::sizeHint().height()};
}

void LinkPreviewCard::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange) {
        applyFonts();
        invalidateNestedLayouts(layout());
        updateGeometry();
        update();
    }
    QFrame::changeEvent(event);
}

void LinkPreviewCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const AppThemeData& theme = ThemeController::themeOf(this);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF card = QRectF(rect()).adjusted(0, kLinkCardGapAbove, 0, 0);
    QColor fill = appColors(this).accent;
    if (theme.isDark()) {
        fill = theme.colorScheme.surfaceContainerHighest();
    } else {
        fill.setAlphaF(0.06);
    }
    const BubbleLeftBar bar{appColors(this).accent, kLinkCardBorder};
    const BubbleCornerRadii corners = BubbleCornerRadii::circular(kLinkCardRadius, kLinkCardRadius,
                                                                  kLinkCardRadius, kLinkCardRadius);
    // Kept corners spare rasterizing the outline at each paint, and the thread hand-offs Qt
    // makes to blend a see-through outline's many spans.
    if (!corners.fillKept(painter, card, fill, bar)) {
        const QPainterPath path = corners.roundedRect(card);
        painter.fillPath(path, fill);
        painter.setClipPath(path);
        painter.fillRect(QRectF(card.left(), card.top(), bar.width, card.height()), bar.color);
    }
    painter.restore();
    site_->draw(painter);
    title_->draw(painter);
    description_->draw(painter);
}

void LinkPreviewCard::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) &&
        onTap_) {
        onTap_();
        return;
    }
    QFrame::mouseReleaseEvent(event);
}
