/*
 * Loads a set of SVG glyphs asynchronously and tiles them, tinted for the theme, over the widget.
 * The provider's notifier produces one shared, immutable image list; the widget listens to it and
 * repaints when it changes. Painting reads that list afresh, refreshes a per-widget cache of
 * tinted copies if needed, and asks cellsFor where each glyph goes. Until the list holds a glyph,
 * painting draws nothing.
 */
#include "common_widget/decor/markup_background_pattern.h"

#include "core/logging/dev_log.h"
#include "framework/async/coro.h"
#include "framework/state/provider_container.h"
#include "framework/state/ref.h"
#include "shared/assets/svg_pixmap.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"

#include <QCoroTask>
#include <QEvent>
#include <QPainter>

#include <cmath>

namespace {

constexpr int kPatternGlyphPx = 52;

const QStringList& patternGlyphPaths() {
    static const QStringList paths = {
        QStringLiteral("assets/svgs/markup_pattern/pencil.svg"),
        QStringLiteral("assets/svgs/markup_pattern/crop.svg"),
        QStringLiteral("assets/svgs/markup_pattern/text.svg"),
        QStringLiteral("assets/svgs/markup_pattern/shapes.svg"),
        QStringLiteral("assets/svgs/markup_pattern/arrow.svg"),
        QStringLiteral("assets/svgs/markup_pattern/picture.svg"),
    };
    return paths;
}

} // namespace

QCoro::Task<MarkupPatternIcons> MarkupPatternIconsNotifier::build(Ref& ref) {
    // Drawn after the first frame so opening the viewer never waits for the glyphs.
    TimeSource& time = ref.timeSource();
    auto waiting = delay(time, 0);
    co_await std::move(waiting);
    QList<QImage> images;
    for (const QString& path : patternGlyphPaths()) {
        // A glyph that fails is logged and left out, so the list may be shorter than the path
        // list, or empty, and the icon indexes follow the glyphs that remain.
        if (QImage image = SvgPixmap::glyph(path, kPatternGlyphPx); !image.isNull()) {
            images.append(image);
        } else {
            devLog(QStringLiteral("pattern glyph ") + path + QStringLiteral(" failed to rasterize"),
                   QStringLiteral("MarkupBackgroundPattern"));
        }
    }
    co_return std::make_shared<const QList<QImage>>(std::move(images));
}

const AsyncNotifierProvider<MarkupPatternIconsNotifier>
    markupPatternIconsProvider({.name = "markupPatternIcons"});

MarkupBackgroundPattern::MarkupBackgroundPattern(ProviderContainer& container, QWidget* parent)
    : QWidget(parent), container_(container) {
    setObjectName(QStringLiteral("markupBackgroundPattern"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    container_.listen(
        markupPatternIconsProvider, this, [this] { update(); }, true);
}

QList<MarkupBackgroundPattern::Cell> MarkupBackgroundPattern::cellsFor(const QSizeF& size,
                                                                       int iconCount) {
    QList<Cell> cells;
    if (iconCount <= 0 || size.isEmpty()) {
        return cells;
    }
    // The extra column and row make up for the negative start. For 300 × 200, ceil(2.91) + 1 gives
    // 4 columns and ceil(1.94) + 1 gives 3 rows; the last column starts at -25.75 + 3 × 103 =
    // 283.25 and so reaches the right edge.
    const int columns = int(std::ceil(size.width() / kSpacing)) + 1;
    const int rows = int(std::ceil(size.height() / kSpacing)) + 1;
    cells.reserve(qsizetype(columns) * rows);
    for (int i = 0; i < rows; ++i) {
        for (int j = 0; j < columns; ++j) {
            // Each row starts columns + 4 glyphs further on. With 4 columns and 6 glyphs, row 1
            // starts at 8 % 6 = 2.
            const int icon = ((columns + 4) * i + j) % iconCount;
            cells.append({QPointF(kColumnStart + j * kSpacing, kRowStart + i * kSpacing), icon});
        }
    }
    return cells;
}

int MarkupBackgroundPattern::loadedIconCount() const {
    const AsyncValue<MarkupPatternIcons>& icons =
        container_.read(markupPatternIconsProvider).state();
    const MarkupPatternIcons* loaded = icons.valueOrNull();
    return loaded && *loaded ? int((*loaded)->size()) : 0;
}

void MarkupBackgroundPattern::paintEvent(QPaintEvent*) {
    const AsyncValue<MarkupPatternIcons>& icons =
        container_.read(markupPatternIconsProvider).state();
    const MarkupPatternIcons* loaded = icons.valueOrNull();
    // Both levels can be empty: no value yet, or a value holding a null shared pointer.
    if (!loaded || !*loaded || (*loaded)->isEmpty()) {
        return;
    }
    const AppThemeData& theme = ThemeController::themeOf(this);
    QColor tint = QColor(0xDF, 0xE2, 0xFF);
    if (theme.isDark()) {
        tint = theme.colorScheme.onSurface;
        tint.setAlphaF(0.04);
    }
    // Tinting every glyph on each paint would be wasteful, so the copies are kept until the tint
    // or the glyph count changes.
    if (tint != tint_ || tinted_.size() != (*loaded)->size()) {
        tint_ = tint;
        tinted_.clear();
        for (const QImage& glyph : **loaded) {
            tinted_.append(SvgPixmap::tinted(glyph, tint));
        }
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The count passed is that of tinted_, which keeps every cell.icon a valid index into it.
    for (const Cell& cell : cellsFor(QSizeF(size()), int(tinted_.size()))) {
        painter.drawImage(QRectF(cell.topLeft, QSizeF(kIconSize, kIconSize)), tinted_[cell.icon]);
    }
}

void MarkupBackgroundPattern::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange) {
        // A repaint is enough here, because paintEvent compares the new tint with the cached one.
        update();
    }
}
