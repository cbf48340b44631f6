#include "features/request_ticket/presentation/widgets/history/record_history_tile.h"

#include "features/request_ticket/presentation/widgets/request_ticket_avatar.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/text_look.h"
#include "shared/theme/theme_controller.h"

#include <QEvent>
#include <QPainter>
#include <QTextLayout>
#include <QVBoxLayout>

#include <cmath>

namespace record_history {

namespace {

constexpr qreal kHistoryTileRadius = 8;
constexpr int kHistoryTilePadding = 12;
constexpr int kHistoryTileGap = 12;
constexpr int kHeadGap = 8;
constexpr int kSentenceGap = 4;

} // namespace

// The tile's text: fonts, measures and the sentence shaped once; lines broken per width.
struct HistoryTile::Laid {
    int width = -1;
    int height = 0;
    QFont nameFont;
    QFont timeFont;
    qreal nameWidth = 0;
    qreal timeWidth = 0;
    qreal nameAscent = 0;
    qreal nameHeight = 0;
    qreal timeAscent = 0;
    qreal timeHeight = 0;
    qreal timeLift = 0;
    QPointF namePos;
    QPointF timePos;
    QString nameShown;
    QTextLayout sentence;
    QPointF sentencePos;
};

HistoryTile::HistoryTile(ProviderContainer& container, const QString& actorName,
                         const std::optional<QString>& actorProfile, const QString& time,
                         QList<SentenceSpan> sentence, QWidget* parent)
    : QWidget(parent), container_(container), name_(actorName), profile_(actorProfile), time_(time),
      sentence_(std::move(sentence)) {
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setAccessibleName(sentenceText());
    connect(&ThemeController::instance(), &ThemeController::themeChanged, this, [this] {
        laid_.reset();
        update();
    });
}

HistoryTile::~HistoryTile() = default;

QString HistoryTile::sentenceText() const {
    QString text;
    for (const SentenceSpan& span : sentence_) {
        text += span.text;
    }
    return text;
}

const HistoryTile::Laid& HistoryTile::laidFor(int width) const {
    if (!laid_) {
        auto laid = std::make_unique<Laid>();
        laid->nameFont = withTextStyle(font(), AppTextStyle{14, 600});
        laid->timeFont = withTextStyle(font(), AppTextStyle{12, 400});
        const QFontMetricsF nameMetrics(laid->nameFont);
        const QFontMetricsF timeMetrics(laid->timeFont);
        laid->nameWidth = nameMetrics.horizontalAdvance(name_);
        laid->timeWidth = timeMetrics.horizontalAdvance(time_);
        laid->nameAscent = nameMetrics.ascent();
        laid->nameHeight = nameMetrics.height();
        laid->timeAscent = timeMetrics.ascent();
        laid->timeHeight = timeMetrics.height();
        laid->timeLift = nameMetrics.descent() / 2 - timeMetrics.descent() / 2;
        laid->sentence.setText(sentenceText());
        laid->sentence.setFont(withTextStyle(font(), AppTextStyle{14, 400}));
        QList<QTextLayout::FormatRange> formats;
        int at = 0;
        for (const SentenceSpan& span : sentence_) {
            if (span.color && !span.text.isEmpty()) {
                QTextCharFormat format;
                format.setForeground(*span.color);
                formats.append({at, static_cast<int>(span.text.size()), format});
            }
            at += static_cast<int>(span.text.size());
        }
        laid->sentence.setFormats(formats);
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        laid->sentence.setTextOption(option);
        laid_ = std::move(laid);
    }
    Laid& laid = *laid_;
    if (laid.width == width) {
        return laid;
    }
    laid.width = width;
    const qreal left = kHistoryTilePadding + kAvatarSize + kHistoryTileGap;
    const qreal textWidth = std::max<qreal>(1, width - left - kHistoryTilePadding);
    qreal shownNameWidth = laid.nameWidth;
    laid.nameShown = name_;
    if (laid.nameWidth > textWidth) {
        const QFontMetricsF nameMetrics(laid.nameFont);
        laid.nameShown = nameMetrics.elidedText(name_, Qt::ElideRight, textWidth);
        shownNameWidth = nameMetrics.horizontalAdvance(laid.nameShown);
    }
    qreal y = kHistoryTilePadding;
    laid.namePos = QPointF(left, y + laid.nameAscent);
    qreal headHeight = laid.nameHeight;
    if (shownNameWidth + kHeadGap + laid.timeWidth <= textWidth) {
        laid.timePos =
            QPointF(left + shownNameWidth + kHeadGap, y + laid.nameAscent - laid.timeLift);
    } else {
        laid.timePos = QPointF(left, y + headHeight + laid.timeAscent);
        headHeight += laid.timeHeight;
    }
    y += headHeight + kSentenceGap;
    laid.sentence.beginLayout();
    qreal lineY = 0;
    while (true) {
        QTextLine line = laid.sentence.createLine();
        if (!line.isValid()) {
            break;
        }
        line.setLineWidth(textWidth);
        line.setPosition(QPointF(0, lineY));
        lineY += line.height();
    }
    laid.sentence.endLayout();
    laid.sentencePos = QPointF(left, y);
    const qreal textBottom = y + lineY + kHistoryTilePadding;
    laid.height = static_cast<int>(
        std::ceil(std::max<qreal>(textBottom, kHistoryTilePadding * 2 + kAvatarSize)));
    return laid;
}

int HistoryTile::heightForWidth(int width) const {
    return laidFor(width).height;
}

QSize HistoryTile::sizeHint() const {
    // The height for the width last laid out: a layout asks for the real width right after.
    return {kHistoryTilePadding * 2 + kAvatarSize,
            laid_ ? laid_->height : kHistoryTilePadding * 2 + kAvatarSize};
}

QSize HistoryTile::minimumSizeHint() const {
    return {kHistoryTilePadding * 2 + kAvatarSize, kHistoryTilePadding * 2 + kAvatarSize};
}

void HistoryTile::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::PaletteChange) {
        laid_.reset();
        updateGeometry();
        update();
    }
}

