/*
 * Sizes and paints a pill from the look that a subclass supplies. sizeHint() and paintEvent() call
 * lookFor() afresh each time, so no text or colour is cached here. Whatever changes the look has
 * to call refresh() to get both redone.
 */
#include "features/task/presentation/widgets/board/task_pill_widget.h"

#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"

#include <QEvent>
#include <QPainter>

#include <cmath>

TaskPillWidget::TaskPillWidget(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
}

const AppThemeData& TaskPillWidget::currentTheme() const {
    return ThemeController::themeOf(this);
}

QSize TaskPillWidget::sizeHint() const {
    const AppThemeData& theme = currentTheme();
    const qreal width =
        task_chip_look::naturalWidth(lookFor(theme), task_chip_look::chipFont(theme));
    // Rounded up so that the last glyph keeps its room: a natural width of 61.2 asks for 62.
    return {int(std::ceil(width)), height_};
}

QSize TaskPillWidget::minimumSizeHint() const {
    // A square of the pill's height is the least size, so a layout may squeeze the pill below its
    // natural width.
    return {height_, height_};
}

void TaskPillWidget::setFullWidth(bool fullWidth) {
    fullWidth_ = fullWidth;
    setSizePolicy(fullWidth ? QSizePolicy::Expanding : QSizePolicy::Maximum, QSizePolicy::Fixed);
    updateGeometry();
}

void TaskPillWidget::setPillHeight(int height) {
    height_ = height;
    updateGeometry();
}

void TaskPillWidget::refresh() {
    // New words can need another width, and a new colour at the same width still needs a repaint,
    // so both are requested.
    updateGeometry();
    update();
}

void TaskPillWidget::paintEvent(QPaintEvent*) {
    const AppThemeData& theme = currentTheme();
    const QFont font = task_chip_look::chipFont(theme);
    const TaskPillLook shown = lookFor(theme);
    // When hugging, a widget wider than its content paints only the natural width from the left,
    // and a narrower one uses what it has.
    const qreal shownWidth =
        fullWidth_ ? width() : std::min<qreal>(width(), task_chip_look::naturalWidth(shown, font));
    QPainter painter(this);
    task_chip_look::paint(painter,
                          task_chip_look::lay(shown, QRectF(0, 0, shownWidth, height()), font));
}

void TaskPillWidget::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange || event->type() == QEvent::PaletteChange ||
        event->type() == QEvent::StyleChange) {
        refresh();
    }
}
