#include "features/conversation/presentation/widgets/chat_page/date_separator.h"

#include "l10n/app_localizations.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"
#include "utils/format/util_date_time_parser.h"

#include "framework/async/time_source.h"

#include <QPainter>
#include <QPainterPath>
#include <QTimeZone>

namespace {
constexpr int kDateSeparatorGap = 16;
constexpr int kDatePillRadius = 12;
constexpr int kDatePillPadX = 12;
constexpr int kDatePillPadY = 4;
// Room around an elevated pill for its shadow (blur 6, 2 px down).
constexpr int kDatePillShadow = 6;
} // namespace

DateSeparator::DateSeparator(TimeSource& time, const QDate& day, QWidget* parent)
    : QWidget(parent), time_(time), day_(day) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleName(label());
}

void DateSeparator::setDay(const QDate& day) {
    if (day_ == day) {
        return;
    }
    day_ = day;
    setAccessibleName(label());
    update();
}

QString DateSeparator::formatDate(const AppLocalizations& texts, const QDate& day,
                                  const QDate& today) {
    if (day == today) {
        return texts.today();
    }
    if (day == today.addDays(-1)) {
        return texts.yesterday();
    }
    return UtilDateTimeParser::formatMonthDayYear(QDateTime(day, QTime(12, 0)));
}

QString DateSeparator::formatMoment(const AppLocalizations& texts, const QDateTime& moment,
                                    const QDateTime& now, const QTimeZone& zone) {
    return formatDate(texts, moment.toTimeZone(zone).date(), now.toTimeZone(zone).date());
}

QString DateSeparator::label() const {
    return formatDate(AppLocalizations::orEnglish(this), day_, time_.now().toLocalTime().date());
}

QFont DateSeparator::datePillFont(const QWidget& widget) {
    QFont font = widget.font();
    font.setPixelSize(12);
    font.setWeight(QFont::Medium);
    return font;
}

QSize DateSeparator::datePillSize(const QWidget& widget, const QString& text, bool elevated) {
    const QFontMetrics metrics(datePillFont(widget));
    const int room = elevated ? 2 * kDatePillShadow : 0;
    return {metrics.horizontalAdvance(text) + 2 * kDatePillPadX + room,
            metrics.height() + 2 * kDatePillPadY + room};
}

void DateSeparator::paintDatePill(QPainter& painter, const QRect& area, const QString& text,
                                  const QWidget& widget, bool elevated) {
    const AppColorScheme& scheme = ThemeController::themeOf(&widget).colorScheme;
    const QRectF pill = elevated ? QRectF(area).adjusted(kDatePillShadow, kDatePillShadow - 2,
                                                         -kDatePillShadow, -kDatePillShadow - 2)
                                 : QRectF(area);
    if (elevated) {
        // A soft shadow: black at 12 %, spread over the blur in fading rings, 2 px down.
        for (int ring = kDatePillShadow; ring > 0; --ring) {
            QPainterPath shadow;
            const QRectF r = pill.translated(0, 2).adjusted(-ring, -ring, ring, ring);
            shadow.addRoundedRect(r, kDatePillRadius + ring, kDatePillRadius + ring);
            painter.fillPath(shadow, QColor(0, 0, 0, int(255 * 0.12 / kDatePillShadow)));
        }
    }
    QPainterPath path;
    path.addRoundedRect(pill, kDatePillRadius, kDatePillRadius);
    painter.fillPath(path, scheme.surfaceContainer());
    painter.setFont(datePillFont(widget));
    painter.setPen(scheme.onSurfaceVariant());
    painter.drawText(pill, Qt::AlignCenter, text);
}

void DateSeparator::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        setAccessibleName(label());
        update();
    }
}

QSize DateSeparator::sizeHint() const {
    return {200, datePillSize(*this, label(), false).height() + 2 * kDateSeparatorGap};
}

void DateSeparator::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QString text = label();
    const QSize pill = datePillSize(*this, text, false);
    const QRect pillRect(QPoint((width() - pill.width()) / 2, (height() - pill.height()) / 2),
                         pill);
    const int y = height() / 2;
    painter.setPen(appColors(this).subtleBorder);
    painter.drawLine(0, y, pillRect.left() - kDateSeparatorGap, y);
    painter.drawLine(pillRect.right() + kDateSeparatorGap, y, width(), y);
    paintDatePill(painter, pillRect, text, *this, false);
}
