/*
 * Lays out a link card once for a given width, then paints it from the stored rectangles and
 * shaped texts. The LinkCardLayout constructor moves a cursor down through site, title,
 * description and picture; a missing title, description or picture address adds no height. The
 * rectangles share coordinates that start at the gap above the fill, and paint shifts them to an
 * origin. LinkCardElement converts between that origin and its own rect, which covers the filled
 * card only. Nothing is measured again later, so another width or look needs a new layout.
 */
#include "features/conversation/presentation/widgets/bubble/link_card_layout.h"

#include "features/conversation/presentation/widgets/bubble/reaction_lobe_bubble_border.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QStringList>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

namespace {

constexpr int kCardRadius = 8;
constexpr int kCardBar = 3;
constexpr int kCardPadLeft = kCardBar + 10;
constexpr int kCardPadRight = 10;
constexpr int kCardPadTop = 8;
constexpr int kCardPadBottom = 8;
constexpr int kTextGap = 3;
constexpr int kTitleLines = 2;
constexpr int kDescriptionLines = 3;
constexpr double kDescriptionLineHeight = 1.3;
// Room for the last glyph's overhang, which Qt counts when it breaks a line.
constexpr int kOverhangSpare = 4;
// Where a wrapped text that fits its width unbroken is laid out: every such width shares it.
constexpr qreal kFitsUnbroken = QWIDGETSIZE_MAX;

QString trimmedOrEmpty(const std::optional<QString>& text) {
    return text ? text->trimmed() : QString();
}

// The site on one line with an ellipsis, whatever the width the card gets. Eliding shapes the
// text: plain ASCII that fits even in the font's widest characters needs none.
QString elidedSite(const QString& site, const QFont& font) {
    const QFontMetrics metrics(font);
    // 300 - 3 - 20 = 277 px, taken from the asked-for width, so the elided string is the same for
    // every card width.
    const int width = LinkCardLayout::maxWidthPx - kCardBar - 20;
    // With a widest character of 20 px, 13 ASCII characters (260 px) skip eliding, while 14 (280
    // px) go through elidedText even if they would fit.
    const bool fits =
        std::all_of(site.begin(), site.end(), [](QChar c) { return c.unicode() < 0x80; }) &&
        site.size() * metrics.maxWidth() <= width;
    return fits ? site : metrics.elidedText(site, Qt::ElideRight, width);
}

// A wrapped text's lines at `width`, at most `maxHeight` of them shaped.
ShapedTextLines wrapped(const QString& text, const QFont& font, int width, int maxHeight) {
    if (text.isEmpty()) {
        return {};
    }
    const ShapedTextLines unbroken =
        ShapedTextLines::shared(text, font, kFitsUnbroken, qreal(maxHeight));
    // A natural width of 180.2 px needs 181 + 4 = 185 px; anything narrower is shaped again at its
    // own width.
    if (width >= int(std::ceil(unbroken.naturalWidth())) + kOverhangSpare) {
        return unbroken;
    }
    return ShapedTextLines::shared(text, font, qreal(std::max(0, width)), qreal(maxHeight));
}

// Rounds up once, after multiplying: a font 17 px high at 1.3 over 3 lines gives 66.3, so 67 px.
int linesHigh(const QFont& font, double lineHeight, int lines) {
    return int(std::ceil(QFontMetricsF(font).height() * lineHeight * lines));
}

} // namespace

QString LinkCardLayout::siteLabel(const LinkPreview& preview) {
    if (const QString site = trimmedOrEmpty(preview.siteName); !site.isEmpty()) {
        return site;
    }
    // Strict parsing rejects a malformed address instead of repairing it, so the raw text is shown
    // then.
    const QUrl url(preview.url, QUrl::StrictMode);
    return url.isValid() ? url.host() : preview.url;
}

