/*
 * Shows the meetings of one selected day: a header with the date, a count and a "View Detail"
 * button, above a scrollable 24-hour time line of tiles. MeetingMinuteDayView follows the selected
 * day, subscribes to that day's minutes, and feeds each value to the header and to the time line
 * inside its async body. DayTimeline turns the minutes into placements once per list and derives
 * tile rectangles from them whenever it paints, hit-tests or answers accessibility calls, so
 * `placements_` and `minutes_` must stay index for index the same. Painting leans on two caches:
 * QPixmapCache for icons and shapes, and a per-time-line cache of shaped text.
 */
#include "features/meeting_minute/presentation/widgets/meeting_minute_day_view.h"

#include "common_widget/calendar/calendar_chrome.h"
#include "common_widget/calendar/overlap_columns.h"
#include "common_widget/common_button.h"
#include "common_widget/common_svg.h"
#include "common_widget/views/async_value_widget.h"
#include "features/meeting_minute/presentation/providers/meeting_minute_calendar_notifier.h"
#include "features/meeting_minute/presentation/providers/meeting_minute_range_notifier.h"
#include "features/meeting_minute/presentation/widgets/meeting_minute_calendar_open.h"
#include "features/meeting_minute/presentation/widgets/meeting_minute_calendar_panel.h"
#include "framework/async/time_source.h"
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
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmapCache>
#include <QScrollBar>
#include <QTextLayout>
#include <QVBoxLayout>
#include <QtMath>

#include <memory>

namespace {

const QColor kMeetingCountDot(0xFF9C27B0);

// The 12-px purple dot before the count.
class MeetingCountDot : public QWidget {
public:
    explicit MeetingCountDot(QWidget* parent = nullptr) : QWidget(parent) { setFixedSize(12, 12); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(kMeetingCountDot);
        painter.drawEllipse(rect());
    }
};

} // namespace

namespace {

// Tiles (and "View Detail") repeat the same icons: drawn once per colour and size.
QPixmap dayTileIcon(const QString& path, int side, const QColor& tint, qreal dpr) {
    // The key names each input that changes the pixels: path, side, colour with alpha, and device
    // pixel ratio. An input left out would bring back an icon drawn for another colour or screen.
    const QString key =
        QStringLiteral("mmcal:%1:%2:%3:%4").arg(path).arg(side).arg(tint.rgba()).arg(dpr);
    QPixmap pixmap;
    if (!QPixmapCache::find(key, &pixmap)) {
        pixmap = SvgPixmap::render(path, QSize(side, side), dpr, tint);
        QPixmapCache::insert(key, pixmap);
    }
    return pixmap;
}

// One line of text shaped once, then both measured and drawn: a busy day paints dozens of
// tiles per frame, and measuring then drawing a string shapes it twice.
class OneLineText {
public:
    OneLineText(const QString& text, const QFont& font)
        : layout_(text, font), fontHeight_(QFontMetricsF(font).height()) {
        QTextOption option;
        // With wrapping off and a line width of a million pixels, the single createLine() below
        // takes the whole text. The real extent is then read from naturalTextWidth(), not from the
        // width set here.
        option.setWrapMode(QTextOption::NoWrap);
        layout_.setTextOption(option);
        // Keeps the glyphs after the layout: a kept line is drawn without shaping it again.
        layout_.setCacheEnabled(true);
        layout_.beginLayout();
        line_ = layout_.createLine();
        if (line_.isValid()) {
            line_.setLineWidth(1e6);
        }
        layout_.endLayout();
    }

