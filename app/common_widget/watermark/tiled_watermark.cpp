/*
 * Lays a see-through child widget over its parent and paints the repeated stamp on it. Changes of
 * parameters, theme or palette all go through rebuild(), which makes a complete new
 * WatermarkPainter and drops it if shouldRepaint() sees no difference. An event filter on the
 * parent keeps the overlay at the parent's size and on top; event() moves that filter along when
 * the parent changes.
 */
#include "common_widget/watermark/tiled_watermark.h"

#include "shared/theme/theme_controller.h"

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>

TiledWatermark::TiledWatermark(WatermarkParams params, QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    // Must come first: params(), paintEvent() and the theme handler use painter_ without a null
    // check.
    rebuild(std::move(params));
    connect(&ThemeController::instance(), &ThemeController::themeChanged, this,
            [this] { rebuild(painter_->params()); });
    // The parent was set by the base constructor, when the event() override was not yet active, so
    // the filter and first geometry are handled here.
    if (parent) {
        parent->installEventFilter(this);
        fillParent();
    }
}

TiledWatermark::~TiledWatermark() = default;

QColor TiledWatermark::onPaper() {
    QColor color(Qt::black);
    color.setAlphaF(kDefaultOpacity);
    return color;
}

QColor TiledWatermark::onDarkMedia() {
    QColor color(Qt::white);
    color.setAlphaF(kDefaultOpacity);
    return color;
}

const WatermarkParams& TiledWatermark::params() const {
    return painter_->params();
}

void TiledWatermark::setParams(WatermarkParams params) {
    rebuild(std::move(params));
}

void TiledWatermark::rebuild(WatermarkParams params) {
    const AppThemeData& theme = ThemeController::themeOf(this);
    QColor color = params.color.value_or(theme.colorScheme.onSurface);
    // Only the theme's colour is thinned to 6 %. A colour given by the caller keeps its own alpha.
    if (!params.color) {
        color.setAlphaF(kDefaultOpacity);
    }
    QFont font = AppTheme::font(theme, AppTextStyle{12, 500, 1.0});
    // Moves params away, so the colour has to be read from it before this point.
    auto next = std::make_unique<WatermarkPainter>(std::move(params), color, font);
    if (painter_ && !next->shouldRepaint(*painter_)) {
        return;
    }
    painter_ = std::move(next);
    ++changes_;
    update();
}

void TiledWatermark::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    // Only the tiles that touch the exposed part: content below repainting a
    // small area costs a few blits here.
    painter_->paint(painter, size(), event->rect());
}

bool TiledWatermark::event(QEvent* event) {
    switch (event->type()) {
    // Sent while parentWidget() is still the old parent, the last chance to take the filter off
    // it. ParentChange follows with the new one in place.
    case QEvent::ParentAboutToChange:
        if (parentWidget()) {
            parentWidget()->removeEventFilter(this);
        }
        break;
    case QEvent::ParentChange:
        if (parentWidget()) {
            parentWidget()->installEventFilter(this);
            fillParent();
        }
        break;
    case QEvent::PaletteChange:
        // rebuild() takes its argument by value, so the parameters are copied before the painter
        // that owns them is replaced.
        rebuild(painter_->params());
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

bool TiledWatermark::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget()) {
        // The parent's geometry is already updated when its resize event arrives, so fillParent()
        // reads the new size.
        if (event->type() == QEvent::Resize) {
            fillParent();
        } else if (event->type() == QEvent::ChildAdded || event->type() == QEvent::ChildPolished) {
            // Children added after the stamp must not cover it.
            raise();
        }
    }
    // The parent's events are only observed; passing them on lets the parent handle them as usual.
    return QWidget::eventFilter(watched, event);
}

void TiledWatermark::fillParent() {
    if (QWidget* parent = parentWidget()) {
        setGeometry(parent->rect());
        raise();
    }
}
