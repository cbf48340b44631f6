/*
 * Shows a round bot picture from one of three sources, chosen once in the constructor. An address
 * given without a local path is left to a cached avatar child that fills the widget, and
 * paintEvent() then draws nothing. A local path is decoded up front into an image, which
 * paintEvent() clips to a circle. With neither, or when decoding gives a null image, paintEvent()
 * draws the glyph through the same static helper that serves the child's fallback widget.
 */
#include "features/member/presentation/widgets/bot_avatar.h"

#include "common_widget/common_svg.h"
#include "common_widget/images/common_cached_avatar.h"
#include "common_widget/images/image_decode.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"

#include <QImageReader>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <cmath>

namespace {

constexpr char kBotGlyphIcon[] = "assets/svgs/bot_icon.svg";

// The glyph alone, for the cached avatar's fallback.
class BotGlyph : public QWidget {
public:
    BotGlyph(int size, QWidget* parent) : QWidget(parent) { setFixedSize(size, size); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        paintBotGlyph(painter, rect(), this);
    }

public:
    static void paintBotGlyph(QPainter& painter, const QRect& area, const QWidget* context) {
        painter.setRenderHint(QPainter::Antialiasing);
        const AppSemanticColors& colors = appColors(context);
        painter.setPen(Qt::NoPen);
        painter.setBrush(colors.brandTintBg);
        painter.drawEllipse(area);
        const int side = int(std::lround(area.width() * 0.6));
        // The + 1 makes up for QRect::center() rounding down on even sizes: at 40 wide the centre
        // is 19 and the side 24, so the glyph starts at 19 - 12 + 1 = 8 and leaves 8 on both
        // sides.
        const QRect target(area.center().x() - side / 2 + 1, area.center().y() - side / 2 + 1, side,
                           side);
        // The shared picture cache keeps the tinted glyph; repaints only copy it.
        CommonSvg::paint(painter, target, QString::fromLatin1(kBotGlyphIcon), colors.accent);
    }
};

} // namespace

BotAvatar::BotAvatar(ProviderContainer& container, std::optional<QString> avatar,
                     std::optional<QString> localPath, int size, QWidget* parent)
    : QWidget(parent), size_(size) {
    setFixedSize(size, size);
    if (!localPath && avatar && !avatar->isEmpty()) {
        cached_ = true;
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* cached =
            new CommonCachedAvatar(container, *avatar, size / 2.0, QStringLiteral("?"), this);
        cached->setFallback(new BotGlyph(size, nullptr));
        layout->addWidget(cached);
        return;
    }
    if (localPath) {
        QImageReader reader(*localPath);
        reader.setAutoTransform(true);
        // Decoded in device pixels to stay sharp: size 40 at a ratio of 2 reads 80.
        const int decoded = int(std::lround(size * devicePixelRatioF()));
        const QSize original = reader.size();
        if (original.isValid()) {
            // Expanding lets the shorter side reach the target, so 400x200 becomes 160x80 and
            // covers the circle. The target is square, so a quarter turn by the auto transform
            // still covers it.
            reader.setScaledSize(original.scaled(decoded, decoded, Qt::KeepAspectRatioByExpanding));
        }
        local_ = reader.read();
    }
}

bool BotAvatar::showsGlyph() const {
    return !cached_ && local_.isNull();
}

void BotAvatar::paintEvent(QPaintEvent*) {
    if (cached_) {
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (local_.isNull()) {
        BotGlyph::paintBotGlyph(painter, rect(), this);
        return;
    }
    QPainterPath circle;
    circle.addEllipse(QRectF(rect()));
    painter.setClipPath(circle);
    paintImageFitted(painter, QRectF(rect()), local_, CommonSvgFit::cover);
}
