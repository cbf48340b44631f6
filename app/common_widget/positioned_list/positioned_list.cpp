#include "positioned_list.h"

#include "framework/async/coro.h"
#include "framework/async/real_time_source.h"
#include "framework/async/time_source.h"

#include <QApplication>
#include <QCursor>
#include <QEasingCurve>
#include <QEnterEvent>
#include <QEvent>
#include <QHash>
#include <QKeyEvent>
#include <QLayoutItem>
#include <QResizeEvent>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace {

// Pixels built beyond each edge of the viewport, so a small scroll finds its rows ready.
constexpr int kPositionedListCacheExtent = 250;
// Hidden widgets kept per kind for reuse; more are deleted.
constexpr int kPositionedListPoolPerKind = 12;
constexpr int kPositionedListDefaultEstimate = 60;
constexpr int kPositionedListFrameMs = 16;
// Pixels per wheel notch line and per arrow key.
constexpr int kPositionedListLineStep = 20;
// An animated scroll longer than this many viewports first jumps to within two of them.
constexpr double kPositionedListLongScroll = 3.0;

} // namespace

class PositionedList::Impl {
public:
    explicit Impl(PositionedList* q, TimeSource* timeSource) : q(q), timeSource(timeSource) {}

    struct Entry {
        QPointer<QWidget> widget;
        int kind = 0;
    };
    struct Placed {
        int lead = 0;
        int height = 0;
    };
    struct Animation {
        int index = 0;
        QString key;
        double alignment = 0;
        std::int64_t startMs = 0;
        std::int64_t durationMs = 0;
        double distance = 0;
        double moved = 0;
        TimeSource::TimerId timer = 0;
    };

    PositionedList* q;
    TimeSource* timeSource;
    QWidget* viewport = nullptr;
    QScrollBar* scrollBar = nullptr;

    Delegate delegate;
    bool reversed = false;
    // The row Qt itself last told the pointer entered, and whether the list is telling rows.
    QPointer<QWidget> pointerRow;
    bool tellingRows = false;
    QMargins padding;
    ItemScrollController* controller = nullptr;
    ItemPositionsListener* listener = nullptr;

    int count = 0;
    QStringList keys;
    // Best known height per index: measured at the current width, or -1.
    std::vector<int> heights;
    QHash<QString, int> heightByKey;
    qint64 measuredSum = 0;
    int measuredCount = 0;
    int measureWidth = -1;

    // Where the next layout starts: this item's leading edge, in pixels from the
    // viewport's leading edge.
    int anchorIndex = 0;
    int anchorLead = 0;
    // A position asked before the list was on screen; it follows its item by key
    // across reloads until then.
    struct PendingJump {
        int index = 0;
        QString key;
        double alignment = 0;
    };
    std::optional<PendingJump> pendingJump;

    std::map<int, Entry> built;
    std::map<int, Placed> placed;
    QHash<int, QList<QPointer<QWidget>>> pool;
    std::unordered_map<QWidget*, std::unique_ptr<QWidgetItemV2>> layoutItems;
    QList<ItemPosition> positions;

    bool inLayout = false;
    bool relayoutPending = false;
    bool sliderDragging = false;
    std::optional<Animation> animation;

    TimeSource& time() const { return timeSource ? *timeSource : RealTimeSource::instance(); }
    int viewportExtent() const { return viewport->height(); }
    int itemWidth() const {
        return std::max(0, viewport->width() - padding.left() - padding.right());
    }
    int padLead() const { return reversed ? padding.bottom() : padding.top(); }
    int padTrail() const { return reversed ? padding.top() : padding.bottom(); }
    int kindOf(int index) const { return delegate.itemKind ? delegate.itemKind(index) : 0; }

    int estimate() const {
        return measuredCount > 0 ? int(measuredSum / measuredCount)
                                 : kPositionedListDefaultEstimate;
    }
    int heightOf(int index) const {
        const int h = heights[size_t(index)];
        return h >= 0 ? h : estimate();
    }

    void remember(int index, int height) {
        heights[size_t(index)] = height;
        const QString& key = keys[index];
        auto it = heightByKey.find(key);
        if (it != heightByKey.end()) {
            measuredSum += height - it.value();
            it.value() = height;
        } else {
            heightByKey.insert(key, height);
            measuredSum += height;
            ++measuredCount;
        }
    }

    void forgetHeights() {
        heightByKey.clear();
        measuredSum = 0;
        measuredCount = 0;
        std::fill(heights.begin(), heights.end(), -1);
    }

    void readItems() {
        count = delegate.itemCount ? std::max(0, delegate.itemCount()) : 0;
        keys.clear();
        keys.reserve(count);
        heights.assign(size_t(count), -1);
        for (int i = 0; i < count; ++i) {
            keys.append(delegate.itemKey ? delegate.itemKey(i) : QString::number(i));
            heights[size_t(i)] = heightByKey.value(keys.back(), -1);
        }
    }

    // Measures through the widget's layout item, which caches its answers until the widget
    // calls updateGeometry(): measuring again after a layout request costs nothing for the
    // widgets that did not change. The widget must be shown (a hidden one measures empty).
    int measure(QWidget* widget) {
        auto it = layoutItems.find(widget);
        if (it == layoutItems.end()) {
            it = layoutItems.emplace(widget, std::make_unique<QWidgetItemV2>(widget)).first;
            QObject::connect(widget, &QObject::destroyed, q,
                             [this, widget] { layoutItems.erase(widget); });
        }
        const QWidgetItemV2& item = *it->second;
        const int h = item.hasHeightForWidth() ? item.heightForWidth(itemWidth()) : -1;
        return std::max(h >= 0 ? h : item.sizeHint().height(), 0);
    }