LinkCardLayout::LinkCardLayout(const LinkPreview& preview, int width, const MessageRowLook& look)
    : preview_(preview), look_(look.card), imageUrl_(trimmedOrEmpty(preview.imageUrl)) {
    width = std::max(0, width);
    const int textWidth = std::max(0, width - kCardPadLeft - kCardPadRight);
    // The cursor starts at 6 + 8 = 14, since the gap counts as part of the card's size.
    int y = gapAbovePx + kCardPadTop;

    site_ = ShapedTextLines::shared(elidedSite(siteLabel(preview), look_.siteFont), look_.siteFont,
                                    ShapedTextLines::kUnbroken);
    const int siteHeight = int(std::ceil(site_.height()));
    siteRect_ = QRect(kCardPadLeft, y, textWidth, siteHeight);
    y += siteHeight;

    const int titleMax = linesHigh(look_.titleFont, 1.0, kTitleLines);
    title_ = wrapped(trimmedOrEmpty(preview.title), look_.titleFont, textWidth, titleMax);
    // The text gap is added only with a title, so without one the description moves up by both.
    if (!title_.isNull()) {
        y += kTextGap;
        titleRect_ = QRect(kCardPadLeft, y, textWidth, title_.boxHeight(titleMax));
        y += titleRect_.height();
    }
    const int descriptionMax =
        linesHigh(look_.descriptionFont, kDescriptionLineHeight, kDescriptionLines);
    description_ = wrapped(trimmedOrEmpty(preview.description), look_.descriptionFont, textWidth,
                           descriptionMax);
    if (!description_.isNull()) {
        y += kTextGap;
        descriptionRect_ =
            QRect(kCardPadLeft, y, textWidth, description_.boxHeight(descriptionMax));
        y += descriptionRect_.height();
    }
    // Added before the picture, so the padding parts it from the texts and the picture ends flush
    // with the card's bottom edge.
    y += kCardPadBottom;
    if (!imageUrl_.isEmpty()) {
        // A card 300 px wide gets a picture box of 157 px (300 / 1.91 = 157.07).
        const int imageHeight = int(std::lround(width / imageAspect));
        imageRect_ = QRect(0, y, width, imageHeight);
        y += imageHeight;
    }
    // The size includes the gap and the filled card does not: a cursor ending at 100 gives a size
    // 100 px high and a card of 94 px.
    size_ = QSize(width, y);
    card_ = QRect(0, gapAbovePx, width, y - gapAbovePx);
}

// Colours count as well as fonts, because paint uses the copy of the look taken at construction.
// The width is not compared.
bool LinkCardLayout::uses(const MessageRowLook& look) const {
    const MessageRowLook::Card& card = look.card;
    return card.siteFont == look_.siteFont && card.titleFont == look_.titleFont &&
           card.descriptionFont == look_.descriptionFont && card.fill == look_.fill &&
           card.site == look_.site && card.title == look_.title &&
           card.description == look_.description && card.bar == look_.bar &&
           card.imageFill == look_.imageFill;
}

void LinkCardLayout::paint(QPainter& painter, QPoint origin) const {
    // A default-constructed card or one of zero width paints nothing.
    if (size_.isEmpty()) {
        return;
    }
    painter.save();
    painter.translate(origin);
    const BubbleCornerRadii corners =
        BubbleCornerRadii::circular(kCardRadius, kCardRadius, kCardRadius, kCardRadius);
    corners.fillWithBar(painter, QRectF(card_), look_.fill, BubbleLeftBar{look_.bar, kCardBar});
    painter.setPen(look_.site);
    site_.draw(painter, siteRect_, true);
    painter.setPen(look_.title);
    title_.draw(painter, titleRect_, false);
    painter.setPen(look_.description);
    description_.draw(painter, descriptionRect_, false);
    if (!imageRect_.isEmpty()) {
        // Square over the card's bottom corners; the plain box shows while the picture loads.
        painter.fillRect(imageRect_, look_.imageFill);
    }
    painter.restore();
}

LinkCardLayout::Action LinkCardLayout::hitTest(QPoint point) const {
    // With the gap excluded, a click at y = 5 gives none and one at y = 6 can open.
    return card_.contains(point) ? Action::open : Action::none;
}

QString LinkCardLayout::accessibleName() const {
    const QString title = titleText();
    // Uses the full label, not the elided text on the card, so a screen reader gets the whole
    // site.
    return title.isEmpty() ? siteLabel(preview_) : title;
}

QString LinkCardLayout::accessibleDescription() const {
    const QString site = siteLabel(preview_);
    QStringList details;
    // The site is listed only when the title serves as the name; otherwise it would be read twice.
    if (!titleText().isEmpty() && !site.isEmpty()) {
        details << site;
    }
    if (!descriptionText().isEmpty()) {
        details << descriptionText();
    }
    return details.join(u'\n');
}

LinkCardElement::LinkCardElement(LinkCardLayout card, std::function<void()> onOpen)
    : card_(std::move(card)), onOpen_(std::move(onOpen)) {
    placeAt(QPoint(0, 0));
}

void LinkCardElement::placeAt(QPoint origin) {
    // An origin of (10, 20) puts rect's top left at (10, 26), below the gap.
    rect = card_.cardRect().translated(origin);
}

void LinkCardElement::setCard(LinkCardLayout card, QPoint origin) {
    // The card must be replaced first, as placeAt takes the rectangle from it.
    card_ = std::move(card);
    placeAt(origin);
}

// Reverses placeAt: subtracting the card's own top left from rect's gives the origin back, so
// moving rect moves the painting too.
void LinkCardElement::paint(QPainter& painter, const MessageRowLook&) const {
    // Laid out with the row's look already.
    card_.paint(painter, rect.topLeft() - card_.cardRect().topLeft());
}

void LinkCardElement::press() {
    if (onOpen_) {
        onOpen_();
    }
}
