/*
 * Draws one week of minutes as seven day columns of cards under a row of headings.
 * MeetingMinuteWeekView listens to the selected day, turns it into a date range, listens to that
 * range's data and has the body build a WeekGrid or keep the one shown. The grid scrolls sideways
 * with its headings, and an inner area scrolls the WeekColumns vertically. WeekColumns caches its
 * card layout by width and uses the same rectangles for painting, hover, tooltips and clicks. A
 * clicked minute travels back through the handler the view passed in.
 */
#include "features/meeting_minute/presentation/widgets/meeting_minute_week_view.h"

#include "common_widget/calendar/calendar_chrome.h"
#include "common_widget/elided_label.h"
#include "common_widget/painted_text_line.h"
#include "common_widget/views/async_value_widget.h"
#include "features/meeting_minute/presentation/providers/meeting_minute_range_notifier.h"
#include "features/meeting_minute/presentation/widgets/meeting_minute_calendar_open.h"
#include "features/meeting_minute/presentation/widgets/meeting_minute_calendar_panel.h"
#include "features/meeting_minute/presentation/widgets/meeting_minute_timezone_label.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/meeting_minute_texts.h"
#include "shared/assets/svg_pixmap.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_fonts.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/text_look.h"
#include "shared/theme/theme_controller.h"
#include "utils/format/util_date_time_parser.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmapCache>
#include <QScrollBar>
#include <QTextLayout>
#include <QToolTip>
#include <QVBoxLayout>
#include <QtMath>

#include <algorithm>

namespace {

constexpr int kWeekCardPadding = 8;
constexpr int kWeekCardTitleLines = 3;
// Holds the 12 px clock, set 2 px down to sit in the middle, and the time beside it.
constexpr int kWeekCardTimeRow = 16;

QFont weekCardTitleFont(const QWidget* context) {
    return AppTheme::font(ThemeController::themeOf(context), AppTextStyle{12, 600, 1.2});
}

QFont weekCardTimeFont(const QWidget* context) {
    return AppTheme::font(ThemeController::themeOf(context), AppTextStyle{11, 400, 1.0});
}

// One title line as it is drawn. `shaped` is mutable because painting sees the layout as const and
// still fills it in on first use.
struct WeekCardLine {
    QString text;
    qreal height = 0;
    // Shaped when first painted.
    mutable PaintedTextLine shaped;
};

// The text broken into lines of `width`; past `maxLines` the last line ends in "…". Heights
// come from the layout, so Myanmar lines get their taller boxes.
QList<WeekCardLine> weekCardLines(const QString& text, const QFont& font, int width, int maxLines) {
    QList<WeekCardLine> lines;
    // No lines means no title height: such a card is 8 + 8 padding, a 4 px gap and the 16 px time
    // row, 36 px in all.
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
        // The last line allowed takes the whole remaining text, not just what the layout put on
        // it, so that eliding can tell whether something is cut off. With three lines allowed, a
        // title that needs two never gets here, and one that fits exactly in three is left without
        // the ellipsis.
        if (lines.size() == maxLines - 1) {
            const QString rest = text.mid(line.textStart());
            lines.append(
                {QFontMetrics(font).elidedText(rest, Qt::ElideRight, width), line.height()});
            break;
        }
        // A wrapped line keeps the space it broke at, which would push centred or measured text
        // off, so it is trimmed.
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

// A card's rounded fill and border, drawn once per size and colours: an antialiased outline
// per card and frame is the costliest part of painting a busy week.
QPixmap weekCardChrome(QSize size, const QColor& fill, const QColor& border, qreal dpr) {
    // Everything that changes the pixels has to be in the key. The hovered fill gets an entry of
    // its own this way, and a move to a screen with another pixel ratio does not reuse a pixmap of
    // the wrong sharpness.
    const QString key = QStringLiteral("mmcal:weekcard:%1x%2:%3:%4:%5")
                            .arg(size.width())
                            .arg(size.height())
                            .arg(fill.rgba())
                            .arg(border.rgba())
                            .arg(dpr);
    QPixmap chrome;
    if (QPixmapCache::find(key, &chrome)) {
        return chrome;
    }
    // Allocated in device pixels and then given the ratio, so the drawing below works in logical
    // ones: a 100 x 60 card at ratio 2 has 200 x 120 pixels.
    chrome = QPixmap(size * dpr);
    chrome.setDevicePixelRatio(dpr);
    chrome.fill(Qt::transparent);
    QPainter painter(&chrome);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(border, 1));
    painter.setBrush(fill);
    // The half-pixel inset puts the centre of the 1 px pen in the middle of a pixel. Without it
    // the border would be smeared over two pixels and half cut off at the edge.
    painter.drawRoundedRect(QRectF(QPointF(0, 0), QSizeF(size)).adjusted(0.5, 0.5, -0.5, -0.5), 4,
                            4);
    // The painter has to let go of the pixmap before it is shared through the cache.
    painter.end();
    QPixmapCache::insert(key, chrome);
    return chrome;
}

// `top` laid over the opaque `bottom`, as one opaque colour: an opaque fill takes the fast
// path of the raster engine.
QColor composedOver(const QColor& top, const QColor& bottom) {
    // Weighs each channel by the alpha of `top`: 0.2 at alpha 0.25 over 1.0 gives 0.05 + 0.75 =
    // 0.8. The result takes the alpha of `bottom`, so it is opaque only if `bottom` is.
    const qreal a = top.alphaF();
    return QColor::fromRgbF(float(top.redF() * a + bottom.redF() * (1 - a)),
                            float(top.greenF() * a + bottom.greenF() * (1 - a)),
                            float(top.blueF() * a + bottom.blueF() * (1 - a)), bottom.alphaF());
}

// One day's heading: "EEE d", tinted for the selected date.
class DayHeading : public QLabel {
public:
    DayHeading(QDate day, bool selected, QWidget* parent = nullptr) : QLabel(parent) {
        setObjectName(QStringLiteral("meetingMinuteWeekDayHeading"));
        setFixedHeight(34);
        setAlignment(Qt::AlignCenter);
        setText(UtilDateTimeParser::formatWeekdayShortDay(day.startOfDay()));
        applyTextStyle(this, appTextTheme(this).bodySmallBold);
        // Without this the label would not paint the Window colour that setSelected() puts in the
        // palette.
        setAutoFillBackground(true);
        setSelected(selected);
    }

