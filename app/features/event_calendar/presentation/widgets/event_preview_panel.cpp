/*
 * Shows a one-day time grid for a range of dates, under a title row with a date chip and, when the
 * range covers several days, arrows to page through it. setInputs decides how much to redo: a new
 * range goes through buildCalendar, which replaces the controller, the grid and the arrows, while
 * the same range only gets its appointments refreshed. The grid works with the controller this
 * panel owns, so the old grid must be deleted before its controller is.
 */
#include "features/event_calendar/presentation/widgets/event_preview_panel.h"

#include "features/event_calendar/presentation/widgets/calendar_button.h"
#include "features/event_calendar/presentation/widgets/calendar_controller.h"
#include "features/event_calendar/presentation/widgets/calendar_date_format.h"
#include "features/event_calendar/presentation/widgets/event_time_slot_view.h"
#include "framework/async/time_source.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/event_calendar_texts.h"
#include "shared/assets/svg_pixmap.h"
#include "shared/theme/app_fonts.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// The preview's tile: the title, then the time label, the location and the description as
// the tile's height allows, each one line, clipped.
void drawPreviewTile(QPainter& painter, const QRect& box, const CalendarAppointment& segment,
                     TileTextLines& lines, const QString& localeName) {
    const QPaintDevice* device = painter.device();
    // Decides from the tile's height which lines fit. The location and description are
    // dereferenced below on the strength of these flags alone, so a flag may be set only when its
    // value exists.
    const PreviewTileContent content = previewTileContent(segment, box.height(), localeName);
    // The clip and pen set here must not leak into whatever is painted next with the same painter,
    // hence the save and the matching restore at the end.
    painter.save();
    EventTimeSlotView::drawTileBox(painter, box, segment.color);
    painter.setClipRect(box, Qt::IntersectClip);
    const EventTimeSlotView::TileFonts& fonts = EventTimeSlotView::tileFonts();
    const QFont& titleFont = fonts.title;
    const QFont& smallFont = fonts.small;
    const QColor faded(255, 255, 255, 179);
    const int left = box.left() + 5;
    const int inner = box.width() - 10;
    // Tiles under 20 px drop the top inset to leave room for the title. In a taller tile showing
    // all four lines, they start 3, 19, 33 and 47 px below its top; a line left out moves the
    // later ones up.
    int y = box.top() + (box.height() < 20 ? 0 : 3);
    painter.setPen(Qt::white);
    lines.line(0, segment.subject, titleFont, inner, device)
        .draw(painter, QRectF(left, y, inner, qMin(16, box.height())));
    y += 16;
    if (content.showsTime) {
        painter.setPen(faded);
        lines.line(1, content.timeLabel, smallFont, inner, device)
            .draw(painter, QRectF(left, y, inner, 14));
        y += 14;
    }
    if (content.showsLocation) {
        static const QString pin = QStringLiteral("assets/icons/lucide/map-pin.svg");
        // Rendered for the device's pixel ratio so that the pin stays sharp on high-density
        // screens. The text after it starts 13 px in: 10 for the icon and 3 of gap, which also
        // come off its width.
        const QPixmap icon = SvgPixmap::render(
            pin, QSize(10, 10), painter.device()->devicePixelRatioF(), QColor(Qt::white));
        painter.drawPixmap(left, y + 2, icon);
        painter.setPen(Qt::white);
        lines.line(2, *segment.model.location, smallFont, inner - 13, device)
            .draw(painter, QRectF(left + 13, y, inner - 13, 14));
        y += 14;
    }
    if (content.showsDescription) {
        painter.setPen(faded);
        lines.line(3, *segment.model.description, smallFont, inner, device)
            .draw(painter, QRectF(left, y, inner, 14));
    }
    painter.restore();
}

} // namespace

EventPreviewPanel::EventPreviewPanel(TimeSource& time, EventPreviewInputs inputs, QWidget* parent)
    : QWidget(parent), time_(time), inputs_(std::move(inputs)) {
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(10);
    titleRow_ = new QHBoxLayout;
    titleRow_->setSpacing(8);
    auto* title = new QLabel(this);
    title->setObjectName(QStringLiteral("previewTitle"));
    AppFonts::apply(*title, 16, QFont::DemiBold);
    title->setText(AppLocalizations::orEnglish(parent).eventCalendarTexts().ec_preview());
    CalendarButton::Look chipLook;
    chipLook.outlined = true;
    chipLook.radius = 16;
    chipLook.icon = QStringLiteral("assets/svgs/chevron_down_icon.svg");
    chipLook.iconAfterText = true;
    chipLook.iconSize = 14;
    chipLook.fontSize = 13;
    chip_ = new CalendarButton(chipLook, QString(), this);
    chip_->setFixedHeight(32);
    connect(chip_, &QAbstractButton::clicked, this, [this] {
        // Read at the time of the click, so a handler brought in later by setInputs is used and a
        // missing one is ignored.
        if (inputs_.onDateTap) {
            inputs_.onDateTap();
        }
    });
    titleRow_->addWidget(title);
    titleRow_->addWidget(chip_);
    titleRow_->addStretch(1);
    column_->addLayout(titleRow_);
    // Comes last because it adds to column_ and titleRow_ and sets the text of chip_.
    buildCalendar();
}

// Members are destroyed before QWidget deletes its children. Left to that order, controller_ would
// be gone while the calendar still referred to it.
EventPreviewPanel::~EventPreviewPanel() {
    // The calendar follows the controller: it goes first.
    delete calendar_;
}

