#pragma once

#include <QList>

class QScrollArea;
class QWidget;

// A checkout page's scrolled sheet: on a desktop-size window the form's parts in a column and
// the summary beside them at `summaryWidth`, otherwise the summary under the parts at full
// width. The parts move into the new sheet, so the old one can go without them.
QWidget* paymentCheckoutSheet(bool wide, const QList<QWidget*>& parts, QWidget* summary,
                              int summaryWidth);

// A checkout page's scrolled area: no frame, no sideways scrolling, the page's background
// showing through.
void setUpPaymentCheckoutScroll(QScrollArea* scroll);
// Puts the sheet for `wide` into `scroll`, the old one going; the new sheet.
QWidget* placePaymentCheckoutSheet(QScrollArea* scroll, bool wide, const QList<QWidget*>& parts,
                                   QWidget* summary, int summaryWidth);