    void setSelected(bool selected) {
        // WeekGrid::setSelected() reads this property back to skip the headings whose state does
        // not change.
        setProperty("selected", selected);
        const AppSemanticColors& colors = appColors(this);
        QPalette palette = this->palette();
        palette.setColor(QPalette::Window, selected ? colors.brandTintBg : colors.pageBg);
        palette.setColor(QPalette::WindowText,
                         selected ? colors.brandText
                                  : ThemeController::themeOf(this).colorScheme.onSurfaceVariant());
        setPalette(palette);
    }
};

} // namespace

// ---- WeekColumns ----

struct WeekColumns::Card {
    MeetingMinute minute;
    QString title;
    QString time;
    int column = 0;
    // The time shaped when first painted.
    mutable PaintedTextLine shapedTime;
};

// Geometry for one width. Column c runs from columnX[c] up to columnX[c + 1], hence eight edges
// for seven columns. `rects` and `lines` run parallel to cards_ and share its indexes.
struct WeekColumns::Layout {
    int width = -1;
    std::array<int, 8> columnX{};
    QList<QRect> rects;
    QList<QList<WeekCardLine>> lines;
    int height = 0;
};

namespace {

// Used for measuring an empty day and for painting its dash, so the two agree.
QFont weekDashFont(const QWidget* context) {
    QFont font = withTextStyle(context->font(), appTextTheme(context).bodyCompact);
    return font;
}

} // namespace

