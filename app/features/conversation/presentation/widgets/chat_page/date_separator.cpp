/*
 * Shows a day as a flat DatePill in the middle of a row, with a line running to each edge. The
 * pill holds the date and the text, and this widget asks it for both. No layout manages the pill,
 * so each change of day, size or language has to go through placePill, and the lines are drawn
 * from the geometry it sets.
 */
#include "features/conversation/presentation/widgets/chat_page/date_separator.h"

#include "features/conversation/presentation/widgets/chat_page/date_pill.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"

#include <QEvent>
#include <QPainter>

namespace {
constexpr int kDateSeparatorGap = 16;
} // namespace

DateSeparator::DateSeparator(TimeSource& time, const QDate& day, QWidget* parent)
    : QWidget(parent), pill_(new DatePill(time, day, false, this)) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleName(label());
}

void DateSeparator::setDay(const QDate& day) {
    pill_->setDate(day);
    setAccessibleName(label());
    // Another day can change the pill's width, which moves the ends of both lines as well.
    placePill();
    update();
}

const QDate& DateSeparator::day() const {
    return pill_->date();
}

QString DateSeparator::label() const {
    return pill_->label();
}

QSize DateSeparator::sizeHint() const {
    // The width is a mere suggestion, as the row expands. A pill 24 high gives a row of 24 + 2 *
    // 16 = 56.
    return {200, pill_->sizeHint().height() + 2 * kDateSeparatorGap};
}

void DateSeparator::placePill() {
    const QSize size = pill_->sizeHint();
    // In a row 300 wide, a pill 80 wide starts at x = 110.
    pill_->setGeometry(
        QRect(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size));
}

void DateSeparator::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placePill();
}

void DateSeparator::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        // The pill reads the catalogue in use; only its size and the name follow here.
        setAccessibleName(label());
        placePill();
        update();
    }
}

void DateSeparator::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect pill = pill_->geometry();
    const int y = height() / 2;
    painter.setPen(appColors(this).subtleBorder);
    painter.drawLine(0, y, pill.left() - kDateSeparatorGap, y);
    // The lines stop short of the pill by the gap: with the pill at x 110 and 80 wide, they run
    // from 0 to 94 and from 205 to the right edge.
    painter.drawLine(pill.right() + kDateSeparatorGap, y, width(), y);
}
