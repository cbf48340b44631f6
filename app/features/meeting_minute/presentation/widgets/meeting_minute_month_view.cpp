/*
 * Shows the selected day's month as a scrolling agenda that is painted by hand, with no child
 * widget per minute. MeetingMinuteMonthView turns the selected day into a month range, listens to
 * that range's minutes grouped by day, and has its body build either a new Agenda or the empty
 * state from each loaded value. Agenda works out its row tops once, in the constructor, and
 * painting, hit testing, scrolling and the list of shown minutes are all derived from them. Its
 * stored days stay the same for its whole life, so new data means a new Agenda. A click and
 * openShownMinute end in the same open callback.
 */
#include "features/meeting_minute/presentation/widgets/meeting_minute_month_view.h"

#include "common_widget/views/async_value_widget.h"
#include "features/meeting_minute/presentation/providers/meeting_minute_range_notifier.h"
#include "features/meeting_minute/presentation/widgets/meeting_minute_calendar_open.h"
#include "features/meeting_minute/presentation/widgets/meeting_minute_calendar_panel.h"
#include "features/meeting_minute/presentation/widgets/meeting_minute_empty_state.h"
#include "features/meeting_minute/presentation/widgets/meeting_minute_timezone_label.h"
#include "framework/async/time_source.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/meeting_minute_texts.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_fonts.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"
#include "utils/format/util_date_time_parser.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kAgendaPadding = 12;
// The agenda's small texts: the weekday under a date, a minute's time.
constexpr int kAgendaCaptionSize = 11;
constexpr int kAgendaDateBlockWidth = 49;
constexpr int kAgendaItemHeight = 26;
constexpr int kAgendaTimeColumn = 30;
// Three lines of the date block on today's row, two on the others.
constexpr int kAgendaDateLine = 18;

// The taller of the date block and the stack of minutes decides the height, with padding above and
// below. Today with one minute gives max(54, 26) + 24 = 78, and another day with three minutes
// gives max(36, 78) + 24 = 102.
int agendaRowHeight(const MeetingMinuteDay& day, bool today) {
    const int block = (today ? 3 : 2) * kAgendaDateLine;
    const int items = int(day.minutes.size()) * kAgendaItemHeight;
    return qMax(block, items) + 2 * kAgendaPadding;
}

} // namespace

// ---- Agenda ----

Agenda::Agenda(const MeetingMinuteDays& days, QDate today, OpenMinute onOpen, QWidget* parent)
    : QAbstractScrollArea(parent), days_(days), today_(today), onOpen_(std::move(onOpen)) {
    setObjectName(QStringLiteral("meetingMinuteAgenda"));
    installCalendarMinutesAccessible();
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Without tracking, move events would arrive only while a button is held, and the hover
    // highlight would not follow the mouse.
    viewport()->setMouseTracking(true);
    verticalScrollBar()->setSingleStep(kAgendaItemHeight);
    // One entry more than there are rows: the extra last one is the content's end, so the height
    // of any row is the next top minus its own. Rows of 60 and 102 px give {0, 60, 162}, and no
    // days at all gives {0}, which keeps last() valid.
    rowTops_.reserve(days_.size() + 1);
    int top = 0;
    for (const MeetingMinuteDay& day : days_) {
        rowTops_.append(top);
        top += agendaRowHeight(day, day.day == today_);
    }
    rowTops_.append(top);
    // Colours and fonts are read from the theme at paint time, so a repaint is all a theme change
    // needs. The update goes to the viewport because that is the surface the rows are painted on.
    connect(&ThemeController::instance(), &ThemeController::themeChanged, viewport(),
            qOverload<>(&QWidget::update));
}

// paintRow centres the block by the number of texts returned here, and agendaRowHeight reserves
// three lines for today and two otherwise. An extra text has to be counted there too.
QStringList Agenda::dateBlockTexts(int row) const {
    // The formatters are given a date and time. startOfDay yields the first valid moment of the
    // day, even in zones where a clock change skips midnight.
    const QDateTime at = days_[row].day.startOfDay();
    QStringList texts{UtilDateTimeParser::formatDayShortMonth(at),
                      UtilDateTimeParser::formatWeekdayShort(at)};
    if (isTodayRow(row)) {
        texts << AppLocalizations::orEnglish(this).meetingMinuteTexts().mmc_today();
    }
    return texts;
}

// The largest scroll value puts the content's end at the viewport's bottom: 900 px of rows in a
// 600 px viewport scroll from 0 to 300. Content that fits gives 0, hence no scrolling.
void Agenda::updateScrollRange() {
    verticalScrollBar()->setPageStep(viewport()->height());
    verticalScrollBar()->setRange(0, qMax(0, rowTops_.last() - viewport()->height()));
}