WeekColumns::WeekColumns(QDate monday, QDate selected, const MeetingMinuteDays& days,
                         OpenMinute onOpen, QWidget* parent)
    : QWidget(parent), monday_(monday), selected_(selected), onOpen_(std::move(onOpen)) {
    setObjectName(QStringLiteral("meetingMinuteWeekDayCards"));
    installCalendarMinutesAccessible();
    // Hover needs move events while no button is held down.
    setMouseTracking(true);
    for (int column = 0; column < 7; ++column) {
        // Cards are stored column by column, and column c owns the indexes from columnStarts_[c]
        // up to but not including columnStarts_[c + 1]. Days with 2, 0 and 3 minutes start at 0, 2
        // and 2, and the next one at 5. Equal neighbours mark an empty day.
        columnStarts_[column] = int(cards_.size());
        const QDate date = monday.addDays(column);
        for (const MeetingMinuteDay& entry : days) {
            if (entry.day != date) {
                continue;
            }
            for (const MeetingMinute& minute : entry.minutes) {
                cards_.push_back(Card{minute,
                                      minute.title.simplified(),
                                      UtilDateTimeParser::formatClockTimeAmPm(minute.meetingAt),
                                      column,
                                      {}});
            }
            // One entry per date is expected: a second entry for the same date would not be shown.
            break;
        }
    }
    // Closing bound, so that the last column can be read like the others.
    columnStarts_[7] = int(cards_.size());
}

// Defined here because Card and Layout are complete types only in this file, and destroying the
// members needs them.
WeekColumns::~WeekColumns() = default;

QDate WeekColumns::day(int column) const {
    return monday_.addDays(column);
}

bool WeekColumns::isSelected(int column) const {
    return day(column) == selected_;
}

void WeekColumns::setSelected(QDate selected) {
    if (selected == selected_) {
        return;
    }
    const Layout& layout = currentLayout();
    for (int column = 0; column < 7; ++column) {
        // Compares with the old selection, which is why selected_ changes only after the loop. A
        // new date outside this week matches no column, so just the old highlight is repainted.
        // Card positions do not depend on the selection, and the layout stays.
        if (isSelected(column) || day(column) == selected) {
            update(QRect(layout.columnX[column], 0,
                         layout.columnX[column + 1] - layout.columnX[column], height()));
        }
    }
    selected_ = selected;
}

bool WeekColumns::isEmptyDay(int column) const {
    return columnStarts_[column] == columnStarts_[column + 1];
}

QRect WeekColumns::columnRect(int column) const {
    const Layout& layout = currentLayout();
    return QRect(layout.columnX[column], 0, layout.columnX[column + 1] - layout.columnX[column],
                 height());
}

int WeekColumns::cardCount() const {
    return int(cards_.size());
}

const MeetingMinute& WeekColumns::cardMinute(int card) const {
    return cards_[std::size_t(card)].minute;
}

int WeekColumns::cardColumn(int card) const {
    return cards_[std::size_t(card)].column;
}

QRect WeekColumns::cardRect(int card) const {
    return currentLayout().rects[card];
}

QStringList WeekColumns::cardTitleLines(int card) const {
    QStringList texts;
    for (const WeekCardLine& line : currentLayout().lines[card]) {
        texts << line.text;
    }
    return texts;
}