    void toPool(const Entry& entry) {
        if (!entry.widget) {
            return;
        }
        entry.widget->hide();
        pool[entry.kind].append(entry.widget);
    }

    // Run after a layout took what it needed: what a step freed is reused by the same
    // step, and only the surplus is deleted.
    void trimPool() {
        for (auto& list : pool) {
            list.removeIf([](const QPointer<QWidget>& widget) { return widget.isNull(); });
            // The row Qt last found under the pointer stays alive: Qt tells it, and the
            // list above it, when the pointer leaves, which is when the list learns that a
            // row it told itself was left too.
            for (qsizetype at = list.size() - 1;
                 at >= 0 && list.size() > kPositionedListPoolPerKind; --at) {
                if (list[at] != pointerRow) {
                    list.takeAt(at)->deleteLater();
                }
            }
        }
    }

    QWidget* takeFromPool(int kind) {
        auto it = pool.find(kind);
        while (it != pool.end() && !it.value().isEmpty()) {
            QPointer<QWidget> widget = it.value().takeLast();
            if (widget) {
                return widget;
            }
        }
        return nullptr;
    }

    // The widget for `index`, built (or refilled) when it has none; its height is measured
    // whenever it was (re)built.
    int ensureBuilt(int index) {
        auto it = built.find(index);
        if (it != built.end() && it->second.widget) {
            if (heights[size_t(index)] < 0) {
                measureBuilt(index);
            }
            return heights[size_t(index)];
        }
        if (it != built.end()) {
            built.erase(it);
        }
        const int kind = kindOf(index);
        QWidget* recycled = takeFromPool(kind);
        QWidget* widget = delegate.build ? delegate.build(index, recycled) : nullptr;
        if (recycled && widget != recycled) {
            toPool({recycled, kind});
        }
        if (!widget) {
            widget = new QWidget;
        }
        adopt(widget);
        built[index] = {widget, kind};
        measureBuilt(index);
        return heights[size_t(index)];
    }

    // A widget refilled in place measures afresh even when its new contents did not call
    // updateGeometry().
    void refilled(int index) {
        built[index].widget->updateGeometry();
        measureBuilt(index);
    }

    void measureBuilt(int index) {
        QWidget* widget = built[index].widget;
        if (widget->isHidden()) {
            // Placed (and so painted) in the same turn, before any paint.
            widget->show();
        }
        remember(index, measure(widget));
    }

    void adopt(QWidget* widget) {
        if (widget->parentWidget() != viewport) {
            widget->setParent(viewport);
            widget->installEventFilter(q);
        }
    }