    // The natural width is that of the glyphs; the line's own width would be the 1e6 set in the
    // constructor.
    qreal width() const { return line_.isValid() ? line_.naturalTextWidth() : 0; }
    // Left-aligned and centred vertically in `box`.
    void draw(QPainter& painter, const QRect& box) const {
        if (line_.isValid()) {
            // A line whose height rounds up by more than half a pixel (a taller fallback
            // font, Myanmar) is placed as QPainter::drawText places it: centred on its exact
            // height, clipped to the box when it overflows.
            if (qAbs(line_.height() - fontHeight_) > 0.5) {
                const qreal exactHeight = line_.ascent() + line_.descent();
                const QRectF area(box);
                const qreal top = area.top() + (area.height() - exactHeight) / 2;
                const bool clip =
                    !area.contains(QRectF(area.left(), top, line_.naturalTextWidth(), exactHeight));
                // The clip, with its save and restore, is paid for only when the text leaves the
                // box to the side or in height. IntersectClip keeps a clip the caller has already
                // set.
                if (clip) {
                    painter.save();
                    painter.setClipRect(area, Qt::IntersectClip);
                }
                layout_.draw(&painter, QPointF(area.left(), top));
                if (clip) {
                    painter.restore();
                }
                return;
            }
            // Ordinary lines are centred without a clip, so the caller must have checked that the
            // text fits the width. A 14-px line in a 20-px box starts 3 px below the box's top.
            layout_.draw(&painter,
                         QPointF(box.left(), box.top() + (box.height() - line_.height()) / 2));
        }
    }

private:
    // `line_` is a handle into `layout_` and is useless without it, so both live in the same
    // object. QTextLayout cannot be copied, hence the cache hands these lines out through shared
    // pointers.
    QTextLayout layout_;
    QTextLine line_;
    qreal fontHeight_;
};

// A shape drawn once per size and colour into a cached pixmap: antialiased shapes per tile
// and frame are the costliest part of painting a busy day.
template <class Paint>
QPixmap cachedShape(const QString& key, QSize size, qreal dpr, Paint&& paint) {
    // `paint` runs only when the key is not in the cache, so everything it captures that affects
    // the picture must be part of `key`. It draws in logical pixels, because the ratio is set on
    // the pixmap before the painter opens.
    QPixmap shape;
    if (QPixmapCache::find(key, &shape)) {
        return shape;
    }
    // The pixmap is allocated in device pixels: a 23 x 23 shape at ratio 2 gets 46 x 46.
    shape = QPixmap(size * dpr);
    shape.setDevicePixelRatio(dpr);
    // A new QPixmap holds undefined pixels; without this fill they would show around rounded
    // corners.
    shape.fill(Qt::transparent);
    QPainter painter(&shape);
    painter.setRenderHint(QPainter::Antialiasing);
    paint(painter);
    // Painting has to end before the pixmap is copied into the cache and returned, since copying
    // one that is still being painted on forces a deep copy.
    painter.end();
    QPixmapCache::insert(key, shape);
    return shape;
}

// The tile's icon on its 23-px soft-tint circle.
QPixmap dayTileBadge(const QColor& circle, const QColor& icon, qreal dpr) {
    // Two caches are at work here: the finished badge under this key, and the bare icon under
    // dayTileIcon's own key. The 13-px icon sits at 5, which is (23 - 13) / 2, so it is centred in
    // the circle.
    const QString key =
        QStringLiteral("mmcal:daybadge:%1:%2:%3").arg(circle.rgba()).arg(icon.rgba()).arg(dpr);
    return cachedShape(key, QSize(23, 23), dpr, [&](QPainter& painter) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(circle);
        painter.drawEllipse(QRect(0, 0, 23, 23));
        painter.drawPixmap(
            QRect(5, 5, 13, 13),
            dayTileIcon(QStringLiteral("assets/svgs/meeting_minute_list_icon.svg"), 13, icon, dpr));
    });
}

// The time chip's pill.
QPixmap dayTilePill(QSize size, const QColor& fill, qreal dpr) {
    // The size is in the key because the pill is as wide as its time text. The radius of 10 is
    // half of the 20-px height paintTile asks for, which gives fully round ends.
    const QString key = QStringLiteral("mmcal:daypill:%1x%2:%3:%4")
                            .arg(size.width())
                            .arg(size.height())
                            .arg(fill.rgba())
                            .arg(dpr);
    return cachedShape(key, size, dpr, [&](QPainter& painter) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawRoundedRect(QRect(QPoint(0, 0), size), 10, 10);
    });
}