// Returns the layout for `width`, from one of two cached ones if possible. A reference obtained
// here outlives the next new width, when its layout moves to previousLayout_, but a further new
// width may free it, so don't hold on to it.
const WeekColumns::Layout& WeekColumns::layoutFor(int width) const {
    if (layout_ && layout_->width == width) {
        return *layout_;
    }
    // The scroll area asks for two widths (with and without its bar) while it settles: the
    // other one is kept for the way back.
    if (previousLayout_ && previousLayout_->width == width) {
        std::swap(layout_, previousLayout_);
        return *layout_;
    }
    auto layout = std::make_unique<Layout>();
    layout->width = width;
    for (int column = 0; column <= 7; ++column) {
        // Rounds the edges rather than the widths, so the columns fill the width with no gap. A
        // width of 1000 gives the edges 0, 143, 286, 429, 571, 714, 857 and 1000: six columns of
        // 143 px and one of 142.
        layout->columnX[column] = qRound(qreal(column) * qMax(0, width) / 7);
    }
    const QFont titleFont = weekCardTitleFont(this);
    const int dashHeight = QFontMetrics(weekDashFont(this)).height();
    layout->rects.reserve(qsizetype(cards_.size()));
    layout->lines.reserve(qsizetype(cards_.size()));
    for (int column = 0; column < 7; ++column) {
        const int left = layout->columnX[column] + 6;
        // Six pixels stay free on either side of a card. In a very narrow column this can go
        // negative; weekCardLines() then returns no lines and the rectangle below is held at width
        // 0.
        const int cardWidth = layout->columnX[column + 1] - layout->columnX[column] - 12;
        int y = 6;
        for (int card = columnStarts_[column]; card < columnStarts_[column + 1]; ++card) {
            QList<WeekCardLine> lines =
                weekCardLines(cards_[std::size_t(card)].title, titleFont,
                              cardWidth - 2 * kWeekCardPadding, kWeekCardTitleLines);
            // Two title lines of 15 px give 16 + 30 + 4 + 16 = 66. paintEvent() walks down the
            // card by the same steps, and fitsHeight() repeats the sum, so a change here has to be
            // made in all three.
            const int cardHeight =
                kWeekCardPadding * 2 + qCeil(weekCardLinesHeight(lines)) + 4 + kWeekCardTimeRow;
            layout->rects.append(QRect(left, y, qMax(0, cardWidth), cardHeight));
            layout->lines.append(std::move(lines));
            y += cardHeight + 8;
        }
        // Takes back the gap after the last card and adds the bottom margin: one card of 66 px
        // leaves y at 80 and gives 78, which is 6 + 66 + 6. The tallest column sets the height of
        // the whole week.
        const int bottom = isEmptyDay(column) ? 6 + dashHeight + 6 : y - 8 + 6;
        layout->height = qMax(layout->height, bottom);
    }
    // The current layout must move aside before the new one takes its place, or the way back to
    // the other width would be lost.
    previousLayout_ = std::move(layout_);
    layout_ = std::move(layout);
    return *layout_;
}

int WeekColumns::contentHeight(int width) const {
    return layoutFor(width).height;
}

// Tells whether the week fits without a scroll bar. It repeats the measures of layoutFor() but
// stores nothing, so a failed try at the full width does not push a useful layout out of the
// cache.
bool WeekColumns::fitsHeight(int width, int height) const {
    if (layout_ && layout_->width == width) {
        return layout_->height <= height;
    }
    // Stops at the first day that runs past: a busy day settles it after a few cards.
    const QFont titleFont = weekCardTitleFont(this);
    const int dashHeight = QFontMetrics(weekDashFont(this)).height();
    for (int column = 0; column < 7; ++column) {
        const int cardWidth = qRound(qreal(column + 1) * qMax(0, width) / 7) -
                              qRound(qreal(column) * qMax(0, width) / 7) - 12;
        // Starts one gap short, at 4, because every card adds a gap before itself: a first card of
        // 66 px gives 4 + 8 + 66 = 78, the same as in layoutFor().
        int bottom = isEmptyDay(column) ? 6 + dashHeight + 6 : 6 - 8 + 6;
        for (int card = columnStarts_[column]; card < columnStarts_[column + 1]; ++card) {
            bottom += 8 + kWeekCardPadding * 2 +
                      qCeil(weekCardLinesHeight(
                          weekCardLines(cards_[std::size_t(card)].title, titleFont,
                                        cardWidth - 2 * kWeekCardPadding, kWeekCardTitleLines))) +
                      4 + kWeekCardTimeRow;
            if (bottom > height) {
                return false;
            }
        }
        // Needed for empty days, where the loop over cards does not run.
        if (bottom > height) {
            return false;
        }
    }
    return true;
}

// For a change of fonts or colours. Shaped titles live in the layouts and go with them, while the
// shaped times belong to the cards and have to be cleared one by one.
void WeekColumns::forgetLayout() {
    layout_.reset();
    previousLayout_.reset();
    for (Card& card : cards_) {
        card.shapedTime = {};
    }
    hovered_ = -1;
    update();
}

QSize WeekColumns::sizeHint() const {
    // The columns area sizes this widget itself; a hint needs no line breaking.
    return QSize(7 * WeekGrid::minColumnWidth, 0);
}