// Row tops are fixed after construction, so the viewport's height is the one thing that can change
// the scroll range.
void Agenda::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    updateScrollRange();
}

QRect Agenda::rowRect(int row) const {
    return QRect(0, rowTops_[row] - verticalScrollBar()->value(), viewport()->width(),
                 rowTops_[row + 1] - rowTops_[row]);
}

// The minutes stack is centred vertically in its row. On today's 78 px row a single 26 px minute
// starts 26 px below the row's top. The left edge is 12 + 49 + 12 + 3 + 12 = 88: padding, date
// block, gap, bar, gap. paintRow places the bar with the same numbers, so change both together.
QRect Agenda::itemRect(int row, int item) const {
    const QRect box = rowRect(row);
    const int count = int(days_[row].minutes.size());
    const int left = kAgendaPadding + kAgendaDateBlockWidth + 12 + 3 + 12;
    const int stackTop = box.top() + (box.height() - count * kAgendaItemHeight) / 2;
    return QRect(left, stackTop + item * kAgendaItemHeight,
                 qMax(0, box.width() - left - kAgendaPadding), kAgendaItemHeight);
}

// The search leaves out the last entry, which is the content's end and not a row. With {0, 60,
// 162}, y = 59 gives row 0, y = 60 gives row 1, and y = 500 still gives row 1. A negative y or an
// empty agenda gives -1, so callers check or clamp the result.
int Agenda::rowAtContentY(int y) const {
    // The last row whose top is at or above y.
    const auto found = std::upper_bound(rowTops_.begin(), rowTops_.end() - 1, y);
    return int(found - rowTops_.begin()) - 1;
}

// Takes viewport coordinates and adds the scroll value just to find the row, since itemRect
// already subtracts it. A point on the date block, the bar, the padding or below the last row
// matches no item and gives {-1, -1}.
std::pair<int, int> Agenda::itemAt(const QPoint& viewportPos) const {
    const int row = rowAtContentY(viewportPos.y() + verticalScrollBar()->value());
    if (row < 0 || row >= rowCount()) {
        return {-1, -1};
    }
    for (int item = 0; item < days_[row].minutes.size(); ++item) {
        if (itemRect(row, item).contains(viewportPos)) {
            return {row, item};
        }
    }
    return {-1, -1};
}

// The order of this list defines the slots used by shownMinute and openShownMinute. It is rebuilt
// on each call, so a slot number holds only until the next scroll or resize. Minutes that are
// partly in view count as shown, and a hidden agenda shows none.
QList<std::pair<int, int>> Agenda::shownItems() const {
    QList<std::pair<int, int>> shown;
    if (!isVisible()) {
        return shown;
    }
    const QRect area = viewport()->rect();
    for (int row = qMax(0, rowAtContentY(verticalScrollBar()->value())); row < rowCount(); ++row) {
        // Rows run top to bottom, so the first one below the viewport ends the search.
        if (rowRect(row).top() > area.bottom()) {
            break;
        }
        for (int item = 0; item < days_[row].minutes.size(); ++item) {
            if (itemRect(row, item).intersects(area)) {
                shown.append({row, item});
            }
        }
    }
    return shown;
}

int Agenda::shownMinuteCount() const {
    return int(shownItems().size());
}

// An unknown slot gives null and leaves box untouched. Otherwise the pointer refers into days_ and
// is valid only as long as this agenda exists.
const MeetingMinute* Agenda::shownMinute(int slot, QRect* box) const {
    const QList<std::pair<int, int>> shown = shownItems();
    if (slot < 0 || slot >= shown.size()) {
        return nullptr;
    }
    const auto [row, item] = shown[slot];
    *box = itemRect(row, item);
    return &days_[row].minutes[item];
}

void Agenda::openShownMinute(int slot) {
    const QList<std::pair<int, int>> shown = shownItems();
    if (slot >= 0 && slot < shown.size() && onOpen_) {
        const auto [row, item] = shown[slot];
        // The callback gets a local copy, so the minute it works with does not depend on days_
        // while it runs.
        const MeetingMinute minute = days_[row].minutes[item];
        onOpen_(minute);
    }
}

// The boxes from shownMinute are in viewport coordinates, so the viewport is the widget they
// belong to.
QWidget* Agenda::paintedOn() const {
    return viewport();
}

void Agenda::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    const AppThemeData& theme = ThemeController::themeOf(this);
    painter.fillRect(viewport()->rect(), theme.colorScheme.surface);
    const int offset = verticalScrollBar()->value();
    // Painting starts at the row under the viewport's top edge and stops at the first row below
    // its bottom edge, so the cost depends on the rows in view and not on the length of the month.
    const int first = qMax(0, rowAtContentY(offset));
    paintedRows_ = 0;
    for (int row = first; row < rowCount(); ++row) {
        const QRect box = rowRect(row);
        if (box.top() > viewport()->height()) {
            break;
        }
        paintRow(painter, row, box);
        ++paintedRows_;
    }
}