// A tile's rounded fill with its left stripe and border, drawn once per size and colours:
// antialiased outlines per tile and frame are the costliest part of painting a busy day.
QPixmap dayTileChrome(QSize size, const QColor& fill, const QColor& accent, qreal dpr) {
    // A hovered tile passes a darker fill, so it gets a second entry next to the plain one and
    // moving the mouse back and forth redraws neither.
    const QString key = QStringLiteral("mmcal:daytile:%1x%2:%3:%4:%5")
                            .arg(size.width())
                            .arg(size.height())
                            .arg(fill.rgba())
                            .arg(accent.rgba())
                            .arg(dpr);
    return cachedShape(key, size, dpr, [&](QPainter& painter) {
        QPainterPath shape;
        // The half-pixel inset puts the centre of the 1-px outline in the middle of the edge
        // pixels, so the border fills whole pixels and stays inside the pixmap.
        shape.addRoundedRect(QRectF(QPointF(0, 0), QSizeF(size)).adjusted(0.5, 0.5, -0.5, -0.5), 4,
                             4);
        // The clip rounds the corners of the square left stripe. It must be off again before the
        // outline is drawn, because half of the pen's width lies outside the path and would be cut
        // away.
        painter.setClipPath(shape);
        painter.fillPath(shape, fill);
        painter.fillRect(QRect(0, 0, 3, size.height()), accent);
        painter.setClipping(false);
        painter.setPen(QPen(accent, 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(shape);
    });
}

} // namespace

// Lines shaped once per time line: another day, or the same day again, paints the same
// titles and times without shaping them again. Emptied when it grows past its bound.
struct DayTimeline::TextCache {
    struct CutKey {
        QString text;
        QFont font;
        int width = 0;
        // Equality and qHash cover the same three fields; a field added to one has to be added to
        // the other, or equal keys could land in different buckets.
        bool operator==(const CutKey&) const = default;
        friend size_t qHash(const CutKey& key, size_t seed = 0) {
            return qHashMulti(seed, key.text, key.font, key.width);
        }
    };

    // Shared: a later insertion may empty the cache while a tile still draws this line.
    std::shared_ptr<const OneLineText> line(const QString& text, const QFont& font) {
        const std::pair<QString, QFont> key(text, font);
        if (const auto found = lines.constFind(key); found != lines.constEnd()) {
            return *found;
        }
        // The cache is dropped whole rather than entry by entry. The check comes before the
        // insertion, so the line just made is not lost and the size stays at 2000 or below.
        if (lines.size() >= 2000) {
            lines.clear();
        }
        return *lines.insert(key, std::make_shared<const OneLineText>(text, font));
    }

    // A title too wide for its tile, cut with "…"; most titles are never cut.
    const QString& cut(const QString& text, const QFont& font, int width) {
        // The reference returned points into `cuts` and holds only until the next call that
        // inserts or clears. paintTile passes it straight to drawText and does not keep it.
        const CutKey key{text, font, width};
        if (const auto found = cuts.constFind(key); found != cuts.constEnd()) {
            return *found;
        }
        // Clearing after the insertion would destroy the very string whose reference is returned.
        if (cuts.size() >= 500) {
            cuts.clear();
        }
        return *cuts.insert(key, QFontMetrics(font).elidedText(text, Qt::ElideRight, width));
    }

    // The font is part of the key, so a changed theme font finds no old shape and is shaped anew;
    // entries for the former font stay until the next clearing.
    QHash<std::pair<QString, QFont>, std::shared_ptr<const OneLineText>> lines;
    QHash<CutKey, QString> cuts;
};

// The label and the right arrow of "View Detail", in the on-primary colour of the theme
// shown now.
class ViewDetailFace : public QWidget {
public:
    // The face lies on top of the button, so the mouse must pass through it for the button to
    // receive hover and clicks.
    ViewDetailFace() { setAttribute(Qt::WA_TransparentForMouseEvents); }

    void setText(const QString& text) {
        text_ = text;
        // The size hint is computed from the text, so the layout has to be told to ask for it
        // again.
        updateGeometry();
        update();
    }
    QString text() const { return text_; }

    QSize sizeHint() const override {
        // The text is followed by a 6-px gap and the 14-px arrow: a 60-px label asks for 80 x 20.
        // It measures with the widget's font, which DayHeader::retranslate keeps at the same style
        // that paintEvent draws with.
        return QSize(QFontMetrics(font()).horizontalAdvance(text_) + 6 + 14, 20);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const AppThemeData& theme = ThemeController::themeOf(this);
        const QColor color = theme.colorScheme.onPrimary;
        painter.setFont(AppTheme::font(theme, AppTextStyle{12, 500, 1.0}));
        painter.setPen(color);
        // The 20 px are the same gap and arrow as in sizeHint. When the button is narrower than
        // the hint, the label is cut with "…" and the arrow stays whole at the right edge.
        const int textWidth = width() - 20;
        painter.drawText(QRect(0, 0, textWidth, height()), Qt::AlignVCenter | Qt::AlignLeft,
                         painter.fontMetrics().elidedText(text_, Qt::ElideRight, textWidth));
        painter.drawPixmap(QRect(width() - 14, (height() - 14) / 2, 14, 14),
                           dayTileIcon(QStringLiteral("assets/svgs/right_arrow_icon.svg"), 14,
                                       color, devicePixelRatioF()));
    }

private:
    QString text_;
};

// ---- DayHeader ----

DayHeader::DayHeader(std::function<void()> onViewDetail, QWidget* parent)
    : QWidget(parent), date_(new QLabel), countRow_(new QWidget), countLabel_(new QLabel),
      viewDetail_(new CommonButton), onViewDetail_(std::move(onViewDetail)) {
    setObjectName(QStringLiteral("meetingMinuteDayHeader"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 12, 16, 12);
    row->setSpacing(12);
    auto* left = new QVBoxLayout;
    left->setSpacing(4);
    date_->setObjectName(QStringLiteral("meetingMinuteDayDate"));
    applyTextStyle(date_, appTextTheme(date_).bodyLargeSemiBold);
    left->addWidget(date_);
    auto* countLayout = new QHBoxLayout(countRow_);
    countLayout->setContentsMargins(0, 0, 0, 0);
    countLayout->setSpacing(6);
    countLayout->addWidget(new MeetingCountDot);
    countLabel_->setObjectName(QStringLiteral("meetingMinuteDayCount"));
    applyTextStyle(countLabel_, appTextTheme(countLabel_).bodySmall);
    countLayout->addWidget(countLabel_);
    countLayout->addStretch();
    left->addWidget(countRow_);
    // No count is known yet; retranslate shows the row once setDay has brought one.
    countRow_->hide();
    // Adding the column to the row makes its widgets children of this header, which from then on
    // owns them.
    row->addLayout(left, 1);

    viewDetail_->setObjectName(QStringLiteral("meetingMinuteViewDetail"));
    viewDetail_->setButtonWidth(125);
    viewDetail_->setButtonHeight(32);
    viewDetailFace_ = new ViewDetailFace;
    viewDetail_->setChild(viewDetailFace_);
    row->addWidget(viewDetail_, 0, Qt::AlignVCenter);
    // This comes last because it writes to the labels and to the face created above.
    retranslate();
}

// No count means that the number is not known, which differs from zero. With nullopt the row is
// hidden; with 0 it is shown but the button has no action; from 1 on the button opens the detail.
void DayHeader::setDay(QDate day, std::optional<int> count) {
    day_ = day;
    count_ = count;
    if (count_ && *count_ >= 1) {
        viewDetail_->setOnPressed([this] {
            if (onViewDetail_) {
                onViewDetail_();
            }
        });
    } else {
        viewDetail_->clearOnPressed();
    }
    retranslate();
}

QString DayHeader::dateText() const {
    return date_->text();
}

QString DayHeader::countText() const {
    // The label keeps its last text when the count becomes unknown, so the state is asked first to
    // avoid returning a stale number.
    return count_ ? countLabel_->text() : QString();
}

bool DayHeader::isCountShown() const {
    // Answers from the state and not from the widget's visibility, which would be false as long as
    // the header itself is not on screen.
    return count_.has_value();
}

void DayHeader::retranslate() {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    date_->setText(day_.isValid() ? UtilDateTimeParser::formatWeekdayDayMonth(day_.startOfDay())
                                  : QString());
    // The font is set before the text below, so the size hint that setText invalidates is measured
    // with the right font.
    viewDetailFace_->setFont(
        AppTheme::font(ThemeController::themeOf(this), AppTextStyle{12, 500, 1.0}));
    if (count_) {
        // Exactly one has its own wording; other counts, zero included, are the number followed
        // directly by the suffix, so a space between them has to come from the translation.
        countLabel_->setText(*count_ == 1 ? texts.meetingMinuteTexts().mmc_one_meeting()
                                          : QString::number(*count_) +
                                                texts.meetingMinuteTexts().mmc_meetings_suffix());
    }
    countRow_->setVisible(count_.has_value());
    viewDetailFace_->setText(texts.meetingMinuteTexts().mmc_view_detail());
    // The face is painted: the button itself carries the name for screen readers.
    viewDetail_->setAccessibleName(texts.meetingMinuteTexts().mmc_view_detail());
}

void DayHeader::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
}

// ---- DayTimeline ----

DayTimeline::DayTimeline(QDate date, const QList<MeetingMinute>& minutes, TimeSource& time,
                         OpenMinute onOpen, QWidget* parent)
    : QAbstractScrollArea(parent), date_(date), minutes_(minutes), texts_(new TextCache),
      time_(time), onOpen_(std::move(onOpen)) {
    setObjectName(QStringLiteral("meetingMinuteDayTimeline"));
    installCalendarMinutesAccessible();
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Without tracking, move events arrive only while a button is held, and tiles would not react
    // to hovering.
    viewport()->setMouseTracking(true);
    // One scroll step moves a quarter of an hour.
    verticalScrollBar()->setSingleStep(hourHeight / 4);
    // Tiles are placed and the scroll target noted here, but nothing scrolls yet: the viewport
    // gets its real height later, and the resize or show event then applies the target.
    layoutTiles();
    takeTarget();
    // The current-time line moves with the clock.
    time_.periodic(60 * 1000, this, [this] {
        if (time_.now().toLocalTime().date() == date_) {
            viewport()->update();
        }
    });
    connect(&ThemeController::instance(), &ThemeController::themeChanged, viewport(),
            qOverload<>(&QWidget::update));
}

DayTimeline::~DayTimeline() = default;

// Picks the time to scroll to first: for today an hour before now, for another day its first
// listed meeting, otherwise 09:00. At 00:30 today an hour earlier would be 23:30 of the day
// before, so the target becomes 00:00.
void DayTimeline::takeTarget() {
    const QDateTime now = time_.now().toLocalTime();
    if (now.date() == date_) {
        // An hour before now, but not into the previous day.
        const QDateTime earlier = now.addSecs(-3600);
        target_ = earlier.date() == date_ ? earlier.time() : QTime(0, 0);
    } else if (!minutes_.isEmpty() && minutes_.first().meetingAt.toLocalTime().date() == date_) {
        target_ = minutes_.first().meetingAt.toLocalTime().time();
    } else {
        target_ = QTime(9, 0);
    }
    // Arms applyTarget for one more scroll.
    targetApplied_ = false;
}

void DayTimeline::showDate(QDate date, const QList<MeetingMinute>& minutes) {
    // The same date again is a refresh of its data, so the user's scroll position is kept; only a
    // different date takes a new target.
    if (date == date_) {
        setMinutes(minutes);
        return;
    }
    date_ = date;
    minutes_ = minutes;
    layoutTiles();
    takeTarget();
    applyTarget();
    viewport()->update();
}

void DayTimeline::setMinutes(const QList<MeetingMinute>& minutes) {
    // An unchanged list keeps its placements, their cached texts and the hover state, and costs no
    // repaint.
    if (minutes == minutes_) {
        return;
    }
    minutes_ = minutes;
    layoutTiles();
    viewport()->update();
}

void DayTimeline::layoutTiles() {
    ++layoutCount_;
    // Both are tile indices, and an index from the former list could now mean another meeting or
    // none.
    hovered_ = -1;
    pressed_ = -1;
    // Clearing also drops the time and title texts kept in each placement, so paintTile words them
    // again from the new minutes.
    placements_.clear();
    placements_.reserve(minutes_.size());
    const QDateTime dayStart = date_.startOfDay();
    for (const MeetingMinute& minute : minutes_) {
        Placement placement;
        // secsTo compares instants, so a meeting time in another time zone needs no conversion.
        // The clamp keeps the whole tile inside the day: if tileMinutes were 60, a meeting at
        // 23:50 would be placed at minute 1380, which is 23:00, and one before midnight at 0.
        placement.minuteOfDay = int(qBound(qint64(0), dayStart.secsTo(minute.meetingAt) / 60,
                                           qint64(24 * 60 - tileMinutes)));
        placements_.append(placement);
    }
    // Tiles that overlap (directly or through a chain) share the slot's width.
    std::vector<OverlapSpan> spans;
    spans.reserve(placements_.size());
    for (const Placement& placement : placements_) {
        spans.push_back({placement.minuteOfDay, placement.minuteOfDay + tileMinutes});
    }
    // Results are read back by position, so the spans must be in the order of `placements_` with
    // none left out.
    const std::vector<OverlapPlacement> columns = layOutOverlapColumns(spans);
    for (qsizetype i = 0; i < placements_.size(); ++i) {
        placements_[i].column = columns[i].column;
        placements_[i].columns = columns[i].columns;
    }
}

void DayTimeline::updateScrollRange() {
    const int content = 24 * hourHeight;
    verticalScrollBar()->setPageStep(viewport()->height());
    // A viewport taller than the 24 hours gives an empty range instead of a negative one. With
    // 1440 px of content and a 600-px viewport the last position is 840.
    verticalScrollBar()->setRange(0, qMax(0, content - viewport()->height()));
}

void DayTimeline::applyTarget() {
    // Before the viewport has a height the target stays pending. Once applied it is not used
    // again, so a later resize does not pull the user back from where they scrolled.
    if (targetApplied_ || viewport()->height() <= 0) {
        return;
    }
    targetApplied_ = true;
    // Multiplying before dividing keeps the minutes in integer arithmetic: with 60-px hours, 09:30
    // becomes 570. The scroll bar limits the value to its range, so a late target ends at the
    // bottom.
    const int y = (target_.hour() * 60 + target_.minute()) * hourHeight / 60;
    verticalScrollBar()->setValue(y);
}

void DayTimeline::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // The range must be current before the target is applied, because setValue cuts the value to
    // the range in force at that moment.
    updateScrollRange();
    applyTarget();
}

