/*
 * Lays out one menu row whose icon and spinner share a fixed box, with a label that shortens to
 * the width it is given. The full text is kept in label_, and elide() derives the visible text
 * from it after a new label, a resize or a restyle. Theme and palette changes both end in
 * restyle().
 */
#include "features/document/presentation/widgets/reader_menu_row.h"

#include "common_widget/app_loading_indicator.h"
#include "common_widget/common_svg.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QStackedLayout>

ReaderMenuRow::ReaderMenuRow(const QString& iconPath, const QString& label, bool busy,
                             QWidget* parent)
    : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 8, 12, 8);
    row->setSpacing(10);
    auto* box = new QWidget(this);
    box->setFixedSize(20, 20);
    auto* stack = new QStackedLayout(box);
    // StackAll keeps both widgets laid out over each other, so setBusy() can switch them by
    // visibility and the row keeps its size.
    stack->setStackingMode(QStackedLayout::StackAll);
    stack->setContentsMargins(0, 0, 0, 0);
    icon_ = new CommonSvg(iconPath, 20, 20, QColor(), box);
    spinner_ = new AppLoadingIndicator(16, 3, QColor(), box);
    stack->addWidget(icon_);
    stack->addWidget(spinner_);
    stack->setAlignment(spinner_, Qt::AlignCenter);
    row->addWidget(box, 0, Qt::AlignVCenter);
    text_ = new QLabel(this);
    // Ignored takes the text's own width out of the layout: a long label gets the space left over
    // and is cut, rather than widening the row.
    text_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    row->addWidget(text_, 1);
    setLabel(label);
    setBusy(busy);
    restyle();
    connect(&ThemeController::instance(), &ThemeController::themeChanged, this,
            [this] { restyle(); });
}

void ReaderMenuRow::setLabel(const QString& label) {
    label_ = label;
    setAccessibleName(label);
    setToolTip(QString());
    elide();
}

void ReaderMenuRow::setBusy(bool busy) {
    busy_ = busy;
    icon_->setVisible(!busy);
    spinner_->setVisible(busy);
}

void ReaderMenuRow::elide() {
    const QString shown =
        text_->fontMetrics().elidedText(label_, Qt::ElideRight, std::max(0, text_->width()));
    // With no width yet there is nothing to measure against, so the full label is set until a
    // resize calls this again.
    text_->setText(text_->width() > 0 ? shown : label_);
}

void ReaderMenuRow::restyle() {
    const AppThemeData& theme = ThemeController::themeOf(this);
    icon_->setColor(theme.colors.mutedText);
    text_->setFont(AppTheme::font(theme, AppTextStyle{14, 400, 1.3}));
    // Must follow setFont(), since the cut depends on the new font's metrics.
    elide();
}

void ReaderMenuRow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    elide();
}

void ReaderMenuRow::changeEvent(QEvent* event) {
    if (event->type() == QEvent::PaletteChange) {
        restyle();
    }
    QWidget::changeEvent(event);
}

ReaderMenuSurface readerMenuSurface(const QWidget* context) {
    const AppThemeData& theme = ThemeController::themeOf(context);
    return {theme.colors.menuBg, theme.colors.menuBorder, 8};
}
