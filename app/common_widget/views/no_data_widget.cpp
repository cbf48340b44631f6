/*
 * Centres an illustration over a message and sizes it as a share of the window instead of from its
 * own contents. illustrationSize() works out the box, and relayout() applies it together with the
 * gap, font and text colour. relayout() runs at construction and again on show, on a palette
 * change, and on a resize that finds the picture at another size. It may run any number of times,
 * since it only overwrites values.
 */
#include "common_widget/views/no_data_widget.h"

#include "common_widget/common_svg.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/text_look.h"
#include "shared/theme/theme_controller.h"
#include "utils/layout/dimensions_extension.h"
#include "utils/layout/screen_size_util.h"

#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

NoDataWidget::NoDataWidget(const QString& message, std::optional<qreal> widthPercent,
                           std::optional<qreal> heightPercent, QWidget* parent)
    : QWidget(parent), widthPercent_(widthPercent), heightPercent_(heightPercent) {
    auto* layout = new QVBoxLayout(this);
    layout->setAlignment(Qt::AlignCenter);
    layout->setSpacing(0);
    picture_ = new CommonSvg(QStringLiteral("assets/svgs/no_data.svg"), this);
    picture_->setFit(CommonSvgFit::contain);
    layout->addWidget(picture_, 0, Qt::AlignHCenter);
    // A plain widget serves as the spacing so that relayout() can give it a new height, 2 % of the
    // window's, whenever the window changes.
    gap_ = new QWidget(this);
    layout->addWidget(gap_);
    message_ = new QLabel(message, this);
    message_->setAlignment(Qt::AlignCenter);
    message_->setWordWrap(true);
    layout->addWidget(message_);
    relayout();
}

QString NoDataWidget::message() const {
    return message_->text();
}

QSizeF NoDataWidget::illustrationSize() const {
    const bool desktop = ScreenSizeUtil::isDesktopSize(this);
    // Each share falls back on its own default.
    const qreal w = widthPercent_.value_or(desktop ? 40 : 30);
    // The two shares are independent: with only a width of 50 given, the box is 50 % × 40 % at
    // desktop size and 50 % × 20 % below it.
    const qreal h = heightPercent_.value_or(desktop ? 40 : 20);
    return {DimensionsExtension::widthPercent(this, w),
            DimensionsExtension::heightPercent(this, h)};
}

void NoDataWidget::relayout() {
    const QSizeF box = illustrationSize();
    picture_->setSize(box.width(), box.height());
    gap_->setFixedHeight(qRound(DimensionsExtension::heightPercent(this, 2)));
    const AppThemeData& theme = ThemeController::themeOf(this);
    // A copy of the theme's style, so the heavier weight stays local to this message.
    AppTextStyle style = theme.textTheme.bodyLarge;
    style.weight = 700;
    message_->setFont(AppTheme::font(theme, style));
    applyTextColor(message_, AppTextColorRole::brandText);
}

void NoDataWidget::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Measures again because the window this widget ends up in may not be the one, or the size,
    // seen by the constructor.
    relayout();
}

void NoDataWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const QSizeF box = illustrationSize();
    // relayout() resizes children, which can resize this widget and lead back here. Once the
    // picture has its box, the comparison ends that cycle, and the gap and font are left alone
    // too.
    if (QSizeF(picture_->width(), picture_->height()) != box) {
        relayout();
    }
}

void NoDataWidget::changeEvent(QEvent* event) {
    if (event->type() == QEvent::PaletteChange) {
        relayout();
    }
    QWidget::changeEvent(event);
}