    // Follows the list's size, which a hidden list has before its first resize event.
    void fitViewport() {
        const int barWidth = q->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, q);
        // The bar's room stays reserved so widths (and measured heights) do not change
        // when it appears.
        const QRect area(0, 0, std::max(0, q->width() - barWidth), q->height());
        if (viewport->geometry() != area) {
            viewport->setGeometry(area);
            scrollBar->setGeometry(q->width() - barWidth, 0, barWidth, q->height());
        }
    }

    // Lays the items out around the anchor, builds what comes into range and recycles
    // what leaves it, then reports positions when they changed.
    void layout() {
        if (inLayout) {
            relayoutPending = true;
            return;
        }
        fitViewport();
        const int extent = viewportExtent();
        if (extent <= 0 || !delegate.build) {
            return;
        }
        inLayout = true;
        for (int round = 0; round < 4; ++round) {
            relayoutPending = false;
            layoutOnce();
            if (!relayoutPending) {
                break;
            }
        }
        inLayout = false;
        trimPool();
        updateScrollBar();
        QList<ItemPosition> now = visiblePositions();
        if (now != positions) {
            positions = std::move(now);
            // Only rows that moved leave a still pointer; Qt itself tells the rows it shows
            // or hides.
            followPointer();
            if (listener) {
                listener->notify();
            }
        }
    }

    // Rows move under a still pointer when the list scrolls, and Qt tells a widget that the
    // pointer entered or left only when the pointer itself moves: a row would keep its hover
    // look while another row stands under the pointer. The list tells its rows itself.
    void followPointer() {
        if (!q->underMouse()) {
            return;
        }
        const QPoint global = QCursor::pos();
        // From the row under the pointer down to the control under it. What is on top at the
        // pointer counts: a menu or a card over the list holds it.
        QList<QPointer<QWidget>> entering;
        QWidget* under = nullptr;
        for (QWidget* at = QApplication::widgetAt(global); at && !at->isWindow();
             at = at->parentWidget()) {
            entering.prepend(at);
            if (at->parentWidget() == viewport) {
                under = at;
                break;
            }
        }
        if (!under || !isBuiltRow(under)) {
            entering.clear();
        }
        // Gathered before telling anyone: a row told may rebuild itself and the list with it.
        const QList<QPointer<QWidget>> leaving = markedUnderPointer(entering);
        const QScopedValueRollback<bool> telling(tellingRows, true);
        tellLeft(leaving, global);
        for (const QPointer<QWidget>& widget : entering) {
            if (!widget || widget->underMouse()) {
                continue;
            }
            widget->setAttribute(Qt::WA_UnderMouse, true);
            const QPointF local = widget->mapFromGlobal(QPointF(global));
            QEnterEvent enter(local, local, QPointF(global));
            QCoreApplication::sendEvent(widget, &enter);
            if (widget && widget->testAttribute(Qt::WA_Hover)) {
                QHoverEvent hover(QEvent::HoverEnter, local, QPointF(global), QPointF(-1, -1));
                QCoreApplication::sendEvent(widget, &hover);
            }
        }
    }

    // What the list's rows mark as under the pointer, bar `staying`: the deepest first, as Qt
    // tells them.
    QList<QPointer<QWidget>> markedUnderPointer(const QList<QPointer<QWidget>>& staying) const {
        QList<QPointer<QWidget>> leaving;
        const auto gather = [&](QWidget* row) {
            if (!row || !row->underMouse()) {
                return;
            }
            QList<QWidget*> marked{row};
            for (QWidget* child : row->findChildren<QWidget*>()) {
                if (child->underMouse() && !child->isWindow()) {
                    marked.append(child);
                }
            }
            for (auto it = marked.crbegin(); it != marked.crend(); ++it) {
                if (!staying.contains(*it)) {
                    leaving.append(*it);
                }
            }
        };
        for (const auto& [index, entry] : built) {
            gather(entry.widget);
        }
        for (const QList<QPointer<QWidget>>& kept : pool) {
            for (const QPointer<QWidget>& row : kept) {
                gather(row);
            }
        }
        return leaving;
    }

    void tellLeft(const QList<QPointer<QWidget>>& leaving, QPoint global) {
        for (const QPointer<QWidget>& widget : leaving) {
            if (!widget) {
                continue;
            }
            widget->setAttribute(Qt::WA_UnderMouse, false);
            QEvent leave(QEvent::Leave);
            QCoreApplication::sendEvent(widget, &leave);
            if (widget && widget->testAttribute(Qt::WA_Hover)) {
                QHoverEvent hover(QEvent::HoverLeave, QPointF(-1, -1), QPointF(global),
                                  widget->mapFromGlobal(QPointF(global)));
                QCoreApplication::sendEvent(widget, &hover);
            }
        }
    }

    // Qt keeps its own record of what is under the pointer, which the rows the list told
    // itself are not in: when the pointer next moves, Qt tells the row it last found there,
    // and nothing else. So a row Qt enters, or the pointer leaving the list, ends what the
    // list told every other row. What the list tells rows itself is not Qt's.
    void rowPointerEvent(QWidget* row, QEvent::Type type) {
        if (tellingRows || row->parentWidget() != viewport) {
            return;
        }
        if (type == QEvent::Leave) {
            if (pointerRow == row) {
                pointerRow = nullptr;
            }
            return;
        }
        pointerRow = row;
        QList<QPointer<QWidget>> staying{row};
        for (QWidget* child : row->findChildren<QWidget*>()) {
            staying.append(child);
        }
        const QScopedValueRollback<bool> telling(tellingRows, true);
        tellLeft(markedUnderPointer(staying), QCursor::pos());
    }

    void pointerLeftList() {
        if (tellingRows) {
            return;
        }
        const QScopedValueRollback<bool> telling(tellingRows, true);
        tellLeft(markedUnderPointer({}), QCursor::pos());
    }

    bool isBuiltRow(const QWidget* widget) const {
        return std::any_of(built.begin(), built.end(),
                           [widget](const auto& entry) { return entry.second.widget == widget; });
    }

    void layoutOnce() {
        const int extent = viewportExtent();
        if (itemWidth() != measureWidth) {
            measureWidth = itemWidth();
            forgetHeights();
        }
        if (pendingJump) {
            PendingJump& jump = *pendingJump;
            const int found = jump.key.isEmpty() ? -1 : int(keys.indexOf(jump.key));
            if (found >= 0) {
                jump.index = found;
            } else if (jump.index >= 0 && jump.index < count) {
                jump.key = keys[jump.index];
            }
            anchorIndex = std::clamp(jump.index, 0, std::max(0, count - 1));
            anchorLead = int(std::lround(targetLead(anchorIndex, jump.alignment)));
            // Until the list is on screen its size is not final: the position stays asked.
            if (q->isVisible() && count > 0) {
                pendingJump.reset();
            }
        }
        placed.clear();
        if (count == 0) {
            for (const auto& [index, entry] : built) {
                toPool(entry);
            }
            built.clear();
            return;
        }
        anchorIndex = std::clamp(anchorIndex, 0, count - 1);
        nearAnchor(extent);
        recycleOutside(tentativeRange(extent));

        placed[anchorIndex] = {anchorLead, ensureBuilt(anchorIndex)};
        extend(extent);
        for (int round = 0; round < 4; ++round) {
            const int shift = clampShift(extent);
            if (shift == 0) {
                break;
            }
            for (auto& [index, p] : placed) {
                p.lead += shift;
            }
            extend(extent);
        }
        trimPlaced(extent);
        std::vector<int> gone;
        for (const auto& [index, entry] : built) {
            if (placed.contains(index)) {
                continue;
            }
            if (holdsFocus(entry)) {
                // Kept alive out of sight, so what the user types there survives a scroll.
                entry.widget->move(padding.left(), -entry.widget->height() - extent);
            } else {
                gone.push_back(index);
            }
        }
        for (int index : gone) {
            toPool(built[index]);
            built.erase(index);
        }
        place(extent);
        reanchor(extent);
    }

    // Moves the anchor to an item at the viewport, so a long scroll builds nothing on its way.
    void nearAnchor(int extent) {
        while (anchorIndex + 1 < count && anchorLead + heightOf(anchorIndex) < 0) {
            anchorLead += heightOf(anchorIndex);
            ++anchorIndex;
        }
        while (anchorIndex > 0 && anchorLead > extent) {
            --anchorIndex;
            anchorLead -= heightOf(anchorIndex);
        }
    }

    // The indices the layout will cover, from known heights and estimates, so widgets
    // leaving the range are free for the ones entering it.
    std::pair<int, int> tentativeRange(int extent) const {
        int lo = anchorIndex;
        int hi = anchorIndex;
        int trail = anchorLead + heightOf(anchorIndex);
        while (hi + 1 < count && trail < extent + kPositionedListCacheExtent) {
            ++hi;
            trail += heightOf(hi);
        }
        int lead = anchorLead;
        while (lo > 0 && lead > -kPositionedListCacheExtent) {
            --lo;
            lead -= heightOf(lo);
        }
        return {lo, hi};
    }

    // The row holding the window's focus widget (an inline editor, say) is not recycled.
    bool holdsFocus(const Entry& entry) const {
        const QWidget* focus = viewport->window()->focusWidget();
        return entry.widget && focus &&
               (entry.widget == focus || entry.widget->isAncestorOf(focus));
    }

    void recycleOutside(std::pair<int, int> range) {
        for (auto it = built.begin(); it != built.end();) {
            if ((it->first < range.first || it->first > range.second) && !holdsFocus(it->second)) {
                toPool(it->second);
                it = built.erase(it);
            } else {
                ++it;
            }
        }
    }

    void extend(int extent) {
        auto top = std::prev(placed.end());
        while (top->first + 1 < count &&
               top->second.lead + top->second.height < extent + kPositionedListCacheExtent) {
            const int index = top->first + 1;
            const int lead = top->second.lead + top->second.height;
            top = placed.emplace(index, Placed{lead, ensureBuilt(index)}).first;
        }
        auto bottom = placed.begin();
        while (bottom->first > 0 && bottom->second.lead > -kPositionedListCacheExtent) {
            const int index = bottom->first - 1;
            const int height = ensureBuilt(index);
            bottom = placed.emplace(index, Placed{bottom->second.lead - height, height}).first;
        }
    }

    // No gap beyond either end (clamping, no overscroll); when the items are fewer than
    // the viewport holds they rest on the leading edge.
    int clampShift(int extent) const {
        const auto& [topIndex, top] = *placed.rbegin();
        const auto& [bottomIndex, bottom] = *placed.begin();
        int shift = 0;
        if (topIndex == count - 1 && top.lead + top.height + padTrail() < extent) {
            shift = extent - padTrail() - (top.lead + top.height);
        }
        if (bottomIndex == 0 && bottom.lead + shift > padLead()) {
            shift = padLead() - bottom.lead;
        }
        return shift;
    }

    void trimPlaced(int extent) {
        for (auto it = placed.begin(); it != placed.end();) {
            const int lead = it->second.lead;
            const int trail = lead + it->second.height;
            if (placed.size() > 1 && (trail < -kPositionedListCacheExtent ||
                                      lead > extent + kPositionedListCacheExtent)) {
                it = placed.erase(it);
            } else {
                ++it;
            }
        }
    }

    // Opaque (a background colour was given): moved rows can be copied as pixels.
    bool viewportOpaque() const {
        return viewport->autoFillBackground() &&
               viewport->palette().color(viewport->backgroundRole()).alpha() == 255;
    }

    void place(int extent) {
        const int width = itemWidth();
        // When every shown row that keeps its size moves by one distance (a scroll, or the
        // row at the resting end grew and pushed the others away), the viewport moves its
        // pixels: Qt copies what is drawn and paints only what comes into view, so rows
        // whose pixels merely moved are not painted again.
        std::optional<int> shift;
        bool uniform = true;
        for (const auto& [index, p] : placed) {
            const QWidget* widget = built[index].widget;
            const int y = reversed ? extent - p.lead - p.height : p.lead;
            if (widget->isHidden() || widget->height() != p.height || widget->width() != width ||
                widget->x() != padding.left()) {
                continue;
            }
            if (!shift) {
                shift = y - widget->y();
            } else if (*shift != y - widget->y()) {
                uniform = false;
                break;
            }
        }
        if (uniform && shift && *shift != 0 && viewportOpaque()) {
            viewport->scroll(0, *shift);
        }
        for (const auto& [index, p] : placed) {
            QWidget* widget = built[index].widget;
            const int y = reversed ? extent - p.lead - p.height : p.lead;
            const QRect rect(padding.left(), y, width, p.height);
            if (widget->geometry() != rect) {
                widget->setGeometry(rect);
            }
            if (widget->isHidden()) {
                widget->show();
            }
        }
    }

    // Where an item's leading edge goes for an alignment; the first item keeps the inset
    // before it, as it sits at the start of the padded content.
    double targetLead(int index, double alignment) const {
        return alignment * viewportExtent() + (index == 0 ? padLead() : 0);
    }

    bool atLeadingEnd() const {
        auto first = placed.find(0);
        return first != placed.end() && first->second.lead >= 0;
    }

    // The next layout keeps the newest item where it is while the list rests at its
    // leading end, else the item at the trailing edge of the viewport (the top row of a
    // reversed list, where the reader is).
    void reanchor(int extent) {
        if (atLeadingEnd()) {
            anchorIndex = 0;
            anchorLead = placed.at(0).lead;
            return;
        }
        for (auto it = placed.rbegin(); it != placed.rend(); ++it) {
            if (it->second.lead < extent && it->second.lead + it->second.height > 0) {
                anchorIndex = it->first;
                anchorLead = it->second.lead;
                return;
            }
        }
        anchorIndex = placed.begin()->first;
        anchorLead = placed.begin()->second.lead;
    }

    QList<ItemPosition> visiblePositions() const {
        QList<ItemPosition> result;
        const double extent = viewportExtent();
        if (extent <= 0) {
            return result;
        }
        for (const auto& [index, p] : placed) {
            if (p.lead < extent && p.lead + p.height > 0) {
                result.append({index, p.lead / extent, (p.lead + p.height) / extent});
            }
        }
        return result;
    }

    // Estimated offset of the viewport's leading edge from the start of the content.
    struct Extents {
        double offset = 0;
        double max = 0;
    };
    Extents extents() const {
        const int extent = viewportExtent();
        double total = padLead() + padTrail();
        double anchorStart = padLead();
        for (int i = 0; i < count; ++i) {
            if (i == anchorIndex) {
                anchorStart = total - padTrail();
            }
            total += heightOf(i);
        }
        Extents e;
        e.max = std::max(0.0, total - extent);
        if (placed.empty()) {
            return e;
        }
        e.offset = anchorStart - anchorLead;
        const auto& [topIndex, top] = *placed.rbegin();
        if (topIndex == count - 1 && top.lead + top.height + padTrail() <= extent) {
            e.offset = e.max;
        }
        if (atLeadingEnd() && placed.begin()->second.lead >= padLead()) {
            e.offset = 0;
        }
        e.offset = std::clamp(e.offset, 0.0, e.max);
        return e;
    }

    void updateScrollBar() {
        if (sliderDragging) {
            return;
        }
        const Extents e = extents();
        const int max = int(std::lround(e.max));
        const int offset = int(std::lround(e.offset));
        QSignalBlocker block(scrollBar);
        scrollBar->setRange(0, max);
        scrollBar->setPageStep(std::max(1, viewportExtent()));
        scrollBar->setSingleStep(kPositionedListLineStep);
        scrollBar->setValue(reversed ? max - offset : offset);
        scrollBar->setVisible(max > 0);
    }

    // Places the viewport's leading edge at `offset` pixels into the estimated content.
    void anchorAtOffset(double offset) {
        if (count == 0) {
            return;
        }
        double start = padLead();
        int index = 0;
        while (index + 1 < count && start + heightOf(index) <= offset) {
            start += heightOf(index);
            ++index;
        }
        anchorIndex = index;
        anchorLead = int(std::lround(start - offset));
    }

    void emitScroll(ListScrollNotification::Kind kind, bool userDriven) {
        emit q->scrollNotification({kind, userDriven, 0});
    }

    // Moves the content `pixels` towards the bottom of the screen (revealing what is above).
    bool shiftScreen(int pixels) {
        if (count == 0 || placed.empty()) {
            return false;
        }
        const QList<ItemPosition> before = positions;
        const int beforeLead = anchorLead;
        const int beforeIndex = anchorIndex;
        anchorLead += reversed ? -pixels : pixels;
        layout();
        return before != positions || beforeLead != anchorLead || beforeIndex != anchorIndex;
    }

    void userScroll(int pixels) {
        stopAnimation();
        if (pixels == 0) {
            return;
        }
        emitScroll(ListScrollNotification::Kind::start, true);
        if (shiftScreen(pixels)) {
            emitScroll(ListScrollNotification::Kind::update, true);
        }
        emitScroll(ListScrollNotification::Kind::end, true);
    }

    void jumpToEnd(bool trailing, bool userDriven) {
        stopAnimation();
        if (count == 0) {
            return;
        }
        emitScroll(ListScrollNotification::Kind::start, userDriven);
        placeAtEnd(trailing);
        layout();
        emitScroll(ListScrollNotification::Kind::update, userDriven);
        emitScroll(ListScrollNotification::Kind::end, userDriven);
    }

    // The last item measured, so its trailing edge lands exactly on the inset.
    void placeAtEnd(bool trailing) {
        if (trailing) {
            anchorIndex = count - 1;
            anchorLead = viewportExtent() - padTrail() - ensureBuilt(count - 1);
        } else {
            anchorIndex = 0;
            anchorLead = padLead();
        }
    }

    void askPosition(int index, double alignment) {
        pendingJump =
            PendingJump{index, index >= 0 && index < count ? keys[index] : QString(), alignment};
    }

    // Laid out on screen: jumps and scrolls act now rather than on the first layout.
    bool ready() const {
        return q->isVisible() && count > 0 && viewportExtent() > 0 && !placed.empty() &&
               !pendingJump;
    }

    void jump(int index, double alignment) {
        stopAnimation();
        if (!ready()) {
            askPosition(index, alignment);
            layout();
            return;
        }
        emitScroll(ListScrollNotification::Kind::start, false);
        anchorIndex = std::clamp(index, 0, std::max(0, count - 1));
        anchorLead = int(std::lround(targetLead(anchorIndex, alignment)));
        layout();
        emitScroll(ListScrollNotification::Kind::update, false);
        emitScroll(ListScrollNotification::Kind::end, false);
    }

    // Where the target's leading edge is now, exactly when it is laid out, else estimated
    // from the anchor.
    double leadOf(int index) const {
        auto it = placed.find(index);
        if (it != placed.end()) {
            return it->second.lead;
        }
        double lead = anchorLead;
        if (index > anchorIndex) {
            for (int i = anchorIndex; i < index; ++i) {
                lead += heightOf(i);
            }
        } else {
            for (int i = index; i < anchorIndex; ++i) {
                lead -= heightOf(i);
            }
        }
        return lead;
    }

    void startAnimation(int index, double alignment, std::int64_t durationMs) {
        stopAnimation();
        if (!ready()) {
            askPosition(index, alignment);
            layout();
            emit q->scrollAnimationEnded();
            return;
        }
        index = std::clamp(index, 0, count - 1);
        const double extent = viewportExtent();
        const double target = targetLead(index, alignment);
        double distance = target - leadOf(index);
        emitScroll(ListScrollNotification::Kind::start, false);
        if (std::abs(distance) > kPositionedListLongScroll * extent) {
            // Far away: land two viewports short and animate the rest.
            const double rest = std::copysign(2.0 * extent, distance);
            anchorIndex = index;
            anchorLead = int(std::lround(target - rest));
            layout();
            distance = target - leadOf(index);
        }
        if (durationMs <= 0) {
            anchorIndex = index;
            anchorLead = int(std::lround(target));
            layout();
            emitScroll(ListScrollNotification::Kind::update, false);
            emitScroll(ListScrollNotification::Kind::end, false);
            emit q->scrollAnimationEnded();
            return;
        }
        animation = Animation{.index = index,
                              .key = keys[index],
                              .alignment = alignment,
                              .startMs = time().elapsedMs(),
                              .durationMs = durationMs,
                              .distance = distance};
        scheduleTick();
    }

    void scheduleTick() {
        const std::int64_t elapsed = time().elapsedMs() - animation->startMs;
        const std::int64_t wait =
            std::clamp<std::int64_t>(animation->durationMs - elapsed, 0, kPositionedListFrameMs);
        animation->timer = time().singleShot(wait, q, [this] { tick(); });
    }

    void tick() {
        if (!animation) {
            return;
        }
        Animation& a = *animation;
        a.timer = 0;
        const std::int64_t elapsed = time().elapsedMs() - a.startMs;
        if (elapsed >= a.durationMs) {
            finishAnimation();
            return;
        }
        // Once the target is laid out its real distance replaces the estimate.
        if (placed.contains(a.index)) {
            a.distance = a.moved + (targetLead(a.index, a.alignment) - placed.at(a.index).lead);
        }
        static const QEasingCurve curve(QEasingCurve::InOutCubic);
        const double progress = curve.valueForProgress(double(elapsed) / double(a.durationMs));
        const int step = int(std::lround(a.distance * progress - a.moved));
        a.moved += step;
        anchorLead += step;
        layout();
        emitScroll(ListScrollNotification::Kind::update, false);
        if (animation) {
            scheduleTick();
        }
    }

    void finishAnimation() {
        const Animation a = *animation;
        animation.reset();
        anchorIndex = a.index;
        anchorLead = int(std::lround(targetLead(a.index, a.alignment)));
        layout();
        emitScroll(ListScrollNotification::Kind::update, false);
        emitScroll(ListScrollNotification::Kind::end, false);
        emit q->scrollAnimationEnded();
    }

    void stopAnimation() {
        if (!animation) {
            return;
        }
        time().cancel(animation->timer);
        animation.reset();
        emitScroll(ListScrollNotification::Kind::end, false);
        emit q->scrollAnimationEnded();
    }

    void reload() {
        const int extent = viewportExtent();
        std::optional<QString> anchorKey;
        std::vector<std::pair<QString, int>> visibleKeys;
        const bool stickToLeading = atLeadingEnd();
        if (!placed.empty()) {
            for (auto it = placed.rbegin(); it != placed.rend(); ++it) {
                if (it->second.lead < extent && it->second.lead + it->second.height > 0) {
                    visibleKeys.emplace_back(keys[it->first], it->second.lead);
                }
            }
        }
        const int leadingLead = stickToLeading ? placed.at(0).lead : 0;

        std::map<int, Entry> old;
        old.swap(built);
        QHash<QString, Entry> oldByKey;
        for (const auto& [index, entry] : old) {
            oldByKey.insert(keys[index], entry);
        }
        readItems();
        QHash<QString, int> indexOfKey;
        indexOfKey.reserve(count);
        for (int i = 0; i < count; ++i) {
            indexOfKey.insert(keys[i], i);
        }
        // Widgets of items still present are refilled in place at their new index.
        for (auto it = oldByKey.begin(); it != oldByKey.end(); ++it) {
            const int index = indexOfKey.value(it.key(), -1);
            if (index < 0 || kindOf(index) != it.value().kind || !it.value().widget) {
                toPool(it.value());
                continue;
            }
            QWidget* widget = delegate.build(index, it.value().widget);
            if (widget != it.value().widget) {
                toPool(it.value());
                if (!widget) {
                    continue;
                }
                adopt(widget);
            }
            built[index] = {widget, kindOf(index)};
            refilled(index);
        }

        // A running scroll follows its target to the target's new index.
        if (animation) {
            const int index = indexOfKey.value(animation->key, -1);
            if (index < 0) {
                stopAnimation();
            } else {
                animation->index = index;
            }
        }
        if (stickToLeading) {
            anchorIndex = 0;
            anchorLead = leadingLead;
        } else {
            for (const auto& [key, lead] : visibleKeys) {
                const int index = indexOfKey.value(key, -1);
                if (index >= 0) {
                    anchorIndex = index;
                    anchorLead = lead;
                    break;
                }
            }
        }
        layout();
    }

    void refresh(int index) {
        if (index < 0 || index >= count) {
            return;
        }
        auto it = built.find(index);
        if (it == built.end() || !it->second.widget) {
            return;
        }
        QWidget* widget = delegate.build(index, it->second.widget);
        if (widget != it->second.widget) {
            toPool(it->second);
            built.erase(it);
            if (!widget) {
                layout();
                return;
            }
            adopt(widget);
            built[index] = {widget, kindOf(index)};
        }
        refilled(index);
        layout();
    }

    // Some built widget asked for a new size (showing one asks too): all are measured again,
    // which the layout items' caches make cheap, and a changed height lays the list out.
    void remeasure() {
        if (inLayout) {
            return;
        }
        bool changed = false;
        for (auto& [index, entry] : built) {
            if (!entry.widget || index >= count) {
                continue;
            }
            const int before = heights[size_t(index)];
            measureBuilt(index);
            changed = changed || heights[size_t(index)] != before;
        }
        if (changed) {
            layout();
        }
    }
};

