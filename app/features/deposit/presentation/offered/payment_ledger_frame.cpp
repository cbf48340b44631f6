/*
 * Assembles a paged table view and the bordered panel around such a view. The frame is built once
 * with its table, and later pages go through setPage, which updates the bar and hides it with the
 * divider when the total is 0.
 */
#include "features/deposit/presentation/offered/payment_ledger_frame.h"

#include "common_widget/tables/common_data_table.h"
#include "common_widget/tables/common_pagination_bar.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"

#include <QFrame>
#include <QScrollArea>
#include <QVBoxLayout>

void PaymentLedgerFrame::setPage(int current, int last, int total, int perPage) const {
    // The pointers turn null once their widgets are destroyed and are not checked here, so call
    // this only while the holder is alive.
    pager->setPagination(current, last, total, perPage);
    pager->setVisible(total > 0);
    divider->setVisible(total > 0);
}

PaymentLedgerFrame paymentLedgerFrame(QWidget* table, const QWidget* context,
                                      const QString& scrollName, const QString& pagerName,
                                      std::function<void(int)> onPage) {
    PaymentLedgerFrame frame;
    // Created without a parent: the caller has to place the holder, which owns everything added
    // below.
    frame.holder = new QWidget;
    auto* column = new QVBoxLayout(frame.holder);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* scroll = new QScrollArea(frame.holder);
    scroll->setObjectName(scrollName);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(table);
    // The stretch gives spare height to the table and keeps the divider and bar at the bottom.
    column->addWidget(scroll, 1);
    frame.divider = new QFrame(frame.holder);
    frame.divider->setFixedHeight(1);
    frame.divider->setStyleSheet(
        QStringLiteral("background:%1;").arg(dataTableDividerColor(context).name(QColor::HexArgb)));
    column->addWidget(frame.divider);
    frame.pager = new CommonPaginationBar(frame.holder);
    frame.pager->setObjectName(pagerName);
    frame.pager->setOnPageChanged(std::move(onPage));
    column->addWidget(frame.pager);
    return frame;
}

QFrame* paymentLedgerPanel(QWidget* parent, const QString& objectName, QWidget* body) {
    const AppThemeData& theme = ThemeController::themeOf(parent);
    auto* panel = new QFrame(parent);
    panel->setObjectName(objectName);
    // The name selector limits the border to this frame; a bare QFrame rule would also style the
    // frames and labels inside it. The 1 px margins below keep the body off the border.
    panel->setStyleSheet(
        QStringLiteral("QFrame#%1{background:%2;border:1px solid %3;border-radius:5px;}")
            .arg(objectName, theme.colorScheme.surface.name(QColor::HexArgb),
                 theme.colors.subtleBorder.name(QColor::HexArgb)));
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(1, 1, 1, 1);
    body->setParent(panel);
    layout->addWidget(body);
    return panel;
}
