#include "features/meeting_minute/presentation/widgets/meeting_minute_week_view.h"

#include "common_widget/elided_label.h"
#include "common_widget/views/async_value_widget.h"
#include "features/meeting_minute/presentation/widgets/meeting_minute_calendar_open.h"
#include "features/meeting_minute/presentation/widgets/meeting_minute_calendar_panel.h"
#include "features/meeting_minute/presentation/widgets/meeting_minute_timezone_label.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "shared/assets/svg_pixmap.h"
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
#include <QPainterPath>
#include <QPixmapCache>
#include <QScrollBar>
#include <QTextLayout>
#include <QVBoxLayout>
#include <QtMath>

namespace {

constexpr int kWeekCardPadding = 8;
constexpr int kWeekCardTitleLines = 3;
constexpr int kWeekCardTimeRow = 16;

QFont weekCardTitleFont(const QWidget* context) {
    return AppTheme::font(ThemeController::themeOf(context), AppTextStyle{12, 600, 1.2});
}

QFont weekCardTimeFont(const QWidget* context) {
    return AppTheme::font(ThemeController::themeOf(context), AppTextStyle{11, 400, 1.0});
}

struct WeekCardLine {
    QString text;
    qreal height = 0;
};

// The text broken into lines of `width`; past `maxLines` the last line ends in "…". Heights
// come from the layout, so Myanmar lines get their taller boxes.
QList<WeekCardLine> weekCardLines(const QString& text, const QFont& font, int width, int maxLines) {
    QList<WeekCardLine> lines;
    if (width <= 0 || text.isEmpty()) {
        return lines;
    }
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    while (lines.size() < maxLines) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) {
            break;
        }
        line.setLineWidth(width);
        if (lines.size() == maxLines - 1) {
            const QString rest = text.mid(line.textStart());
            lines.append(
                {QFontMetrics(font).elidedText(rest, Qt::ElideRight, width), line.height()});
            break;
        }
        lines.append({text.mid(line.textStart(), line.textLength()).trimmed(), line.height()});
    }
    layout.endLayout();
    return lines;
}

qreal weekCardLinesHeight(const QList<WeekCardLine>& lines) {
    qreal height = 0;
    for (const WeekCardLine& line : lines) {
        height += line.height;
    }
    return height;
}

// One day's heading: "EEE d", tinted for the selected date.
class DayHeading : public QLabel {
public:
    DayHeading(QDate day, bool selected, QWidget* parent = nullptr) : QLabel(parent) {
        setObjectName(QStringLiteral("meetingMinuteWeekDayHeading"));
        setProperty("selected", selected);
        setFixedHeight(34);
        setAlignment(Qt::AlignCenter);
        setText(UtilDateTimeParser::formatWeekdayShortDay(day.startOfDay()));
        AppFonts::apply(*this, 12, QFont::Bold);
        setAutoFillBackground(true);
        const AppSemanticColors& colors = appColors(this);
        QPalette palette = this->palette();
        palette.setColor(QPalette::Window, selected ? colors.brandTintBg : colors.pageBg);
        palette.setColor(QPalette::WindowText,
                         selected ? colors.brandText
                                  : ThemeController::themeOf(this).colorScheme.onSurfaceVariant());
        setPalette(palette);
    }
};

// One day's column: its background (tinted for the selected date, a left border after the
// first) with the day's cards on top, or "—".
class DayCardsColumn : public QWidget {
public:
    DayCardsColumn(bool selected, bool first, QWidget* parent = nullptr)
        : QWidget(parent), selected_(selected), first_(first) {
        setObjectName(QStringLiteral("meetingMinuteWeekColumn"));
        setProperty("selected", selected);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const AppThemeData& theme = ThemeController::themeOf(this);
        QColor fill = theme.colorScheme.surface;
        if (selected_) {
            fill = appColors(theme).brandTintBg;
            fill.setAlphaF(fill.alphaF() * 0.5);
            painter.fillRect(rect(), theme.colorScheme.surface);
        }
        painter.fillRect(rect(), fill);
        if (!first_) {
            painter.fillRect(QRect(0, 0, 1, height()), appColors(theme).divider);
        }
    }

private:
    bool selected_;
    bool first_;
};

} // namespace

// ---- WeekEventCard ----

WeekEventCard::WeekEventCard(const MeetingMinute& minute, std::function<void()> onTap,
                             QWidget* parent)
    : QWidget(parent), minute_(minute), onTap_(std::move(onTap)) {
    setObjectName(QStringLiteral("meetingMinuteWeekCard"));
    setCursor(Qt::PointingHandCursor);
    // Preferred, so the layout asks heightForWidth; the column's stretch takes the rest.
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setToolTip(minute.title);
    setAccessibleName(minute.title);
}