// Indexes of the cards that touch the visible part of the widget. The slots of shownMinute() and
// openShownMinute() are positions in this list, so the same slot can mean another card after
// scrolling.
QList<int> WeekColumns::shownCards() const {
    QList<int> shown;
    if (!isVisible()) {
        return shown;
    }
    const QRect visible = visibleRegion().boundingRect();
    const Layout& layout = currentLayout();
    for (int card = 0; card < cardCount(); ++card) {
        if (layout.rects[card].intersects(visible)) {
            shown.append(card);
        }
    }
    return shown;
}

int WeekColumns::cardAt(const QPoint& pos) const {
    const Layout& layout = currentLayout();
    // Finds the first right edge beyond x, so an x on an edge belongs to the column that starts
    // there: with edges 0, 143 and 286, x = 143 is in column 1. From the last edge on the result
    // is 7, which is turned down below.
    const auto next = std::upper_bound(layout.columnX.begin() + 1, layout.columnX.end(), pos.x());
    const int column = int(next - layout.columnX.begin()) - 1;
    if (column < 0 || column >= 7) {
        return -1;
    }
    for (int card = columnStarts_[column]; card < columnStarts_[column + 1]; ++card) {
        const QRect& rect = layout.rects[card];
        // Cards in a column run from top to bottom, so none further on can contain the point.
        if (rect.top() > pos.y()) {
            break;
        }
        if (rect.contains(pos)) {
            return card;
        }
    }
    return -1;
}

void WeekColumns::openCard(int card) {
    if (card >= 0 && card < cardCount() && onOpen_) {
        // The handler may replace this view.
        const MeetingMinute minute = cards_[std::size_t(card)].minute;
        onOpen_(minute);
    }
}

int WeekColumns::shownMinuteCount() const {
    return int(shownCards().size());
}

// The pointer leads into cards_ and lives no longer than this widget. `box` is written only for a
// valid slot and must not be null then.
const MeetingMinute* WeekColumns::shownMinute(int slot, QRect* box) const {
    const QList<int> shown = shownCards();
    if (slot < 0 || slot >= shown.size()) {
        return nullptr;
    }
    *box = cardRect(shown[slot]);
    return &cardMinute(shown[slot]);
}

void WeekColumns::openShownMinute(int slot) {
    const QList<int> shown = shownCards();
    if (slot >= 0 && slot < shown.size()) {
        openCard(shown[slot]);
    }
}

// Repaints just the card left and the card entered; -1 stands for no card.
void WeekColumns::setHovered(int card) {
    if (card == hovered_) {
        return;
    }
    const Layout& layout = currentLayout();
    if (hovered_ >= 0) {
        update(layout.rects[hovered_]);
    }
    hovered_ = card;
    if (hovered_ >= 0) {
        update(layout.rects[hovered_]);
        setCursor(Qt::PointingHandCursor);
    } else {
        unsetCursor();
    }
}

bool WeekColumns::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const int card = cardAt(help->pos());
        if (card >= 0) {
            // Shows the full title as received, since the card may have cut it short. Passing the
            // card's rectangle makes the tip go away once the mouse leaves that card.
            QToolTip::showText(help->globalPos(), cards_[std::size_t(card)].minute.title, this,
                               cardRect(card));
        } else {
            QToolTip::hideText();
            event->ignore();
        }
        return true;
    }
    return QWidget::event(event);
}

void WeekColumns::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Cards move when the width changes, so the one hovered or pressed may no longer be under the
    // mouse. Dropping the press keeps the coming release from opening a card.
    hovered_ = -1;
    pressed_ = -1;
}

