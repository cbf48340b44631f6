/*
 * Draws a small rounded pill with a clock icon and an upper-case label, either as a widget or
 * directly through another widget's painter. Both ways share sizeFor and paint, so they look
 * alike. The context widget supplies the theme and language, and the width follows from the
 * translated text.
 */
#include "features/contact_book/presentation/widgets/contact_pending_pill.h"

#include "common_widget/common_svg.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/contact_book_texts.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>

namespace {

constexpr QRgb kPillFill = 0xFFFFFBEB;
constexpr QRgb kPillBorder = 0xFFFEF3C6;
constexpr QRgb kPillInk = 0xFFE17100;
constexpr int kPillHeight = 25;
constexpr int kPillSide = 11;
constexpr int kPillIcon = 12;
constexpr int kPillGap = 6;

QFont pillFont(const QWidget* context) {
    QFont font = AppTheme::font(ThemeController::themeOf(context), AppTextStyle{10, 700, 1.0});
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.12);
    return font;
}

QString pillText(const QWidget* context) {
    return AppLocalizations::orEnglish(context).contactBookTexts().cb_pending().toUpper();
}

} // namespace

ContactPendingPill::ContactPendingPill(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("contactPendingPill"));
    setFixedSize(sizeFor(this));
    setAccessibleName(text());
}

QString ContactPendingPill::text() const {
    return pillText(this);
}

// The fixed parts take 22 + 12 + 6 = 40 px, so a label 50 px wide gives a pill of 90 by 25. It
// must measure with the same font and text that paint draws with.
QSize ContactPendingPill::sizeFor(const QWidget* context) {
    const QFontMetrics metrics(pillFont(context));
    return {2 * kPillSide + kPillIcon + kPillGap + metrics.horizontalAdvance(pillText(context)),
            kPillHeight};
}

QSize ContactPendingPill::sizeHint() const {
    return sizeFor(this);
}

void ContactPendingPill::paint(QPainter& painter, const QPoint& topLeft, const QWidget* context) {
    const QSize size = sizeFor(context);
    // The half-pixel inset centres the one-pixel border on whole pixels and keeps it inside the
    // given size.
    const QRectF box(QPointF(topLeft) + QPointF(0.5, 0.5), QSizeF(size) - QSizeF(1, 1));
    // Callers may be in the middle of painting a row, so their pen, brush and font are put back at
    // the end.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor::fromRgba(kPillBorder), 1));
    painter.setBrush(QColor::fromRgba(kPillFill));
    painter.drawRoundedRect(box, kPillHeight / 2.0, kPillHeight / 2.0);
    const QColor ink = QColor::fromRgba(kPillInk);
    CommonSvg::paint(painter,
                     QRectF(topLeft.x() + kPillSide, topLeft.y() + (kPillHeight - kPillIcon) / 2.0,
                            kPillIcon, kPillIcon),
                     QStringLiteral("assets/svgs/clock_outline.svg"), ink);
    painter.setFont(pillFont(context));
    painter.setPen(ink);
    // What remains is the measured text width, plus 2 px of slack against clipping the last
    // letter.
    painter.drawText(QRectF(topLeft.x() + kPillSide + kPillIcon + kPillGap, topLeft.y(),
                            size.width() - kPillSide * 2 - kPillIcon - kPillGap + 2, kPillHeight),
                     Qt::AlignLeft | Qt::AlignVCenter, pillText(context));
    painter.restore();
}

void ContactPendingPill::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paint(painter, QPoint(0, 0), this);
}

void ContactPendingPill::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        // The translated label has another width, so the fixed size must be set again before the
        // repaint.
        setFixedSize(sizeFor(this));
        setAccessibleName(text());
        update();
    }
    QWidget::changeEvent(event);
}
