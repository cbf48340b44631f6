/*
 * Stacks an icon, a title and a subtitle in one column and tints the icon and subtitle to suit the
 * current theme. The constructor builds all three children once and ends with applyColors(). After
 * that, setTexts() swaps only the strings, while a palette change runs applyColors() again. Fonts
 * are chosen at construction from the style and are not touched by either path.
 */
#include "common_widget/views/empty_state_view.h"

#include "common_widget/common_svg.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"

#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace {
AppTextStyle textStyle(qreal size, int weight) {
    return AppTextStyle{qRound(size), weight, 1.3};
}
} // namespace

EmptyStateView::EmptyStateView(const QString& iconPath, const QString& title,
                               const QString& subtitle, const Style& style, QWidget* parent)
    : QWidget(parent), style_(style) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Ties the widget's minimum size to that of its contents, so a tight parent layout cannot
    // squeeze it below that.
    layout->setSizeConstraint(QLayout::SetMinimumSize);
    // The invalid colour is only a placeholder; applyColors() sets the real one before the
    // constructor returns.
    icon_ = new CommonSvg(iconPath, style.iconSize, style.iconSize, QColor(), this);
    layout->addWidget(icon_, 0, Qt::AlignHCenter);
    layout->addSpacing(qRound(style.spacing));
    const AppThemeData& theme = ThemeController::themeOf(this);
    title_ = new QLabel(title, this);
    title_->setAlignment(Qt::AlignCenter);
    title_->setWordWrap(true);
    title_->setFont(AppTheme::font(theme, textStyle(style.titleFontSize, 600)));
    layout->addWidget(title_);
    subtitle_ = new QLabel(subtitle, this);
    subtitle_->setAlignment(Qt::AlignCenter);
    subtitle_->setWordWrap(true);
    subtitle_->setFont(AppTheme::font(theme, textStyle(style.subtitleFontSize, 400)));
    // The label is created even without a subtitle. While hidden it takes no room in the layout,
    // and setTexts() can bring it back without rebuilding anything.
    subtitle_->setVisible(!subtitle.isEmpty());
    layout->addWidget(subtitle_);
    applyColors();
}

void EmptyStateView::setTexts(const QString& title, const QString& subtitle) {
    title_->setText(title);
    subtitle_->setText(subtitle);
    subtitle_->setVisible(!subtitle.isEmpty());
}

QString EmptyStateView::title() const {
    return title_->text();
}

QString EmptyStateView::subtitle() const {
    return subtitle_->text();
}

bool EmptyStateView::hasSubtitle() const {
    // isHidden() reads the label's own flag. isVisible() would also be false whenever this view or
    // a parent is not on screen yet.
    return !subtitle_->isHidden();
}

void EmptyStateView::applyColors() {
    const AppThemeData& theme = ThemeController::themeOf(this);
    const QColor iconTone =
        theme.isDark() ? theme.colorScheme.onSurfaceVariant() : QColor(0xFF9CA0C8);
    const QColor subtitleTone =
        theme.isDark() ? theme.colorScheme.onSurfaceVariant() : QColor(0xFF979DD6);
    icon_->setColor(iconTone);
    // Works on a copy of the label's palette so its other roles survive. The change is sent to the
    // label, not to this view, so it does not come back through changeEvent().
    QPalette palette = subtitle_->palette();
    palette.setColor(QPalette::WindowText, subtitleTone);
    subtitle_->setPalette(palette);
}

void EmptyStateView::changeEvent(QEvent* event) {
    if (event->type() == QEvent::PaletteChange) {
        applyColors();
    }
    QWidget::changeEvent(event);
}