void Agenda::paintRow(QPainter& painter, int row, const QRect& box) const {
    const AppThemeData& theme = ThemeController::themeOf(this);
    const AppSemanticColors& colors = appColors(theme);
    const bool today = isTodayRow(row);
    if (today) {
        QColor tint = colors.brandTintBg;
        // Scales the theme colour's own alpha instead of replacing it, so a tint that is already
        // translucent becomes fainter still: 0.5 would turn into 0.2.
        tint.setAlphaF(tint.alphaF() * 0.4);
        painter.fillRect(box, tint);
    }
    // The divider belongs to the top edge of the lower row, so the first row has none.
    if (row > 0) {
        painter.fillRect(QRect(box.left(), box.top(), box.width(), 1), colors.divider);
    }
    const QStringList texts = dateBlockTexts(row);
    const int blockTop = box.top() + (box.height() - int(texts.size()) * kAgendaDateLine) / 2;
    const QFont dateFont = AppTheme::font(theme, AppTextStyle{13, 700, 1.0});
    const QFont weekdayFont = AppTheme::font(theme, AppTextStyle{kAgendaCaptionSize, 400, 1.0});
    QColor weekday = theme.colorScheme.onSurfaceVariant();
    if (today) {
        weekday = colors.brandText;
        weekday.setAlphaF(0.5);
    }
    for (int line = 0; line < texts.size(); ++line) {
        painter.setFont(line == 0 ? dateFont : weekdayFont);
        painter.setPen(line == 0 ? (today ? colors.brandText : theme.colorScheme.onSurface)
                                 : weekday);
        painter.drawText(QRect(box.left() + kAgendaPadding, blockTop + line * kAgendaDateLine,
                               kAgendaDateBlockWidth, kAgendaDateLine),
                         Qt::AlignLeft | Qt::AlignVCenter, texts[line]);
    }
    // The bar covers x = 73 to 76 and the minutes begin 12 px further right, at the 88 that
    // itemRect computes.
    const int barX = box.left() + kAgendaPadding + kAgendaDateBlockWidth + 12;
    painter.fillRect(QRect(barX, box.top() + kAgendaPadding, 3, box.height() - 2 * kAgendaPadding),
                     today ? colors.fieldBorder : colors.brandTintStrongBg);

    // Smooth edges are wanted for the rounded hover box and the dots. The painter is shared by all
    // rows, so the hint is switched off again at the end to leave the next row's fills as they
    // were.
    painter.setRenderHint(QPainter::Antialiasing);
    const QFont timeFont = AppTheme::font(theme, AppTextStyle{kAgendaCaptionSize, 500, 1.0});
    const QFont titleFont = AppTheme::font(theme, AppTextStyle{13, 700, 1.0});
    const QFontMetrics titleMetrics(titleFont);
    const QList<MeetingMinute>& minutes = days_[row].minutes;
    for (int item = 0; item < minutes.size(); ++item) {
        const QRect rect = itemRect(row, item);
        // A row that is partly in view can hold minutes that are scrolled out, and these are
        // skipped.
        if (rect.bottom() < 0 || rect.top() > viewport()->height()) {
            continue;
        }
        // With nothing hovered the pair is {-1, -1}, which matches no real row and item.
        if (hovered_ == std::make_pair(row, item)) {
            QColor hover = colors.brandTintStrongBg;
            hover.setAlphaF(0.5);
            painter.setPen(Qt::NoPen);
            painter.setBrush(hover);
            painter.drawRoundedRect(rect, 4, 4);
        }
        painter.setFont(timeFont);
        painter.setPen(theme.colorScheme.onSurfaceVariant());
        painter.drawText(QRect(rect.left(), rect.top(), kAgendaTimeColumn + 6, rect.height()),
                         Qt::AlignLeft | Qt::AlignVCenter,
                         UtilDateTimeParser::formatClockTime24(minutes[item].meetingAt));
        // Measured from the item's left edge, the dot spans 40 to 46 px and the title starts at 54
        // px.
        const int dotX = rect.left() + kAgendaTimeColumn + 10;
        painter.setPen(Qt::NoPen);
        painter.setBrush(colors.accent);
        painter.drawEllipse(QPointF(dotX + 3, rect.center().y() + 0.5), 3, 3);
        const int titleX = dotX + 14;
        const int titleWidth = rect.right() - titleX;
        painter.setFont(titleFont);
        painter.setPen(theme.colorScheme.onSurface);
        // simplified() turns line breaks and runs of spaces into single spaces, so the title stays
        // on one line before it is cut with an ellipsis to the width left.
        painter.drawText(
            QRect(titleX, rect.top(), qMax(0, titleWidth), rect.height()),
            Qt::AlignLeft | Qt::AlignVCenter,
            titleMetrics.elidedText(minutes[item].title.simplified(), Qt::ElideRight, titleWidth));
    }
    painter.setRenderHint(QPainter::Antialiasing, false);
}

