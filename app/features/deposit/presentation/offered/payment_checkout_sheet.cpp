/*
 * Builds a checkout page's content in one or two columns and swaps it into a scroll area. The same
 * part and summary widgets are passed in again for each new arrangement, so they keep their
 * contents while the sheet around them is replaced.
 */
#include "features/deposit/presentation/offered/payment_checkout_sheet.h"

#include <QBoxLayout>
#include <QScrollArea>
#include <QWidget>

QWidget* paymentCheckoutSheet(bool wide, const QList<QWidget*>& parts, QWidget* summary,
                              int summaryWidth) {
    auto* sheet = new QWidget;
    sheet->setAutoFillBackground(false);
    auto* outer = new QBoxLayout(wide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom, sheet);
    outer->setContentsMargins(24, 24, 24, 24);
    outer->setSpacing(24);
    auto* left = new QVBoxLayout;
    left->setSpacing(16);
    for (QWidget* part : parts) {
        left->addWidget(part);
    }
    if (wide) {
        left->addStretch();
        outer->addLayout(left, 1);
        summary->setFixedWidth(summaryWidth);
        auto* right = new QVBoxLayout;
        right->addWidget(summary);
        right->addStretch();
        outer->addLayout(right);
    } else {
        // An earlier wide sheet may have fixed the summary's width, for example at 380, and that
        // limit stays with the widget, so both bounds are lifted before it goes under the parts.
        summary->setMinimumWidth(0);
        summary->setMaximumWidth(QWIDGETSIZE_MAX);
        left->addWidget(summary);
        outer->addLayout(left);
        outer->addStretch();
    }
    return sheet;
}

void setUpPaymentCheckoutScroll(QScrollArea* scroll) {
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
}

QWidget* placePaymentCheckoutSheet(QScrollArea* scroll, bool wide, const QList<QWidget*>& parts,
                                   QWidget* summary, int summaryWidth) {
    QWidget* sheet = paymentCheckoutSheet(wide, parts, summary, summaryWidth);
    // Taken out before setWidget, which would itself delete the widget still set. By now the
    // reused parts belong to the new sheet; on a first call this is null and the delete does
    // nothing.
    QWidget* old = scroll->takeWidget();
    scroll->setWidget(sheet);
    delete old;
    return sheet;
}
