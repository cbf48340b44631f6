/*
 * A button that paints a date or its hint and reports user actions through two callbacks, without
 * changing its own date. A pick or a clear goes out to the callback, and the new date shows only
 * once the owner calls setDate. Painting and hit testing share one rectangle for the cross, and
 * the picker runs as a coroutine that may outlast the field.
 */
#include "features/deposit/presentation/offered/deposit_date_field.h"

#include "common_widget/common_svg.h"
#include "shared/date_picker/custom_date_picker.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"
#include "utils/format/util_date_time_parser.h"
#include "utils/layout/screen_size_util.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

DepositDateField::DepositDateField(QString hint, std::optional<QDate> date,
                                   std::function<void(const QDate&)> onPick,
                                   std::function<void()> onClear, std::optional<QDate> earliest,
                                   QWidget* parent)
    : QAbstractButton(parent), hint_(std::move(hint)), date_(date), onPick_(std::move(onPick)),
      onClear_(std::move(onClear)), earliest_(earliest) {
    setObjectName(QStringLiteral("depositDateField"));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(ScreenSizeUtil::isDesktopSize(parent) ? 40 : 50);
    // Dropping the task does not stop the coroutine: it runs on to its end after the picker
    // closes, and nothing here waits for it.
    connect(this, &QAbstractButton::clicked, this, [this] {
        QCoro::Task<void> picking = openPicker();
        Q_UNUSED(picking);
    });
    refreshName();
}

// Calls neither callback, so an owner can push its state back from inside onPick_ or onClear_
// without starting a loop.
void DepositDateField::setDate(std::optional<QDate> date) {
    if (date_ == date) {
        return;
    }
    date_ = date;
    refreshName();
    update();
}

void DepositDateField::setHint(const QString& hint) {
    hint_ = hint;
    refreshName();
    update();
}

QString DepositDateField::shownText() const {
    return date_ ? UtilDateTimeParser::formatDateShort(QDateTime(*date_, QTime(0, 0))) : hint_;
}

// Must run after each change of the date or the hint, since the button text, accessible name and
// tooltip derive from both. With a date set, the hint is no longer painted, so it moves to the
// tooltip and in front of the date in the accessible name.
void DepositDateField::refreshName() {
    setText(shownText());
    setAccessibleName(date_ ? hint_ + QStringLiteral(": ") + shownText() : hint_);
    setToolTip(date_ ? hint_ : QString());
}

QRect DepositDateField::clearRect() const {
    if (!date_) {
        return {};
    }
    // Left of the calendar icon, which ends 12 px from the edge.
    return QRect(width() - 12 - calendarSize_ - 6 - 20, (height() - 20) / 2, 20, 20);
}

QSize DepositDateField::sizeHint() const {
    return {160, height()};
}

// The size also shifts the cross and the room for the text, as both are measured from the icon.
void DepositDateField::setCalendarIcon(const QString& path, int size) {
    calendarIcon_ = path;
    calendarSize_ = size;
    update();
}

void DepositDateField::resizeEvent(QResizeEvent* event) {
    QAbstractButton::resizeEvent(event);
    update();
}

void DepositDateField::paintEvent(QPaintEvent*) {
    const AppThemeData& theme = ThemeController::themeOf(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(hasFocus() ? theme.colors.accent : theme.colors.fieldBorder, 1));
    painter.setBrush(theme.colorScheme.surface);
    // The half-pixel inset centres the 1 px outline on whole pixels, which keeps it sharp and
    // inside the widget.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);
    const QRectF calendar(width() - 12 - calendarSize_, (height() - calendarSize_) / 2.0,
                          calendarSize_, calendarSize_);
    CommonSvg::paint(painter, calendar, calendarIcon_, theme.colors.accent);
    double textRight = calendar.left() - 8;
    if (date_) {
        const QRectF cross = QRectF(clearRect()).adjusted(2, 2, -2, -2);
        CommonSvg::paint(painter, cross, QStringLiteral("assets/svgs/cross_icon.svg"),
                         theme.colors.mutedText);
        // The text now ends before the cross instead of the icon. At 160 wide with a 20 px icon it
        // gets 84 px with a date and 108 px without.
        textRight = clearRect().left() - 6;
    }
    const QFont font = AppTheme::font(theme, AppTextStyle{13, 400, 1.2});
    painter.setFont(font);
    painter.setPen(date_ ? theme.colorScheme.onSurface : theme.colors.mutedText);
    // In a very narrow field the right end can fall left of 12; the width then stays at zero
    // instead of going negative.
    const QRectF area(12, 0, std::max(0.0, textRight - 12), height());
    painter.drawText(area, Qt::AlignVCenter | Qt::AlignLeft,
                     QFontMetrics(font).elidedText(shownText(), Qt::ElideRight, int(area.width())));
}

void DepositDateField::mouseReleaseEvent(QMouseEvent* event) {
    // Without a date the rectangle is empty and contains no point, so the release falls through to
    // the normal click. With one, only the release position counts, not where the press began.
    if (event->button() == Qt::LeftButton && clearRect().contains(event->position().toPoint())) {
        // The press went to the base class and left the button down. It is raised here because the
        // base release handler, which would emit clicked and open the picker, is skipped.
        setDown(false);
        if (onClear_) {
            onClear_();
        }
        event->accept();
        return;
    }
    QAbstractButton::mouseReleaseEvent(event);
}

void DepositDateField::keyPressEvent(QKeyEvent* event) {
    // Delete or Backspace clears, as the cross does for the pointer.
    if (date_ && (event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace)) {
        if (onClear_) {
            onClear_();
        }
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

QCoro::Task<void> DepositDateField::openPicker() {
    // The field can be destroyed while the picker is open. This guard lives in the coroutine's
    // frame, so it can be checked after the wait before any member is touched.
    const QPointer<DepositDateField> self(this);
    std::optional<QDateTime> initial;
    if (date_) {
        initial = QDateTime(*date_, QTime(0, 0));
    }
    std::optional<QDateTime> first;
    if (earliest_) {
        first = QDateTime(*earliest_, QTime(0, 0));
    }
    QCoro::Task<std::optional<QDate>> picking = showCustomDatePicker(this, initial, first);
    const std::optional<QDate> picked = co_await picking;
    // A picker closed without a date reports nothing and leaves the current date as it is.
    if (self && picked && onPick_) {
        onPick_(*picked);
    }
}