void WeekColumns::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const AppThemeData& theme = ThemeController::themeOf(this);
    const AppSemanticColors& colors = appColors(theme);
    const Layout& layout = currentLayout();
    const QRect dirty = event->rect();

    const QColor surface = theme.colorScheme.surface;
    QColor tint = colors.brandTintBg;
    // The selected column gets half the strength of the heading's tint, mixed into the surface
    // beforehand so that the fill is opaque.
    tint.setAlphaF(tint.alphaF() * 0.5);
    const QColor selectedFill = composedOver(tint, surface);
    const QColor muted = theme.colorScheme.onSurfaceVariant();
    const QFont dashFont = weekDashFont(this);
    for (int column = 0; column < 7; ++column) {
        const QRect box(layout.columnX[column], 0,
                        layout.columnX[column + 1] - layout.columnX[column], height());
        if (!box.intersects(dirty)) {
            continue;
        }
        painter.fillRect(box, isSelected(column) ? selectedFill : surface);
        // Divider on the left edge of each column but the first.
        if (column > 0) {
            painter.fillRect(QRect(box.left(), 0, 1, box.height()), colors.divider);
        }
        if (isEmptyDay(column)) {
            painter.setFont(dashFont);
            painter.setPen(muted);
            painter.drawText(QRect(box.left() + 6, 6, box.width() - 12, box.height() - 12),
                             Qt::AlignHCenter | Qt::AlignTop, QStringLiteral("—"));
        }
    }

    // Every card shows the same clock: drawn once per colour.
    const qreal dpr = devicePixelRatioF();
    // The colour and pixel ratio are part of the key, so a theme change leads to a newly rendered
    // clock.
    const QString clockKey = QStringLiteral("mmcal:clock:%1:%2").arg(muted.rgba()).arg(dpr);
    QPixmap clock;
    if (!QPixmapCache::find(clockKey, &clock)) {
        clock = SvgPixmap::render(QStringLiteral("assets/svgs/clock_outline.svg"), QSize(12, 12),
                                  dpr, muted);
        QPixmapCache::insert(clockKey, clock);
    }
    const QFont titleFont = weekCardTitleFont(this);
    const QFont timeFont = weekCardTimeFont(this);
    for (int card = 0; card < cardCount(); ++card) {
        const QRect& rect = layout.rects[card];
        // Scrolling or hovering dirties a small area, and skipping the other cards also puts off
        // shaping their text until they come into view.
        if (!rect.intersects(dirty)) {
            continue;
        }
        drawCalendarChrome(
            painter, rect.topLeft(),
            weekCardChrome(rect.size(),
                           card == hovered_ ? colors.brandTintBg.darker(104) : colors.brandTintBg,
                           colors.fieldBorder, dpr));

        painter.setFont(titleFont);
        painter.setPen(colors.brandText);
        qreal top = rect.top() + kWeekCardPadding;
        const int left = rect.left() + kWeekCardPadding;
        const int textWidth = rect.width() - 2 * kWeekCardPadding;
        for (const WeekCardLine& line : layout.lines[card]) {
            if (line.shaped.isNull() && !line.text.isEmpty()) {
                line.shaped = PaintedTextLine(line.text, titleFont);
            }
            line.shaped.draw(painter, QRectF(left, top, textWidth, line.height));
            top += line.height;
        }
        // Rounds up the title height just as the layout did, so the time row ends 8 px above the
        // card's bottom. With 30 px of title, y is 8 + 30 + 4 = 42 below the top, and 42 + 16 + 8
        // makes 66.
        const int y = rect.top() + qCeil(top - rect.top()) + 4;
        painter.drawPixmap(QRect(left, y + 2, 12, 12), clock);
        painter.setFont(timeFont);
        painter.setPen(muted);
        const Card& shown = cards_[std::size_t(card)];
        if (shown.shapedTime.isNull() && !shown.time.isEmpty()) {
            shown.shapedTime = PaintedTextLine(shown.time, timeFont);
        }
        // The text starts 16 px in: 12 for the clock and 4 of space.
        shown.shapedTime.draw(painter, QRectF(left + 16, y, textWidth - 16, kWeekCardTimeRow));
    }
}

void WeekColumns::mouseMoveEvent(QMouseEvent* event) {
    setHovered(cardAt(event->position().toPoint()));
    QWidget::mouseMoveEvent(event);
}

void WeekColumns::leaveEvent(QEvent* event) {
    setHovered(-1);
    QWidget::leaveEvent(event);
}