void DayTimeline::showEvent(QShowEvent* event) {
    QAbstractScrollArea::showEvent(event);
    updateScrollRange();
    applyTarget();
}

QRect DayTimeline::tileRect(int index) const {
    // The result is in viewport coordinates and so changes with scrolling and width. An area of
    // 300 px with three columns gives 100 px each: column 1 starts 100 px after column 0 and its
    // tile is 98 px wide, leaving a 2-px gap. Height loses 2 px likewise, one above and one below.
    const Placement& placement = placements_[index];
    const int area = qMax(0, viewport()->width() - rulerWidth - 4);
    const int width = area / qMax(1, placement.columns);
    const int x = rulerWidth + 2 + placement.column * width;
    const int y = placement.minuteOfDay * hourHeight / 60 - verticalScrollBar()->value();
    return QRect(x, y + 1, qMax(0, width - 2), tileMinutes * hourHeight / 60 - 2);
}

QList<QRect> DayTimeline::tileRects() const {
    QList<QRect> rects;
    for (int i = 0; i < placements_.size(); ++i) {
        rects.append(tileRect(i));
    }
    return rects;
}

QList<int> DayTimeline::shownTiles() const {
    QList<int> shown;
    // A hidden time line reports no tiles, so the accessibility calls below find none.
    if (!isVisible()) {
        return shown;
    }
    const QRect area = viewport()->rect();
    for (int i = 0; i < placements_.size(); ++i) {
        if (tileRect(i).intersects(area)) {
            shown.append(i);
        }
    }
    return shown;
}