QStringList WeekEventCard::titleLines() const {
    QStringList texts;
    for (const WeekCardLine& line :
         weekCardLines(minute_.title.simplified(), weekCardTitleFont(this),
                       width() - 2 * kWeekCardPadding, kWeekCardTitleLines)) {
        texts << line.text;
    }
    return texts;
}

int WeekEventCard::heightForWidth(int width) const {
    // The layout asks many times per pass; the title does not change.
    if (width == measuredWidth_) {
        return measuredHeight_;
    }
    const qreal lines =
        weekCardLinesHeight(weekCardLines(minute_.title.simplified(), weekCardTitleFont(this),
                                          width - 2 * kWeekCardPadding, kWeekCardTitleLines));
    measuredWidth_ = width;
    measuredHeight_ = kWeekCardPadding * 2 + qCeil(lines) + 4 + kWeekCardTimeRow;
    return measuredHeight_;
}

QSize WeekEventCard::sizeHint() const {
    const int width = qMax(WeekGrid::minColumnWidth - 12, this->width());
    return QSize(width, heightForWidth(width));
}

void WeekEventCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const AppThemeData& theme = ThemeController::themeOf(this);
    const AppSemanticColors& colors = appColors(theme);
    QColor fill = colors.brandTintBg;
    if (hovered_) {
        fill = fill.darker(104);
    }
    painter.setPen(QPen(colors.fieldBorder, 1));
    painter.setBrush(fill);
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);

    const QFont titleFont = weekCardTitleFont(this);
    painter.setFont(titleFont);
    painter.setPen(colors.brandText);
    qreal top = kWeekCardPadding;
    const int textWidth = width() - 2 * kWeekCardPadding;
    for (const WeekCardLine& line :
         weekCardLines(minute_.title.simplified(), titleFont, textWidth, kWeekCardTitleLines)) {
        painter.drawText(QRectF(kWeekCardPadding, top, textWidth, line.height),
                         Qt::AlignLeft | Qt::AlignVCenter, line.text);
        top += line.height;
    }
    const int y = qCeil(top) + 4;
    const QColor muted = theme.colorScheme.onSurfaceVariant();
    // Every card shows the same clock: drawn once per colour.
    const QString clockKey =
        QStringLiteral("mmcal:clock:%1:%2").arg(muted.rgba()).arg(devicePixelRatioF());
    QPixmap clock;
    if (!QPixmapCache::find(clockKey, &clock)) {
        clock = SvgPixmap::render(QStringLiteral("assets/svgs/clock_outline.svg"), QSize(12, 12),
                                  devicePixelRatioF(), muted);
        QPixmapCache::insert(clockKey, clock);
    }
    painter.drawPixmap(QRect(kWeekCardPadding, y + 2, 12, 12), clock);
    painter.setFont(weekCardTimeFont(this));
    painter.setPen(muted);
    painter.drawText(QRect(kWeekCardPadding + 16, y, textWidth - 16, kWeekCardTimeRow),
                     Qt::AlignLeft | Qt::AlignVCenter,
                     UtilDateTimeParser::formatClockTimeAmPm(minute_.meetingAt));
}