void WeekColumns::mousePressEvent(QMouseEvent* event) {
    pressed_ = event->button() == Qt::LeftButton ? cardAt(event->position().toPoint()) : -1;
    QWidget::mousePressEvent(event);
}

void WeekColumns::mouseReleaseEvent(QMouseEvent* event) {
    // A tap: pressed and released on the same card.
    const int pressed = pressed_;
    // Cleared before the card is opened, as the handler may replace this view and no member should
    // be touched afterwards.
    pressed_ = -1;
    if (event->button() == Qt::LeftButton && pressed >= 0 &&
        cardAt(event->position().toPoint()) == pressed) {
        openCard(pressed);
        return;
    }
    QWidget::mouseReleaseEvent(event);
}
// ---- WeekGrid ----

namespace {

// The vertically scrolling area of the day columns. It sizes the columns itself: as wide as
// its viewport and at least as high; QScrollArea's own fitting of a height-for-width widget
// would lay every card out again for each pixel of the scroll bar's width.
class DayColumnsArea : public QScrollArea {
public:
    explicit DayColumnsArea(WeekColumns* columns) : columns_(columns) {
        setObjectName(QStringLiteral("meetingMinuteWeekColumns"));
        setFrameShape(QFrame::NoFrame);
        setWidgetResizable(false);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        setWidget(columns_);
        connect(&ThemeController::instance(), &ThemeController::themeChanged, this, [this] {
            // The old layouts must go first, or fit() would measure with line breaks made for the
            // previous fonts.
            columns_->forgetLayout();
            fit();
        });
    }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QScrollArea::resizeEvent(event);
        fit();
    }
    // fit() does nothing while hidden, so sizes that arrived before the first show are caught up
    // here.
    void showEvent(QShowEvent* event) override {
        QScrollArea::showEvent(event);
        fit();
    }

private:
    void fit() {
        // Hidden, the size is not final yet: every width tried costs a layout of all cards.
        if (!isVisible()) {
            return;
        }
        // The room there would be without scroll bars. Using the present viewport instead would
        // make the answer depend on whether the bar is showing, and the bar could flip on and off.
        const QSize room = maximumViewportSize();
        int width = room.width();
        if (!columns_->fitsHeight(width, room.height())) {
            // Too tall for the full width, so the bar will show and the cards get what it leaves:
            // 1000 px with a 14 px bar becomes 986.
            width -= verticalScrollBar()->sizeHint().width();
        }
        // At least as high as the room, so column fills and dividers reach the bottom in a quiet
        // week.
        columns_->resize(width, qMax(room.height(), columns_->contentHeight(width)));
    }

    WeekColumns* columns_;
};

} // namespace

WeekGrid::WeekGrid(QDate monday, QDate selected, const MeetingMinuteDays& days,
                   std::function<void(const MeetingMinute&)> onOpen, QWidget* parent)
    : QScrollArea(parent), monday_(monday), days_(days), content_(new QWidget), columns_(nullptr) {
    setObjectName(QStringLiteral("meetingMinuteWeekGrid"));
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(false);
    // Vertical scrolling belongs to the inner area alone, which keeps the headings in place above
    // the moving cards.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);

    auto* column = new QVBoxLayout(content_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* headingRow = new QHBoxLayout;
    headingRow->setSpacing(0);
    column->addLayout(headingRow);

    columns_ = new WeekColumns(monday, selected, days, std::move(onOpen));
    column->addWidget(new DayColumnsArea(columns_), 1);

    for (int i = 0; i < 7; ++i) {
        const QDate day = monday.addDays(i);
        auto* heading = new DayHeading(day, day == selected);
        headingRow->addWidget(heading, 1);
        headings_.append(heading);
    }
    setWidget(content_);
    fitColumns();
}

void WeekGrid::setSelected(QDate selected) {
    for (int i = 0; i < headings_.size(); ++i) {
        // The cast holds because the constructor puts nothing but DayHeading objects into
        // headings_.
        auto* heading = static_cast<DayHeading*>(headings_[i]);
        const bool marked = monday_.addDays(i) == selected;
        if (heading->property("selected").toBool() != marked) {
            heading->setSelected(marked);
        }
    }
    columns_->setSelected(selected);
}

void WeekGrid::fitColumns() {
    // Whole pixels per column: a width of 1000 gives 142 and a content of 994, provided the
    // minimum is not larger. When the minimum wins, the content gets wider than the grid and
    // scrolls sideways.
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

    panel->contentLayout()->addWidget(meetingMinuteViewHeader(
        this, title_, subtitle_, 16, new MeetingMinuteTimezoneLabel(12, true),
        QStringLiteral("meetingMinuteWeek")));

    body_->setObjectName(QStringLiteral("meetingMinuteWeekBody"));
    panel->contentLayout()->addWidget(body_, 1);
    // watchDay() writes to the title, subtitle and body, so they have to exist before this
    // subscription.
    container_.listen(
        meetingMinuteSelectedDayProvider, this, [this](const QDate& day) { watchDay(day); }, true);
}

// Null while the body shows something other than a grid.
WeekGrid* MeetingMinuteWeekView::grid() const {
    return qobject_cast<WeekGrid*>(body_->content());
}

QString MeetingMinuteWeekView::titleText() const {
    return title_->text();
}

void MeetingMinuteWeekView::retranslate() {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    title_->setText(texts.meetingMinuteTexts().mmc_week_of() +
                    UtilDateTimeParser::formatMonthShortYear(range_.start.startOfDay()));
    const QString subtitle = texts.meetingMinuteTexts().mmc_week_subtitle();
    subtitle_->setFullText(subtitle);
}

void MeetingMinuteWeekView::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
}