int DayTimeline::shownMinuteCount() const {
    return int(shownTiles().size());
}

const MeetingMinute* DayTimeline::shownMinute(int slot, QRect* box) const {
    // `slot` counts the tiles now in view, not the minutes of the day, so scrolling changes what a
    // slot means. For a bad slot the result is null and `box` is left untouched. The pointer leads
    // into `minutes_` and ends with the next change of that list.
    const QList<int> shown = shownTiles();
    if (slot < 0 || slot >= shown.size()) {
        return nullptr;
    }
    *box = tileRect(shown[slot]);
    return &minutes_[shown[slot]];
}

void DayTimeline::openShownMinute(int slot) {
    const QList<int> shown = shownTiles();
    if (slot >= 0 && slot < shown.size() && onOpen_) {
        // A copy is passed on, because the callback may cause `minutes_` to be replaced while it
        // still uses the minute.
        const MeetingMinute minute = minutes_[shown[slot]];
        onOpen_(minute);
    }
}

QWidget* DayTimeline::paintedOn() const {
    // Tile rectangles are relative to the viewport, so this is the widget to map them from.
    return viewport();
}

int DayTimeline::tileAt(const QPoint& viewportPos) const {
    // The first tile under the point, as the list orders them.
    for (int i = 0; i < placements_.size(); ++i) {
        if (tileRect(i).contains(viewportPos)) {
            return i;
        }
    }
    return -1;
}

