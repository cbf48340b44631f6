/*
 * Turns a calendar day into a short label and draws it centred in a rounded pill. Measuring and
 * painting are static and take the text and a widget for font and theme, so another widget can
 * draw the same pill without owning a DatePill. The elevated flag must be the same in pillSize and
 * paintPill, since the first reserves the shadow room that the second takes off again.
 */
#include "features/conversation/presentation/widgets/chat_page/date_pill.h"

#include "l10n/app_localizations.h"
#include "l10n/texts/conversation_texts.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/text_look.h"
#include "shared/theme/theme_controller.h"
#include "utils/format/util_date_time_parser.h"

#include "framework/async/time_source.h"

#include <QPainter>
#include <QPainterPath>
#include <QTimeZone>

namespace {
constexpr int kDatePillRadius = 12;
constexpr int kDatePillPadX = 12;
constexpr int kDatePillPadY = 4;
// Room around an elevated pill for its shadow (blur 6, 2 px down).
constexpr int kDatePillShadow = 6;

// Shared by pillSize and paintPill, so the text is drawn in the font it was measured with.
QFont datePillFont(const QWidget& widget) {
    return withTextStyle(widget.font(), appTextTheme(&widget).labelMedium);
}
} // namespace

DatePill::DatePill(TimeSource& time, const QDate& date, bool elevated, QWidget* parent)
    : QWidget(parent), time_(time), date_(date), elevated_(elevated) {
    setObjectName(QStringLiteral("datePill"));
    setAccessibleName(label());
}

void DatePill::setDate(const QDate& date) {
    if (date_ == date) {
        return;
    }
    date_ = date;
    setAccessibleName(label());
    updateGeometry();
    update();
}

// Worked out afresh on each call: the same date reads as today or yesterday depending on the clock
// when it is asked.
QString DatePill::label() const {
    return formatDate(AppLocalizations::orEnglish(this), date_, time_.now().toLocalTime().date());
}

QString DatePill::formatDate(const AppLocalizations& texts, const QDate& day, const QDate& today) {
    if (day == today) {
        return texts.conversationTexts().today();
    }
    if (day == today.addDays(-1)) {
        return texts.conversationTexts().yesterday();
    }
    // Noon gives the day a time that exists even in zones where a clock change skips midnight.
    return UtilDateTimeParser::formatMonthDayYear(QDateTime(day, QTime(12, 0)));
}

QString DatePill::formatMoment(const AppLocalizations& texts, const QDateTime& moment,
                               const QDateTime& now, const QTimeZone& zone) {
    // Both moments move to the zone before their time is dropped: 23:30 UTC on 4 March is already
    // 5 March at UTC+2.
    return formatDate(texts, moment.toTimeZone(zone).date(), now.toTimeZone(zone).date());
}

QSize DatePill::pillSize(const QWidget& widget, const QString& text, bool elevated) {
    const QFontMetrics metrics(datePillFont(widget));
    // The shadow room counts on both sides: a text 40 wide and 16 high gives 64 x 24 flat and 76 x
    // 36 elevated.
    const int room = elevated ? 2 * kDatePillShadow : 0;
    return {metrics.horizontalAdvance(text) + 2 * kDatePillPadX + room,
            metrics.height() + 2 * kDatePillPadY + room};
}

void DatePill::paintPill(QPainter& painter, const QRect& area, const QString& text,
                         const QWidget& widget, bool elevated) {
    const AppColorScheme& scheme = ThemeController::themeOf(&widget).colorScheme;
    // The pill sits 2 px above the middle of its area to leave room for the lowered shadow. In a
    // 76 x 36 area it covers y 4 to 28, and the widest ring, 6 px out and 2 px down, spans exactly
    // 0 to 36.
    const QRectF pill = elevated ? QRectF(area).adjusted(kDatePillShadow, kDatePillShadow - 2,
                                                         -kDatePillShadow, -kDatePillShadow - 2)
                                 : QRectF(area);
    if (elevated) {
        // A soft shadow: black at 12 %, spread over the blur in fading rings, 2 px down.
        for (int ring = kDatePillShadow; ring > 0; --ring) {
            QPainterPath shadow;
            const QRectF r = pill.translated(0, 2).adjusted(-ring, -ring, ring, ring);
            shadow.addRoundedRect(r, kDatePillRadius + ring, kDatePillRadius + ring);
            // Each ring has alpha int(5.1) = 5 of 255. The rings overlap, so the shadow is darkest
            // next to the pill, where all six add up, and faintest at the rim.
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

QSize DatePill::sizeHint() const {
    return pillSize(*this, label(), elevated_);
}

void DatePill::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintPill(painter, rect(), label(), *this, elevated_);
}

void DatePill::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        setAccessibleName(label());
        // The translated word may have another width, so the layout has to ask for the size again.
        updateGeometry();
        update();
    }
}