void HistoryTile::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const AppThemeData& theme = ThemeController::themeOf(this);
    const AppSemanticColors& colors = appColors(this);
    painter.setPen(QPen(colors.subtleBorder, 1));
    painter.setBrush(colors.panelBg);
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kHistoryTileRadius,
                            kHistoryTileRadius);

    QImage picture;
    if (profile_ && !profile_->isEmpty()) {
        if (!images_) {
            auto* self = const_cast<HistoryTile*>(this);
            self->images_ = new RequestTicketAvatarImages(container_, self);
            connect(images_, &RequestTicketAvatarImages::imageReady, self,
                    [self] { self->update(); });
        }
        picture = images_->disc(profile_, kAvatarSize, devicePixelRatioF());
    }
    RequestTicketAvatar::paint(
        painter, QRectF(kHistoryTilePadding, kHistoryTilePadding, kAvatarSize, kAvatarSize), name_,
        picture, std::nullopt, theme);

    const Laid& laid = laidFor(width());
    painter.setPen(theme.colorScheme.onSurface);
    painter.setFont(laid.nameFont);
    painter.drawText(laid.namePos, laid.nameShown);
    painter.setPen(textColor(theme, AppTextColorRole::mutedText));
    painter.setFont(laid.timeFont);
    painter.drawText(laid.timePos, time_);
    painter.setPen(theme.colorScheme.onSurface);
    laid.sentence.draw(&painter, laid.sentencePos);
}

TileColumn::TileColumn(QWidget* parent) : QWidget(parent) {
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void TileColumn::addTile(HistoryTile* tile) {
    tile->setParent(this);
    tile->show();
    tiles_.append(tile);
    cachedWidth_ = -1;
    updateGeometry();
}

int TileColumn::heightForWidth(int width) const {
    if (width != cachedWidth_) {
        int height = 0;
        for (const HistoryTile* tile : tiles_) {
            height += (height > 0 ? kGap : 0) + tile->heightForWidth(width);
        }
        cachedHeight_ = height;
        cachedWidth_ = width;
    }
    return cachedHeight_;
}

QSize TileColumn::sizeHint() const {
    const int width = cachedWidth_ > 0 ? cachedWidth_ : 400;
    return {width, heightForWidth(width)};
}

QSize TileColumn::minimumSizeHint() const {
    return {0, 0};
}

void TileColumn::resizeEvent(QResizeEvent*) {
    int y = 0;
    for (HistoryTile* tile : tiles_) {
        const int height = tile->heightForWidth(width());
        tile->setGeometry(0, y, width(), height);
        y += height + kGap;
    }
}

} // namespace record_history