void DayTimeline::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    const AppThemeData& theme = ThemeController::themeOf(this);
    const AppSemanticColors& colors = appColors(theme);
    const QRect area = viewport()->rect();
    painter.fillRect(event->rect(), theme.colorScheme.surface);
    const int offset = verticalScrollBar()->value();
    // Only hours in view are drawn: with 60-px hours, an offset of 150 and a height of 300 these
    // are 2 to 7. The cap at 23 stops the grid at the day's end.
    const int firstHour = qMax(0, offset / hourHeight);
    const int lastHour = qMin(23, (offset + area.height()) / hourHeight);

    painter.setFont(AppTheme::font(theme, AppTextStyle{10, 400, 1.0}));
    // Borders as one-pixel fills: a pen line is drawn pixel by pixel by the raster engine.
    for (int hour = firstHour; hour <= lastHour; ++hour) {
        const int y = hour * hourHeight - offset;
        // QRect::right() is the last pixel inside the area, so the + 1 is needed for the line to
        // reach the edge.
        painter.fillRect(QRect(rulerWidth, y, area.right() - rulerWidth + 1, 1), colors.divider);
        painter.setPen(theme.colorScheme.onSurfaceVariant());
        const QRect label(0, y + 2, rulerWidth - 8, 14);
        painter.drawText(label, Qt::AlignRight | Qt::AlignTop,
                         QTime(hour, 0).toString(QStringLiteral("HH:mm")));
    }
    painter.fillRect(QRect(rulerWidth, 0, 1, area.height()), colors.divider);

    painter.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < placements_.size(); ++i) {
        const QRect rect = tileRect(i);
        // Tiles out of view are skipped before their texts are shaped or their pixmaps are looked
        // up.
        if (rect.bottom() >= 0 && rect.top() <= area.bottom()) {
            paintTile(painter, i, rect);
        }
    }

    // Drawn after the tiles so that the current-time line and its dot lie over them.
    const QDateTime now = time_.now().toLocalTime();
    if (now.date() == date_) {
        const int y = int(date_.startOfDay().secsTo(now) / 60) * hourHeight / 60 - offset;
        painter.fillRect(QRectF(rulerWidth, y - 0.75, area.right() - rulerWidth, 1.5),
                         theme.colorScheme.error);
        painter.setPen(Qt::NoPen);
        painter.setBrush(theme.colorScheme.error);
        painter.drawEllipse(QPointF(rulerWidth, y), 4, 4);
    }
}