// While paused, changes of the selected day are ignored. On resuming, the current day is read
// afresh, so several changes in between cost a single update. The subscription to the week's data
// is left as it is.
void MeetingMinuteWeekView::setPaused(bool paused) {
    if (paused == paused_) {
        return;
    }
    paused_ = paused;
    if (!paused_) {
        watchDay(container_.read(meetingMinuteSelectedDayProvider));
    }
}

void MeetingMinuteWeekView::watchDay(QDate day) {
    // The check for an active subscription lets the first call through even if `day` equals the
    // initial selected_.
    if (paused_ || (day == selected_ && rangeSubscription_.isActive())) {
        return;
    }
    // A throwaway state, made so that the week's bounds come from the same visibleRange() rule as
    // the calendar's.
    MeetingMinuteCalendarState state;
    state.selectedDate = day;
    state.view = MeetingMinuteCalendarView::week;
    const MeetingMinuteDateRange range = state.visibleRange();
    // Has to be worked out before range_ is overwritten below, or it would compare the range with
    // itself.
    const bool sameRange = range == range_ && rangeSubscription_.isActive();
    selected_ = day;
    range_ = range;
    // The title is built from range_, so it must follow the assignment.
    retranslate();
    const auto show = [this](const AsyncValue<MeetingMinuteDays>& value) {
        lastValue_ = value;
        body_->setValue<MeetingMinuteDays>(
            value, [this](const MeetingMinuteDays& days) -> QWidget* {
                // The same week with the same minutes keeps its grid and moves the tint.
                WeekGrid* shown = grid();
                // Reads the members rather than captured values, so a later value from the same
                // subscription is shown with the day selected by then. Returning the existing grid
                // also keeps its scroll position.
                if (shown && shown->monday() == range_.start && shown->days() == days) {
                    shown->setSelected(selected_);
                    return shown;
                }
                ProviderContainer* held = &container_;
                return new WeekGrid(range_.start, selected_, days,
                                    [this, held](const MeetingMinute& minute) {
                                        openCalendarMinute(this, *held, minute);
                                    });
            });
    };
    // The subscription stays as it is for the same week, so the value kept in lastValue_ is played
    // again to reach setSelected().
    if (sameRange) {
        // Another day of the same week moves only the highlight.
        show(lastValue_);
        return;
    }
    // Set before listening, so that an error shown for the new range already has a retry that asks
    // for this range and not the previous one.
    body_->setOnRetry([this, range] { container_.invalidate(meetingMinuteRangeProvider(range)); });
    rangeSubscription_ = container_.listen(meetingMinuteRangeByDayProvider(range), show, true);
}
