/*
 * Sizes and paints the centred texts of a flow page and sets up the page's frame. Both text
 * classes measure their wrapped height for a given width, and fitPaymentFlowTexts fixes them to
 * the room a page leaves. The fixed sizes do not follow later changes, so the fitting has to run
 * again after a new page width, text or cap.
 */
#include "features/deposit/presentation/offered/payment_flow_title.h"

#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

PaymentFlowTitle::PaymentFlowTitle(const QString& text, qreal fontSize, QWidget* parent)
    : QWidget(parent), text_(text), fontSize_(fontSize) {
    setObjectName(QStringLiteral("paymentFlowTitle"));
    // The title is painted by hand, so assistive tools can read it only through this name; setText
    // keeps the two in step.
    setAccessibleName(text);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

void PaymentFlowTitle::setText(const QString& text) {
    text_ = text;
    setAccessibleName(text);
    updateGeometry();
    update();
}

void PaymentFlowTitle::setSolidColor(const QColor& color) {
    solid_ = color;
    update();
}

QFont PaymentFlowTitle::titleFont() const {
    return AppTheme::font(ThemeController::themeOf(this), AppTextStyle{int(fontSize_), 700, 1.25});
}

// Measures the wrapped lines in a box 10000 high, tall enough not to limit them, with the same
// font and wrapping flags that paintEvent uses. If the two differ, lines can be cut off.
int PaymentFlowTitle::heightForWidth(int width) const {
    return int(std::ceil(QFontMetricsF(titleFont())
                             .boundingRect(QRectF(0, 0, qMax(1, width), 10000),
                                           Qt::AlignHCenter | Qt::TextWordWrap, text_)
                             .height()));
}

QSize PaymentFlowTitle::sizeHint() const {
    // One-line width rounded up with 2 px to spare: an advance of 120.3 gives 123.
    const int width = int(std::ceil(QFontMetricsF(titleFont()).horizontalAdvance(text_))) + 2;
    return {width, heightForWidth(width)};
}

void PaymentFlowTitle::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setFont(titleFont());
    const QFontMetricsF metrics(titleFont());
    const QRectF used =
        metrics.boundingRect(QRectF(rect()), Qt::AlignHCenter | Qt::TextWordWrap, text_);
    if (solid_.isValid()) {
        painter.setPen(solid_);
    } else {
        // The gradient spans the text's own bounds, not the widget's, so a short title in a wide
        // widget still runs through both colours.
        QLinearGradient ink(used.topLeft(), used.topRight());
        ink.setColorAt(0, QColor::fromRgba(0xFF6366F1));
        ink.setColorAt(1, QColor::fromRgba(0xFFA855F7));
        painter.setPen(QPen(QBrush(ink), 1));
    }
    painter.drawText(QRectF(rect()), Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, text_);
}

PaymentFlowText::PaymentFlowText(const QString& text, int cap, QWidget* parent)
    : QLabel(text, parent), cap_(cap) {
    setWordWrap(true);
    setAlignment(Qt::AlignCenter);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

QSize PaymentFlowText::sizeHint() const {
    // The cap applies after the 4 spare pixels: with a cap of 360, an advance of 200.4 gives 205
    // and one of 500 gives 360.
    const int width =
        qMin(cap_, int(std::ceil(QFontMetricsF(font()).horizontalAdvance(text()))) + 4);
    return {width, heightForWidth(width)};
}

QSize PaymentFlowText::minimumSizeHint() const {
    // Lets a layout squeeze the text down to 160 px, with the height its lines need at that width.
    const int width = qMin(sizeHint().width(), 160);
    return {width, heightForWidth(width)};
}

void PaymentFlowText::fitTo(int room) {
    const int width = qMax(1, qMin(cap_, room));
    // The label measures within its current bounds: free them first, or an earlier fit at
    // another width would keep its height.
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    setFixedSize(width, heightForWidth(width));
}

void PaymentFlowTitle::setCap(int cap) {
    cap_ = cap;
}

void PaymentFlowTitle::fitTo(int room) {
    // Earlier bounds need no freeing here, as heightForWidth uses only the font and the text.
    // Without room the width is still 1.
    const int width = qMax(1, qMin(cap_, room));
    setFixedSize(width, heightForWidth(width));
}

void fitPaymentFlowTexts(QWidget* body, int pageWidth) {
    if (!body) {
        return;
    }
    // A 400 px page leaves 352. The searches below are recursive, so texts in nested widgets are
    // fitted too.
    const int room = pageWidth - 48;
    for (PaymentFlowTitle* title : body->findChildren<PaymentFlowTitle*>()) {
        title->fitTo(room);
    }
    for (PaymentFlowText* text : body->findChildren<PaymentFlowText*>()) {
        text->fitTo(room);
    }
}

QVBoxLayout* framePaymentFlowPage(QWidget* page, QWidget* topBar) {
    // Without auto-fill the Window colour set below would not be painted for a plain child widget.
    // The page must not have a layout yet, since the column becomes its layout.
    page->setAutoFillBackground(true);
    QPalette palette = page->palette();
    palette.setColor(QPalette::Window,
                     ThemeController::themeOf(page).colorScheme.surfaceContainerLow());
    page->setPalette(palette);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(topBar);
    return column;
}