PositionedList::PositionedList(QWidget* parent, TimeSource* timeSource)
    : QWidget(parent), d_(new Impl(this, timeSource)) {
    setFocusPolicy(Qt::StrongFocus);
    d_->viewport = new QWidget(this);
    d_->viewport->installEventFilter(this);
    d_->scrollBar = new QScrollBar(Qt::Vertical, this);
    d_->scrollBar->hide();
    connect(d_->scrollBar, &QScrollBar::sliderPressed, this, [this] {
        d_->stopAnimation();
        d_->sliderDragging = true;
        d_->emitScroll(ListScrollNotification::Kind::start, true);
    });
    connect(d_->scrollBar, &QScrollBar::sliderReleased, this, [this] {
        d_->sliderDragging = false;
        d_->updateScrollBar();
        d_->emitScroll(ListScrollNotification::Kind::end, true);
    });
    connect(d_->scrollBar, &QScrollBar::valueChanged, this, [this](int value) {
        d_->stopAnimation();
        const int max = d_->scrollBar->maximum();
        const bool dragging = d_->sliderDragging;
        if (!dragging) {
            d_->emitScroll(ListScrollNotification::Kind::start, true);
        }
        const int offset = d_->reversed ? max - value : value;
        if (d_->count > 0 && (offset <= 0 || offset >= max)) {
            // The ends are exact whatever the estimates of the rows between.
            d_->placeAtEnd(offset > 0);
        } else {
            d_->anchorAtOffset(offset);
        }
        d_->layout();
        d_->emitScroll(ListScrollNotification::Kind::update, true);
        if (!dragging) {
            d_->emitScroll(ListScrollNotification::Kind::end, true);
        }
    });
}