void DayTimeline::paintTile(QPainter& painter, int index, const QRect& rect) {
    const AppThemeData& theme = ThemeController::themeOf(this);
    const AppSemanticColors& colors = appColors(theme);
    const MeetingMinute& minute = minutes_[index];
    painter.save();
    const qreal dpr = devicePixelRatioF();
    QColor fill = colors.brandTintBg;
    if (index == hovered_) {
        fill = fill.darker(104);
    }
    drawCalendarChrome(painter, rect.topLeft(),
                       dayTileChrome(rect.size(), fill, colors.accent, dpr));

    int x = rect.left() + 8;
    const int midY = rect.center().y();
    // A column of 40 px or less leaves out the badge, and the title moves into its place.
    if (rect.width() > 40) {
        painter.drawPixmap(QPoint(x, midY - 11),
                           dayTileBadge(colors.brandTintStrongBg, colors.brandText, dpr));
        x += 23 + 6;
    }

    const QFont chipFont = AppTheme::font(theme, AppTextStyle{10, 500, 1.0});
    Placement& placement = placements_[index];
    // Time and title are worded on the first paint and then kept; a null time marks them as not
    // done, which is what changeEvent relies on. simplified() turns line breaks and runs of spaces
    // into single spaces, so the title is one line.
    if (placement.when.isNull()) {
        placement.when = UtilDateTimeParser::formatDateShortAmPm(minute.meetingAt);
        placement.title = minute.title.simplified();
    }
    const std::shared_ptr<const OneLineText> when = texts_->line(placement.when, chipFont);
    const int chipTextWidth = qCeil(when->width());
    // Beyond the text, the 26 px hold 6 px of margin, the 10-px icon, a 4-px gap and 6 px at the
    // end. A 50-px time makes a 76-px chip.
    const int chipWidth = chipTextWidth + 12 + 14;
    const int titleRoom = rect.right() - 8 - x;
    // The time chip gives way to the title in a narrow column.
    const bool showChip = titleRoom - chipWidth - 8 >= 48;
    const QFont titleFont = AppTheme::font(theme, AppTextStyle{12, 600, 1.0});
    painter.setFont(titleFont);
    painter.setPen(colors.brandText);
    // With a 76-px chip and 140 px of room, 56 px remain for the title and the chip is shown. With
    // 120 px only 36 would remain, less than the 48 required, so the chip is dropped and the title
    // gets all 120.
    const int titleWidth = showChip ? titleRoom - chipWidth - 8 : titleRoom;
    if (titleWidth > 8) {
        const QString& text = placement.title;
        const QRect box(x, rect.top(), titleWidth, rect.height());
        // Most titles fit: only a long one is shaped again to be cut.
        const std::shared_ptr<const OneLineText> title =
            texts_->line(text.size() <= titleWidth ? text : QString(), titleFont);
        // A title with more characters than the box has pixels was replaced by an empty string
        // above, which spares shaping a very long text. Its width of 0 fails this test, and the
        // title goes to the cut version.
        if (!text.isEmpty() && title->width() > 0 && title->width() <= titleWidth) {
            title->draw(painter, box);
        } else {
            painter.drawText(box, Qt::AlignVCenter | Qt::AlignLeft,
                             texts_->cut(text, titleFont, titleWidth));
        }
    }
    if (showChip) {
        const QRect chip(rect.right() - 8 - chipWidth, midY - 10, chipWidth, 20);
        painter.drawPixmap(chip.topLeft(), dayTilePill(chip.size(), colors.brandTintStrongBg, dpr));
        painter.drawPixmap(QRect(chip.left() + 6, midY - 5, 10, 10),
                           dayTileIcon(QStringLiteral("assets/svgs/stopwatch_icon.svg"), 10,
                                       colors.brandText, dpr));
        painter.setFont(chipFont);
        painter.setPen(colors.brandText);
        // The text starts 20 px in, past the icon, in a box 2 px wider than its rounded-up width.
        when->draw(painter, chip.adjusted(20, 0, -4, 0));
    }
    painter.restore();
}

void DayTimeline::changeEvent(QEvent* event) {
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::LanguageChange || event->type() == QEvent::LocaleChange) {
        // The chips' times are worded in the language.
        for (Placement& placement : placements_) {
            // clear() makes the string null, so the next paint formats it again in the new
            // language.
            placement.when.clear();
        }
        viewport()->update();
    }
}

bool DayTimeline::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::Resize) {
        // The range follows the viewport's own height before the base class handles the event.
        updateScrollRange();
    }
    return QAbstractScrollArea::viewportEvent(event);
}

