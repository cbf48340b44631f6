/*
 * Lays a back button and a title out in one row and paints the theme's surface colour behind them.
 * A press on the button closes the route that this widget stands in, looked up at the time of the
 * press, so the bar needs no callback from its page. A theme change only asks for a repaint.
 */
#include "features/request_ticket/presentation/widgets/review/request_ticket_top_bar.h"

#include "common_widget/common_ink_well.h"
#include "common_widget/common_svg.h"
#include "common_widget/elided_label.h"
#include "framework/navigation/route.h"
#include "l10n/app_localizations.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/text_look.h"
#include "shared/theme/theme_controller.h"

#include <QHBoxLayout>
#include <QPainter>

namespace {

const char kTopBarBackIcon[] = "assets/svgs/chevron_left_icon.svg";

} // namespace

RequestTicketTopBar::RequestTicketTopBar(const QString& title, QWidget* parent)
    : QWidget(parent), title_(new ElidedLabel(title, this)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 12, 16, 12);
    row->setSpacing(12);
    auto* icon =
        new CommonSvg(QString::fromLatin1(kTopBarBackIcon), 22, 22, appColors(parent).brandText);
    back_ = new CommonInkWell(
        icon, [this] { Route::closeRouteOf(this); }, this);
    back_->setBorderRadius(20);
    back_->setPadding(QMargins(8, 8, 8, 8));
    back_->setCursor(Qt::PointingHandCursor);
    back_->setAccessibleName(AppLocalizations::orEnglish(parent).go_back());
    row->addWidget(back_);
    applyTextStyle(title_, AppTextStyle{20, 600});
    applyTextColor(title_, AppTextColorRole::brandText);
    // The stretch gives the title all the width the button leaves over.
    row->addWidget(title_, 1);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(&ThemeController::instance(), &ThemeController::themeChanged, this,
            [this] { update(); });
}

void RequestTicketTopBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The colour is read on each paint and not stored, which is why update() is enough after a
    // theme change.
    painter.fillRect(rect(), ThemeController::themeOf(this).colorScheme.surface);
}