PositionedList::~PositionedList() {
    if (d_->animation) {
        d_->time().cancel(d_->animation->timer);
    }
    // The rows go first: their layout items are dropped as each is destroyed.
    delete d_->viewport;
    delete d_;
    d_ = nullptr;
}

void PositionedList::setDelegate(Delegate delegate) {
    for (const auto& [index, entry] : d_->built) {
        d_->toPool(entry);
    }
    d_->built.clear();
    d_->placed.clear();
    // Widgets of the old delegate are of its kinds.
    for (auto& list : d_->pool) {
        for (const auto& widget : list) {
            if (widget) {
                widget->deleteLater();
            }
        }
    }
    d_->pool.clear();
    d_->delegate = std::move(delegate);
    d_->readItems();
    d_->layout();
}

void PositionedList::setBackgroundColor(const QColor& color) {
    QPalette palette = d_->viewport->palette();
    palette.setColor(d_->viewport->backgroundRole(), color);
    d_->viewport->setPalette(palette);
    d_->viewport->setAutoFillBackground(color.isValid());
}

void PositionedList::setReversed(bool reversed) {
    if (d_->reversed == reversed) {
        return;
    }
    d_->reversed = reversed;
    d_->layout();
}

void PositionedList::setPadding(const QMargins& padding) {
    if (padding == d_->padding) {
        return;
    }
    // A list resting at its leading end stays there: the newest item keeps the new inset.
    const int oldLead = d_->padLead();
    const bool resting = !d_->placed.empty() && d_->anchorIndex == 0 && d_->anchorLead >= oldLead;
    d_->padding = padding;
    if (resting) {
        d_->anchorLead += d_->padLead() - oldLead;
    }
    d_->layout();
}