void DayTimeline::mouseMoveEvent(QMouseEvent* event) {
    const int tile = tileAt(event->position().toPoint());
    // Repaints only when the pointer crosses into another tile or off one, not on each move.
    if (tile != hovered_) {
        hovered_ = tile;
        viewport()->setCursor(tile >= 0 ? Qt::PointingHandCursor : Qt::ArrowCursor);
        viewport()->update();
    }
    QAbstractScrollArea::mouseMoveEvent(event);
}

void DayTimeline::leaveEvent(QEvent* event) {
    if (hovered_ >= 0) {
        hovered_ = -1;
        viewport()->update();
    }
    QAbstractScrollArea::leaveEvent(event);
}

void DayTimeline::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        // A tap on an empty slot does nothing.
        const int tile = tileAt(event->position().toPoint());
        if (tile >= 0 && onOpen_) {
            const MeetingMinute minute = minutes_[tile];
            onOpen_(minute);
        }
    }
    QAbstractScrollArea::mouseReleaseEvent(event);
}

// ---- MeetingMinuteDayView ----

MeetingMinuteDayView::MeetingMinuteDayView(ProviderContainer& container, QWidget* parent)
    : QWidget(parent), container_(container) {
    setObjectName(QStringLiteral("meetingMinuteDayView"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* panel = new MeetingMinuteCalendarPanel(false, 0);
    outer->addWidget(panel);
    ProviderContainer* held = &container_;
    // The header's button opens without a particular minute; a click on a tile passes its own.
    header_ = new DayHeader([this, held] { openCalendarMinute(this, *held, std::nullopt); });
    panel->contentLayout()->addWidget(header_);
    auto* line = new QFrame;
    line->setFixedHeight(1);
    line->setAutoFillBackground(true);
    QPalette palette = line->palette();
    // The automatic background fill uses the Window role, so this palette entry is the colour of
    // the 1-px divider.
    palette.setColor(QPalette::Window, appColors(this).divider);
    line->setPalette(palette);
    panel->contentLayout()->addWidget(line);
    body_ = new AsyncValueWidget;
    body_->setObjectName(QStringLiteral("meetingMinuteDayBody"));
    panel->contentLayout()->addWidget(body_, 1);
    // The listener is added last, since watchDay uses `header_` and `body_`.
    container_.listen(
        meetingMinuteSelectedDayProvider, this, [this](const QDate& day) { watchDay(day); }, true);
}

DayTimeline* MeetingMinuteDayView::timeline() const {
    return timeline_;
}

// While paused, changes of the selected day are ignored, but the subscription to the day already
// shown stays. On resuming, the selected day is read anew, and if it is still the same one
// watchDay returns at once.
void MeetingMinuteDayView::setPaused(bool paused) {
    if (paused == paused_) {
        return;
    }
    paused_ = paused;
    if (!paused_) {
        watchDay(container_.read(meetingMinuteSelectedDayProvider));
    }
}

void MeetingMinuteDayView::watchDay(QDate day) {
    // The same day is skipped only while its subscription is active; otherwise a day equal to
    // `day_` could never be subscribed to.
    if (paused_ || (day == day_ && range_.isActive())) {
        return;
    }
    // Set before subscribing, because the callback below reads it for the header and the time
    // line.
    day_ = day;
    const MeetingMinuteDateRange range{day, day};
    // The retry action holds its own range, so it has to be replaced for each day, or it would
    // reload the former one.
    body_->setOnRetry([this, range] { container_.invalidate(meetingMinuteRangeProvider(range)); });
    range_ = container_.listen(
        meetingMinuteRangeProvider(range),
        [this](const AsyncValue<QList<MeetingMinute>>& value) {
            // A list still being refreshed or carrying an error does not count as known, even if
            // an older value is present: the header then hides the count and disables its button
            // until the load settles.
            const bool known = value.hasValue() && !value.isLoading() && !value.hasError();
            header_->setDay(day_,
                            known ? std::optional<int>(int(value.value().size())) : std::nullopt);
            body_->setValue<QList<MeetingMinute>>(
                value, [this](const QList<MeetingMinute>& minutes) -> QWidget* {
                    // Another date takes its own first scroll position on the same time
                    // line (one on its way out after a spinner or an error is not reused).
                    if (timeline_ && body_->content() == timeline_) {
                        timeline_->showDate(day_, minutes);
                        return timeline_;
                    }
                    // The time line is made without a parent and handed to `body_` as the
                    // builder's result. `timeline_` remembers it so that the next value can reuse
                    // it and keep its shaped texts.
                    ProviderContainer* held = &container_;
                    timeline_ = new DayTimeline(day_, minutes, container_.timeSource(),
                                                [this, held](const MeetingMinute& minute) {
                                                    openCalendarMinute(this, *held, minute);
                                                });
                    return timeline_;
                });
        },
        true);
}