void Agenda::mouseMoveEvent(QMouseEvent* event) {
    const std::pair<int, int> at = itemAt(event->position().toPoint());
    // Repaints and sets the cursor only when the hovered minute changes, not on each mouse move.
    if (at != hovered_) {
        hovered_ = at;
        viewport()->setCursor(at.first >= 0 ? Qt::PointingHandCursor : Qt::ArrowCursor);
        viewport()->update();
    }
    QAbstractScrollArea::mouseMoveEvent(event);
}

void Agenda::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        const std::pair<int, int> at = itemAt(event->position().toPoint());
        if (at.first >= 0 && onOpen_) {
            const MeetingMinute minute = days_[at.first].minutes[at.second];
            onOpen_(minute);
        }
    }
    QAbstractScrollArea::mouseReleaseEvent(event);
}

// ---- MeetingMinuteMonthView ----

MeetingMinuteMonthView::MeetingMinuteMonthView(ProviderContainer& container, QWidget* parent)
    : QWidget(parent), container_(container), title_(new QLabel), subtitle_(new QLabel),
      body_(new AsyncValueWidget) {
    setObjectName(QStringLiteral("meetingMinuteMonthView"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* panel = new MeetingMinuteCalendarPanel(false, 0);
    outer->addWidget(panel);

    // The Ignored policy keeps a long subtitle from asking for width, so its text does not dictate
    // how narrow the view can get.
    subtitle_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // The zone label at the size of the agenda's own captions (weekday, time): smaller than
    // the week header's, still readable in both languages.
    panel->contentLayout()->addWidget(meetingMinuteViewHeader(
        this, title_, subtitle_, 20, new MeetingMinuteTimezoneLabel(kAgendaCaptionSize, false),
        QStringLiteral("meetingMinuteMonth")));

    body_->setObjectName(QStringLiteral("meetingMinuteMonthBody"));
    panel->contentLayout()->addWidget(body_, 1);
    container_.listen(
        meetingMinuteSelectedDayProvider, this, [this](const QDate& day) { watchDay(day); }, true);
}

// The cast gives null for any other content, such as the empty state.
Agenda* MeetingMinuteMonthView::agenda() const {
    return qobject_cast<Agenda*>(body_->content());
}

QString MeetingMinuteMonthView::titleText() const {
    return title_->text();
}

// Reads range_, so watchDay stores the new range before calling this.
void MeetingMinuteMonthView::retranslate() {
    title_->setText(UtilDateTimeParser::formatMonthYear(range_.start.startOfDay()));
    subtitle_->setText(AppLocalizations::orEnglish(this).meetingMinuteTexts().mmc_month_subtitle());
}

void MeetingMinuteMonthView::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
}

// Pausing only stops the view from switching to another range; the current range's subscription is
// left alone. Resuming reads the selected day again, because changes made during the pause were
// dropped by watchDay.
void MeetingMinuteMonthView::setPaused(bool paused) {
    if (paused == paused_) {
        return;
    }
    paused_ = paused;
    if (!paused_) {
        watchDay(container_.read(meetingMinuteSelectedDayProvider));
    }
}

void MeetingMinuteMonthView::watchDay(QDate day) {
    if (paused_) {
        return;
    }
    MeetingMinuteCalendarState state;
    state.selectedDate = day;
    state.view = MeetingMinuteCalendarView::month;
    const MeetingMinuteDateRange range = state.visibleRange();
    // Another day of the same month changes nothing here.
    if (range == range_ && rangeSubscription_.isActive()) {
        return;
    }
    range_ = range;
    retranslate();
    // The retry is set anew for each range, so it reloads the month on show. It invalidates the
    // range provider, while the view listens to the by-day one.
    body_->setOnRetry([this, range] { container_.invalidate(meetingMinuteRangeProvider(range)); });
    rangeSubscription_ = container_.listen(
        meetingMinuteRangeByDayProvider(range),
        [this](const AsyncValue<MeetingMinuteDays>& value) {
            body_->setValue<MeetingMinuteDays>(
                value, [this](const MeetingMinuteDays& days) -> QWidget* {
                    if (days.isEmpty()) {
                        return new MeetingMinuteEmptyState;
                    }
                    ProviderContainer* held = &container_;
                    // Today is read from the container's time source when the agenda is built and
                    // stays fixed for that agenda.
                    return new Agenda(days, dateOnly(container_.timeSource().now()),
                                      [this, held](const MeetingMinute& minute) {
                                          openCalendarMinute(this, *held, minute);
                                      });
                });
        },
        true);
}