void WeekEventCard::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) &&
        onTap_) {
        onTap_();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void WeekEventCard::enterEvent(QEnterEvent* event) {
    hovered_ = true;
    update();
    QWidget::enterEvent(event);
}

void WeekEventCard::leaveEvent(QEvent* event) {
    hovered_ = false;
    update();
    QWidget::leaveEvent(event);
}

// ---- WeekGrid ----

WeekGrid::WeekGrid(QDate monday, QDate selected, const MeetingMinuteDays& days,
                   std::function<void(const MeetingMinute&)> onOpen, QWidget* parent)
    : QScrollArea(parent), content_(new QWidget) {
    setObjectName(QStringLiteral("meetingMinuteWeekGrid"));
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(false);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);

    auto* column = new QVBoxLayout(content_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* headingRow = new QHBoxLayout;
    headingRow->setSpacing(0);
    column->addLayout(headingRow);

    auto* dayColumns = new QScrollArea;
    dayColumns->setObjectName(QStringLiteral("meetingMinuteWeekColumns"));
    dayColumns->setFrameShape(QFrame::NoFrame);
    dayColumns->setWidgetResizable(true);
    dayColumns->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* columnsContent = new QWidget;
    auto* columnRow = new QHBoxLayout(columnsContent);
    columnRow->setContentsMargins(0, 0, 0, 0);
    columnRow->setSpacing(0);
    dayColumns->setWidget(columnsContent);
    column->addWidget(dayColumns, 1);

    for (int i = 0; i < 7; ++i) {
        const QDate day = monday.addDays(i);
        auto* heading = new DayHeading(day, day == selected);
        headingRow->addWidget(heading, 1);
        headings_.append(heading);

        auto* dayColumn = new DayCardsColumn(day == selected, i == 0);
        auto* cards = new QVBoxLayout(dayColumn);
        cards->setContentsMargins(6, 6, 6, 6);
        cards->setSpacing(8);
        const MeetingMinuteDay* found = nullptr;
        for (const MeetingMinuteDay& entry : days) {
            if (entry.day == day) {
                found = &entry;
                break;
            }
        }
        if (!found || found->minutes.isEmpty()) {
            auto* dash = new QLabel(QStringLiteral("—"));
            dash->setObjectName(QStringLiteral("meetingMinuteWeekEmptyDay"));
            dash->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
            AppFonts::apply(*dash, 13, QFont::Normal);
            QPalette palette = dash->palette();
            palette.setColor(QPalette::WindowText,
                             ThemeController::themeOf(this).colorScheme.onSurfaceVariant());
            dash->setPalette(palette);
            cards->addWidget(dash);
        } else {
            for (const MeetingMinute& minute : found->minutes) {
                cards->addWidget(new WeekEventCard(minute, [onOpen, minute] {
                    if (onOpen) {
                        onOpen(minute);
                    }
                }));
            }
        }
        cards->addStretch(1);
        columnRow->addWidget(dayColumn, 1);
        columns_.append(dayColumn);
    }
    setWidget(content_);
    fitColumns();
}

QList<WeekEventCard*> WeekGrid::cards() const {
    return content_->findChildren<WeekEventCard*>();
}

void WeekGrid::fitColumns() {
    columnWidth_ = qMax(minColumnWidth, width() / 7);
    // The horizontal bar takes its height from the viewport when it shows.
    const bool scrolls = columnWidth_ * 7 > width();
    const int barHeight = scrolls ? horizontalScrollBar()->sizeHint().height() : 0;
    content_->setFixedSize(columnWidth_ * 7, qMax(0, height() - barHeight));
}

void WeekGrid::resizeEvent(QResizeEvent* event) {
    QScrollArea::resizeEvent(event);
    fitColumns();
}

// ---- MeetingMinuteWeekView ----

MeetingMinuteWeekView::MeetingMinuteWeekView(ProviderContainer& container, QWidget* parent)
    : QWidget(parent), container_(container), title_(new QLabel), subtitle_(new ElidedLabel),
      body_(new AsyncValueWidget) {
    setObjectName(QStringLiteral("meetingMinuteWeekView"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* panel = new MeetingMinuteCalendarPanel(false, 0);
    outer->addWidget(panel);

    panel->contentLayout()->addWidget(
        meetingMinuteViewHeader(this, title_, subtitle_, 16, new MeetingMinuteTimezoneLabel(12, true),
                                QStringLiteral("meetingMinuteWeek")));

    body_->setObjectName(QStringLiteral("meetingMinuteWeekBody"));
    panel->contentLayout()->addWidget(body_, 1);
    container_.listen(
        meetingMinuteSelectedDayProvider, this, [this](const QDate& day) { watchDay(day); }, true);
}

WeekGrid* MeetingMinuteWeekView::grid() const {
    return qobject_cast<WeekGrid*>(body_->content());
}

QString MeetingMinuteWeekView::titleText() const {
    return title_->text();
}

void MeetingMinuteWeekView::retranslate() {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    title_->setText(texts.mmc_week_of() +
                    UtilDateTimeParser::formatMonthShortYear(range_.start.startOfDay()));
    const QString subtitle = texts.mmc_week_subtitle();
    subtitle_->setFullText(subtitle);
}

void MeetingMinuteWeekView::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
}

void MeetingMinuteWeekView::watchDay(QDate day) {
    MeetingMinuteCalendarState state;
    state.selectedDate = day;
    state.view = MeetingMinuteCalendarView::week;
    const MeetingMinuteDateRange range = state.visibleRange();
    const bool sameRange = range == range_ && rangeSubscription_.isActive();
    selected_ = day;
    range_ = range;
    retranslate();
    const auto show = [this](const AsyncValue<MeetingMinuteDays>& value) {
        lastValue_ = value;
        body_->setValue<MeetingMinuteDays>(
            value, [this](const MeetingMinuteDays& days) -> QWidget* {
                ProviderContainer* held = &container_;
                return new WeekGrid(range_.start, selected_, days,
                                    [this, held](const MeetingMinute& minute) {
                                        openCalendarMinute(this, *held, minute);
                                    });
            });
    };
    if (sameRange) {
        // Another day of the same week moves only the highlight.
        show(lastValue_);
        return;
    }
    body_->setOnRetry([this, range] { container_.invalidate(meetingMinuteRangeProvider(range)); });
    rangeSubscription_ = container_.listen(meetingMinuteRangeByDayProvider(range), show, true);
}