void PositionedList::setInitialPosition(int index, double alignment) {
    if (!d_->ready()) {
        d_->askPosition(index, alignment);
        d_->layout();
    }
}

void PositionedList::setScrollController(ItemScrollController* controller) {
    if (d_->controller && d_->controller != controller && d_->controller->list_ == this) {
        d_->controller->list_ = nullptr;
    }
    d_->controller = controller;
    if (controller) {
        if (controller->list_ && controller->list_ != this) {
            controller->list_->setScrollController(nullptr);
        }
        controller->list_ = this;
    }
}

void PositionedList::setPositionsListener(ItemPositionsListener* listener) {
    if (d_->listener && d_->listener != listener && d_->listener->list_ == this) {
        d_->listener->list_ = nullptr;
    }
    d_->listener = listener;
    if (listener) {
        if (listener->list_ && listener->list_ != this) {
            listener->list_->setPositionsListener(nullptr);
        }
        listener->list_ = this;
        if (!d_->positions.isEmpty()) {
            listener->notify();
        }
    }
}

void PositionedList::reload() {
    d_->reload();
}

void PositionedList::refreshItem(int index) {
    d_->refresh(index);
}

QList<ItemPosition> PositionedList::itemPositions() const {
    return d_->positions;
}

int PositionedList::builtWidgetCount() const {
    int alive = 0;
    for (const auto& [index, entry] : d_->built) {
        alive += entry.widget ? 1 : 0;
    }
    for (const auto& list : d_->pool) {
        for (const auto& widget : list) {
            alive += widget ? 1 : 0;
        }
    }
    return alive;
}

