#pragma once

#include "common_widget/tables/common_pagination_bar.h"

#include <QFrame>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

// A ledger page's body: the table scrolled, then a divider and the pagination bar, both shown
// only while there are rows. A new page of the same view only moves the bar.
struct PaymentLedgerFrame {
    // Gone with the holder when the view shows something else.
    QPointer<QWidget> holder;
    QPointer<QFrame> divider;
    QPointer<CommonPaginationBar> pager;

    void setPage(int current, int last, int total, int perPage) const;
};

// Takes `table`; `context` gives the divider's colour; `onPage` hears the page chosen.
PaymentLedgerFrame paymentLedgerFrame(QWidget* table, const QWidget* context,
                                      const QString& scrollName, const QString& pagerName,
                                      std::function<void(int)> onPage);

// The ledger's bordered panel on a money page, holding `body`.
QFrame* paymentLedgerPanel(QWidget* parent, const QString& objectName, QWidget* body);