bool EventPreviewPanel::spansDays() const {
    return inputs_.rangeEnd > inputs_.rangeStart;
}

QString EventPreviewPanel::calendarKey() const {
    return inputs_.rangeStart.toString(Qt::ISODate) + QLatin1Char('_') +
           inputs_.rangeEnd.toString(Qt::ISODate);
}

// May 3 to 7 reads "May 3 – 7" and May 30 to June 2 reads "May 30 – Jun 2" in English. The year is
// compared too, so the same month in two years is named twice. Only a single day can carry the
// today prefix.
QString EventPreviewPanel::chipText(QDate start, QDate end, QDate today, const QString& localeName,
                                    const QString& todayPrefix) {
    const QString from = CalendarDateFormat::format(start, u"MMM d", localeName);
    if (end > start) {
        const bool sameMonth = end.year() == start.year() && end.month() == start.month();
        return from + QStringLiteral(" – ") +
               CalendarDateFormat::format(end, sameMonth ? u"d" : u"MMM d", localeName);
    }
    return start == today ? todayPrefix + from : from;
}

// A single day that is today opens at the current local hour, so 14:35 gives 14. Other days and
// ranges of several days open at midnight.
int EventPreviewPanel::previewStartHour(QDate start, QDate end, const QDateTime& now) {
    if (end > start) {
        return 0;
    }
    const QDateTime local = now.toLocalTime();
    return local.date() == start ? local.time().hour() : 0;
}

void EventPreviewPanel::setInputs(EventPreviewInputs inputs) {
    inputs_ = std::move(inputs);
    // Rebuilding makes a new grid that opens at its first day and first hour again, so it is kept
    // for a changed range. For the same range the chip and arrows are still right and only the
    // events are passed on.
    if (calendarKey() != key_) {
        buildCalendar();
    } else {
        updateAppointments();
    }
}

void EventPreviewPanel::updateTitleRow() {
    chip_->setText(
        chipText(inputs_.rangeStart, inputs_.rangeEnd, time_.now().toLocalTime().date(),
                 CalendarDateFormat::localeNameOf(this),
                 AppLocalizations::orEnglish(this).eventCalendarTexts().ec_today_prefix()));
    chip_->updateGeometry();
    // Deleting a button also takes it out of the title row. The arrows are then made anew for a
    // range of several days, with names in the current language, and otherwise stay null.
    delete back_;
    delete forward_;
    back_ = nullptr;
    forward_ = nullptr;
    if (!spansDays()) {
        return;
    }
    const EventCalendarTexts& texts = AppLocalizations::orEnglish(this).eventCalendarTexts();
    CalendarButton::Look look;
    look.outlined = true;
    look.paddingX = 0;
    look.iconSize = 16;
    look.icon = QStringLiteral("assets/svgs/chevron_left_icon.svg");
    back_ = new CalendarButton(look, QString(), this);
    look.icon = QStringLiteral("assets/svgs/chevron_right_icon.svg");
    forward_ = new CalendarButton(look, QString(), this);
    back_->setAccessibleName(texts.ec_previous_day());
    forward_->setAccessibleName(texts.ec_next_day());
    for (auto [button, direction] : {std::pair{back_, -1}, std::pair{forward_, 1}}) {
        button->setFixedSize(32, 32);
        // Added after the stretch from the constructor, so the arrows sit at the right end of the
        // row.
        titleRow_->addWidget(button);
        const int step = direction;
        connect(button, &QAbstractButton::clicked, this, [this, step] {
            // Looks up the current grid on each click, since buildCalendar may have replaced it.
            if (calendar_) {
                calendar_->page(step);
            }
        });
    }
}

void EventPreviewPanel::buildCalendar() {
    ++builds_;
    key_ = calendarKey();
    // The old grid goes before the assignment below destroys the controller it was built with.
    delete calendar_;
    calendar_ = nullptr;
    controller_ = std::make_unique<CalendarController>(inputs_.rangeStart);
    TimeSlotSettings settings;
    settings.dayCount = 1;
    // The day header is shown only for several days; for a single day the chip already names the
    // date.
    settings.dayHeaderHeight = spansDays() ? 36 : 0;
    settings.hourHeight = 50;
    settings.rulerWidth = 50;
    settings.rulerFontSize = 11;
    settings.firstHour = previewStartHour(inputs_.rangeStart, inputs_.rangeEnd, time_.now());
    // The range is passed as the grid's first and last date, matching the dates shown on the chip.
    settings.minDate = inputs_.rangeStart;
    settings.maxDate = inputs_.rangeEnd;
    calendar_ = new EventTimeSlotView(settings, *controller_, time_, this);
    calendar_->setObjectName(QStringLiteral("previewCalendar"));
    calendar_->setTileDrawer(&drawPreviewTile);
    column_->addWidget(calendar_, 1);
    updateTitleRow();
    updateAppointments();
}

void EventPreviewPanel::updateAppointments() {
    // Needs calendar_ to exist, so buildCalendar calls this only after creating the grid.
    calendar_->setAppointments(previewAppointments(inputs_.events, inputs_.draftEvents));
}

void EventPreviewPanel::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // The chip can still be null if a change event arrives while the widget is being constructed.
    // The date text and the arrows' names depend on the language, so the row is refreshed without
    // rebuilding the grid.
    if (event->type() == QEvent::LanguageChange && chip_) {
        updateTitleRow();
    }
}