void PositionedList::jumpTo(int index, double alignment) {
    d_->jump(index, alignment);
}

QCoro::Task<void> PositionedList::scrollTo(int index, double alignment,
                                           std::chrono::milliseconds duration) {
    // An animation this one interrupts ends before the wait is armed; the wait is armed
    // before this one starts, so one that ends at once is not missed.
    d_->stopAnimation();
    auto ended = waitForSignal(this, &PositionedList::scrollAnimationEnded, d_->time(), -1);
    d_->startAnimation(index, alignment, duration.count());
    co_await ended;
    co_return;
}

void PositionedList::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    d_->layout();
}

void PositionedList::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    d_->layout();
}

void PositionedList::wheelEvent(QWheelEvent* event) {
    int pixels = event->pixelDelta().y();
    if (pixels == 0) {
        pixels = int(std::lround(event->angleDelta().y() / 120.0 *
                                 QApplication::wheelScrollLines() * kPositionedListLineStep));
    }
    if (pixels == 0) {
        event->ignore();
        return;
    }
    d_->userScroll(pixels);
    event->accept();
}

void PositionedList::keyPressEvent(QKeyEvent* event) {
    const int page = std::max(kPositionedListLineStep, d_->viewportExtent() * 9 / 10);
    switch (event->key()) {
    case Qt::Key_PageUp:
        d_->userScroll(page);
        break;
    case Qt::Key_PageDown:
        d_->userScroll(-page);
        break;
    case Qt::Key_Up:
        d_->userScroll(kPositionedListLineStep);
        break;
    case Qt::Key_Down:
        d_->userScroll(-kPositionedListLineStep);
        break;
    case Qt::Key_Home:
        // The top of the screen: the trailing end of a reversed list.
        d_->jumpToEnd(d_->reversed, true);
        break;
    case Qt::Key_End:
        d_->jumpToEnd(!d_->reversed, true);
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

bool PositionedList::eventFilter(QObject* watched, QEvent* event) {
    // A child's updateGeometry() posts a layout request to its parent, the viewport.
    if (watched == d_->viewport && event->type() == QEvent::LayoutRequest) {
        d_->remeasure();
    } else if (watched != d_->viewport &&
               (event->type() == QEvent::Enter || event->type() == QEvent::Leave)) {
        d_->rowPointerEvent(static_cast<QWidget*>(watched), event->type());
    }
    return QWidget::eventFilter(watched, event);
}

bool PositionedList::event(QEvent* event) {
    // Read first: some events (a deferred delete) end the list.
    const QEvent::Type type = event->type();
    const bool handled = QWidget::event(event);
    if (type == QEvent::Leave) {
        d_->pointerLeftList();
    }
    return handled;
}

ItemScrollController::~ItemScrollController() {
    if (list_) {
        list_->setScrollController(nullptr);
    }
}

void ItemScrollController::jumpTo(int index, double alignment) {
    if (list_) {
        list_->jumpTo(index, alignment);
    }
}

QCoro::Task<void> ItemScrollController::scrollTo(int index, double alignment,
                                                 std::chrono::milliseconds duration) {
    QPointer<PositionedList> list = list_;
    if (!list) {
        co_return;
    }
    auto task = list->scrollTo(index, alignment, duration);
    co_await task;
}

ItemPositionsListener::~ItemPositionsListener() {
    if (list_) {
        list_->setPositionsListener(nullptr);
    }
}

QList<ItemPosition> ItemPositionsListener::positions() const {
    return list_ ? list_->itemPositions() : QList<ItemPosition>{};
}

int ItemPositionsListener::addListener(QObject* context, std::function<void()> callback) {
    const int id = nextId_++;
    listeners_.append({id, context, std::move(callback)});
    return id;
}

void ItemPositionsListener::removeListener(int id) {
    listeners_.removeIf([id](const Listener& l) { return l.id == id; });
}

void ItemPositionsListener::notify() {
    listeners_.removeIf([](const Listener& l) { return l.context.isNull(); });
    // A callback may add or remove listeners.
    const QList<Listener> current = listeners_;
    for (const Listener& l : current) {
        const bool stillThere = std::any_of(listeners_.begin(), listeners_.end(),
                                            [&l](const Listener& o) { return o.id == l.id; });
        if (stillThere && l.context) {
            l.callback();
        }
    }
}
