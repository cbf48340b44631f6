#include "features/conversation/presentation/widgets/bubble/collapsible_message_body.h"

#include "features/conversation/presentation/chat/providers/chat_page_providers.h"
#include "features/conversation/presentation/widgets/bubble/bubble_text_label.h"
#include "l10n/app_localizations.h"
#include "shared/delta/delta_text.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/app_text_scale.h"
#include "shared/theme/message_row_look.h"

#include "common_widget/delta_content/delta_content.h"
#include "framework/state/provider_container.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QThreadPool>
#include <QTimer>

#include <algorithm>
#include <climits>
#include <cmath>
#include <map>
#include <vector>

namespace {

// An image of `pixels` over memory every folded body's paint shares: a window paints many
// clamped bodies, and a fresh layer of a few hundred KB each time costs its allocation and
// the page faults of touching it. A body painted while another's layer is in use (a body
// nested in a body) gets its own.
QImage fadeLayer(const QSize& pixels) {
    static QImage shared;
    static bool inUse = false;
    if (inUse) {
        return QImage(pixels, QImage::Format_ARGB32_Premultiplied);
    }
    if (shared.width() < pixels.width() || shared.height() < pixels.height()) {
        shared = QImage(pixels.expandedTo(shared.size()), QImage::Format_ARGB32_Premultiplied);
    }
    if (shared.isNull()) {
        return QImage(pixels, QImage::Format_ARGB32_Premultiplied);
    }
    inUse = true;
    return QImage(shared.bits(), pixels.width(), pixels.height(), shared.bytesPerLine(),
                  QImage::Format_ARGB32_Premultiplied, [](void*) { inUse = false; });
}

} // namespace

void paintFoldedBody(QPainter& painter, const QRect& area, const QSize& clamp,
                     const std::function<void(QPainter&, const QRect&)>& draw) {
    // Only the part asked for goes through the layer, and only the fade is masked.
    const QRect part = area & QRect(QPoint(0, 0), clamp);
    if (part.isEmpty()) {
        return;
    }
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    QImage layer = fadeLayer(part.size() * ratio);
    layer.setDevicePixelRatio(ratio);
    layer.fill(Qt::transparent);
    QPainter drawing(&layer);
    drawing.save();
    drawing.translate(-part.topLeft());
    draw(drawing, part);
    drawing.restore();
    const int fadeTop =
        int(std::lround(CollapsibleMessageBody::clampHeightPx * CollapsibleMessageBody::fadeStart));
    const QRect band = QRect(0, fadeTop, clamp.width(), clamp.height() - fadeTop).intersected(part);
    if (!band.isEmpty()) {
        // Opaque down to 224 px of the 252, then fading out, so the cut reads as "more below";
        // drawn in the body's coordinates, so any part masks as the whole does.
        drawing.translate(-part.topLeft());
        QLinearGradient mask(0, 0, 0, CollapsibleMessageBody::clampHeightPx);
        mask.setColorAt(0, Qt::black);
        mask.setColorAt(CollapsibleMessageBody::fadeStart, Qt::black);
        mask.setColorAt(1, Qt::transparent);
        drawing.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        drawing.fillRect(band, QBrush(mask));
    }
    drawing.end();
    painter.save();
    painter.setOpacity(painter.opacity() * CollapsibleMessageBody::foldedOpacity);
    painter.drawImage(part.topLeft(), layer);
    painter.restore();
}

// While the body is clamped the box draws it through paintFoldedBody; the body's own paint
// is held back meanwhile. An opacity effect would draw the whole clamped body through two
// layers of its full size at every paint, and mask all of it.
CollapsibleFadeClip::CollapsibleFadeClip(QWidget* parent) : QWidget(parent) {
}

void CollapsibleFadeClip::setBody(QWidget* body) {
    if (body_) {
        body_->removeEventFilter(this);
    }
    body_ = body;
    if (body_) {
        body_->installEventFilter(this);
    }
}

void CollapsibleFadeClip::setFaded(bool faded) {
    if (faded_ != faded) {
        faded_ = faded;
        update();
    }
}

bool CollapsibleFadeClip::eventFilter(QObject* watched, QEvent* event) {
    return faded_ && !drawingBody_ && watched == body_ && event->type() == QEvent::Paint;
}

void CollapsibleFadeClip::paintEvent(QPaintEvent* event) {
    if (!faded_ || !body_ || body_->isHidden()) {
        return;
    }
    QPainter painter(this);
    paintFoldedBody(painter, event->rect(), size(), [this](QPainter& drawing, const QRect& area) {
        const QRect bodyArea = area.translated(-body_->pos());
        drawing.translate(body_->pos());
        if (const auto* text = qobject_cast<const DeltaContent*>(body_.data());
            text && text->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).isEmpty()) {
            // Drawn straight: render() would first walk every widget of the window, at each
            // paint of each folded body.
            drawing.setFont(text->font());
            text->paintContent(drawing, bodyArea);
        } else {
            drawingBody_ = true;
            body_->render(&drawing, bodyArea.topLeft(), QRegion(bodyArea), QWidget::DrawChildren);
            drawingBody_ = false;
        }
    });
}

// The rest of a very long opened text, under the body that shows its first piece: cut into
// pieces off the UI thread, and only the pieces within a screen or so of what the window
// shows have a widget and a layout. The others stand in by a height estimated from their
// length and the width (an area per character learned from the pieces laid out so far); a
// piece laid out keeps its measured height until the width changes. Scrolling, resizing
// and showing are followed through the moves and resizes of the ancestors, so the text's
// length costs neither memory nor time beyond its cut.
class CollapsiblePieces final : public QWidget {
public:
    CollapsiblePieces(ProviderContainer& container, DeltaContentOptions base, const QFont& font,
                      std::function<void()> grown, QWidget* parent)
        : QWidget(parent), container_(container), base_(std::move(base)), grown_(std::move(grown)) {
        base_.leading.reset();
        base_.keepShapes = false;
        base_.reuseRendering = false;
        const QFontMetricsF metrics(font);
        lineHeight_ = std::max(1, int(std::ceil(metrics.lineSpacing())));
        areaPerChar_ = std::max<qreal>(1, metrics.averageCharWidth() * metrics.lineSpacing());
        timer_.setSingleShot(true);
        timer_.setInterval(0);
        QObject::connect(&timer_, &QTimer::timeout, this, [this] {
            if (rewatch_) {
                rewatch_ = false;
                watch();
            }
            refresh();
        });
    }

    ~CollapsiblePieces() override { unwatch(); }

    // Cuts `text` on a worker; the first piece is the body's and is left out. Until the cut
    // arrives the rest is as tall as its length estimates.
    void start(const QString& text, qsizetype firstPieceChars) {
        restChars_ = std::max<qsizetype>(0, text.size() - firstPieceChars);
        relayout();
        const QPointer<CollapsiblePieces> self(this);
        QThreadPool::globalInstance()->start([self, text] {
            Cut cut = cutPieces(text);
            QMetaObject::invokeMethod(
                qApp,
                [self, cut = std::move(cut)]() mutable {
                    if (self) {
                        self->cutArrived(std::move(cut));
                    }
                },
                Qt::QueuedConnection);
        });
    }

    void setTargetWidth(int width) {
        if (width > 0 && width != targetWidth_) {
            targetWidth_ = width;
            schedule();
        }
    }

    // Cut, and every piece near the view laid out at the current width.
    bool isComplete() const { return isCut_ && settled_ && !timer_.isActive(); }
    int pieceCount() const { return int(cut_.spans.size()); }
    int liveCount() const { return int(live_.size()); }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override {
        if (laidWidth_ <= 0 || width == laidWidth_ || width <= 0) {
            return total_;
        }
        // Text reflows about inversely to the width until measured there.
        return int(std::ceil(double(total_) * laidWidth_ / width));
    }
    QSize sizeHint() const override { return {targetWidth_, total_}; }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
            // A scroll moves an ancestor: the pieces it brings near are made before the
            // frame that shows them.
            refresh();
            break;
        case QEvent::ParentChange:
            // Not while its filters are being run.
            rewatch_ = true;
            schedule();
            break;
        default:
            break;
        }
        return false;
    }
    void showEvent(QShowEvent* event) override {
        QWidget::showEvent(event);
        watch();
        schedule();
    }
    void hideEvent(QHideEvent* event) override {
        QWidget::hideEvent(event);
        schedule();
    }
    void resizeEvent(QResizeEvent*) override { schedule(); }

private:
    struct Live {
        DeltaContent* widget = nullptr;
        int width = -1;
    };

    void schedule() {
        settled_ = false;
        timer_.start();
    }

    // Pieces that are spans of the text (a plain text's are) are kept as spans of it: the
    // message holds the text anyway. A delta's pieces are texts of their own.
    struct Cut {
        QString source;
        QStringList texts;
        std::vector<std::pair<qsizetype, qsizetype>> spans;
    };

    static Cut cutPieces(const QString& text) {
        Cut cut;
        if (auto spans = deltaContentPieceSpans(text, CollapsibleMessageBody::pieceChars)) {
            cut.source = text;
            cut.spans = std::move(*spans);
        } else {
            cut.texts = deltaContentPieces(text, CollapsibleMessageBody::pieceChars);
            for (const QString& piece : cut.texts) {
                cut.spans.emplace_back(0, piece.size());
            }
        }
        // The first piece is the body's.
        if (!cut.spans.empty()) {
            cut.spans.erase(cut.spans.begin());
        }
        if (!cut.texts.isEmpty()) {
            cut.texts.removeFirst();
        }
        return cut;
    }

    QString pieceText(qsizetype index) const {
        return cut_.texts.isEmpty()
                   ? cut_.source.sliced(cut_.spans[index].first, cut_.spans[index].second)
                   : cut_.texts[index];
    }
    qsizetype pieceChars(qsizetype index) const { return cut_.spans[index].second; }

    void cutArrived(Cut cut) {
        cut_ = std::move(cut);
        heights_.assign(cut_.spans.size(), 0);
        measuredAt_.assign(cut_.spans.size(), 0);
        isCut_ = true;
        reestimate();
        schedule();
        if (grown_) {
            grown_();
        }
    }

    int pieceWidth() const {
        return targetWidth_ > 0 ? targetWidth_ : CollapsibleMessageBody::unboundedWidthPx;
    }

    int estimate(qsizetype chars, int width) const {
        return std::max(lineHeight_, int(std::ceil(double(chars) * areaPerChar_ / width)));
    }

    // Pieces not measured at the laid-out width take their estimate; tops follow.
    void reestimate() {
        const int width = laidWidth_ > 0 ? laidWidth_ : pieceWidth();
        for (qsizetype index = 0; index < qsizetype(cut_.spans.size()); ++index) {
            if (measuredAt_[index] != laidWidth_) {
                heights_[index] = estimate(pieceChars(index), width);
            }
        }
        relayout();
    }

    void relayout() {
        if (!isCut_) {
            total_ = restChars_ > 0 ? estimate(restChars_, pieceWidth()) : 0;
            return;
        }
        tops_.resize(heights_.size() + 1);
        qint64 top = 0;
        for (qsizetype index = 0; index < qsizetype(heights_.size()); ++index) {
            tops_[index] = int(std::min<qint64>(top, INT_MAX));
            top += heights_[index];
        }
        tops_.back() = int(std::min<qint64>(top, INT_MAX));
        total_ = tops_.back();
    }

    // The pieces overlapping [from, to) of this widget's height.
    std::pair<qsizetype, qsizetype> piecesIn(int from, int to) const {
        if (!isCut_ || cut_.spans.empty() || to <= from) {
            return {0, 0};
        }
        const auto first = std::upper_bound(tops_.begin(), tops_.end() - 1, from);
        const auto last = std::lower_bound(tops_.begin(), tops_.end() - 1, to);
        const qsizetype begin = std::max<qsizetype>(0, (first - tops_.begin()) - 1);
        return {begin, std::max(begin, qsizetype(last - tops_.begin()))};
    }

    // The rows of this widget its ancestors show, each widened by `margin` above and below.
    std::pair<int, int> shownRows(int margin) const {
        if (!isVisible()) {
            return {0, 0};
        }
        QRect view = rect();
        QPoint offset = pos();
        for (const QWidget* ancestor = parentWidget(); ancestor;
             ancestor = ancestor->parentWidget()) {
            view &= ancestor->rect().translated(-offset).adjusted(0, -margin, 0, margin);
            if (ancestor->isWindow()) {
                break;
            }
            offset += ancestor->pos();
        }
        return view.isEmpty() ? std::pair{0, 0} : std::pair{view.top(), view.bottom() + 1};
    }

    void refresh() {
        if (refreshing_) {
            return;
        }
        QScopedValueRollback guard(refreshing_, true);
        constexpr qint64 kSliceMs = 4;
        constexpr qsizetype kMostLive = 48;
        const int w = pieceWidth();
        bool changed = false;
        if (w != laidWidth_) {
            laidWidth_ = w;
            reestimate();
            changed = true;
        }
        // A screenful above and below what shows.
        const int margin = std::clamp(window() ? window()->height() : 800, 400, 2000);
        const auto [shownFrom, shownTo] = shownRows(0);
        const auto [nearFrom, nearTo] = shownRows(margin);
        auto [from, to] = piecesIn(nearFrom, nearTo);
        const qsizetype seenFrom = piecesIn(shownFrom, shownTo).first;
        if (to - from > kMostLive) {
            from = std::clamp(seenFrom - kMostLive / 4, from, to - kMostLive);
            to = from + kMostLive;
        }
        for (auto it = live_.begin(); it != live_.end();) {
            if (it->first < from || it->first >= to) {
                // Later: the piece may be inside one of its own handlers.
                it->second.widget->hide();
                it->second.widget->deleteLater();
                it = live_.erase(it);
            } else {
                ++it;
            }
        }
        // What shows first, then below it, then above it.
        std::vector<qsizetype> order;
        order.reserve(to - from);
        const qsizetype seenBegin = std::clamp(seenFrom, from, to);
        for (qsizetype index = seenBegin; index < to; ++index) {
            order.push_back(index);
        }
        for (qsizetype index = seenBegin - 1; index >= from; --index) {
            order.push_back(index);
        }
        QElapsedTimer clock;
        clock.start();
        bool left = false;
        for (const qsizetype index : order) {
            Live& live = live_[index];
            if (live.widget && live.width == w) {
                continue;
            }
            if (clock.elapsed() >= kSliceMs) {
                left = true;
                if (!live.widget) {
                    live_.erase(index);
                }
                break;
            }
            if (!live.widget) {
                DeltaContentOptions options = base_;
                options.content = pieceText(index);
                live.widget = new DeltaContent(&container_, std::move(options), this);
                live.widget->setProperty("pieceIndex", qlonglong(index));
            }
            live.width = w;
            const int height = live.widget->heightForWidth(w);
            if (measuredAt_[index] != w || heights_[index] != height) {
                learn(pieceChars(index), height, w);
                heights_[index] = height;
                measuredAt_[index] = w;
                changed = true;
            }
        }
        if (changed) {
            reestimate();
        }
        for (auto& [index, live] : live_) {
            live.widget->setGeometry(0, tops_[index], w, heights_[index]);
            if (live.widget->isHidden()) {
                live.widget->show();
            }
        }
        settled_ = isCut_ && !left;
        if (left) {
            timer_.start();
        }
        if (changed && grown_) {
            grown_();
        }
    }

    // The estimate follows the pieces laid out so far.
    void learn(qsizetype chars, int height, int width) {
        if (chars <= 0) {
            return;
        }
        learnedArea_ += double(height) * width;
        learnedChars_ += double(chars);
        areaPerChar_ = std::max(1.0, learnedArea_ / learnedChars_);
    }

    void watch() {
        unwatch();
        for (QWidget* ancestor = parentWidget(); ancestor; ancestor = ancestor->parentWidget()) {
            ancestor->installEventFilter(this);
            watched_.push_back(ancestor);
            if (ancestor->isWindow()) {
                break;
            }
        }
    }
    void unwatch() {
        for (const QPointer<QWidget>& ancestor : watched_) {
            if (ancestor) {
                ancestor->removeEventFilter(this);
            }
        }
        watched_.clear();
    }

    ProviderContainer& container_;
    DeltaContentOptions base_;
    std::function<void()> grown_;
    QTimer timer_;
    Cut cut_;
    qsizetype restChars_ = 0;
    bool isCut_ = false;
    bool settled_ = false;
    bool refreshing_ = false;
    bool rewatch_ = false;
    // Per piece: its height at laidWidth_ (measured or estimated), the width it was
    // measured at (0: estimated), and its top.
    std::vector<int> heights_;
    std::vector<int> measuredAt_;
    std::vector<int> tops_;
    std::map<qsizetype, Live> live_;
    std::vector<QPointer<QWidget>> watched_;
    int lineHeight_ = 1;
    qreal areaPerChar_ = 1;
    double learnedArea_ = 0;
    double learnedChars_ = 0;
    int laidWidth_ = -1;
    int targetWidth_ = -1;
    int total_ = 0;
};

MessageMoreLabelStyle messageMoreLabelStyle(const QWidget* context) {
    MessageMoreLabelStyle style;
    style.font = context ? context->font() : QFont();
    style.font.setPixelSize(AppTextScale::scaled(13));
    style.font.setWeight(QFont::DemiBold);
    style.color = appColors(context).accent;
    return style;
}

MessageMoreElement::MessageMoreElement(const QWidget* host, std::function<void()> onPress)
    : host_(host), onPress_(std::move(onPress)), style_(messageMoreLabelStyle(host)) {
}

void MessageMoreElement::setText(const QString& text) {
    if (text != text_) {
        text_ = text;
        line_ = PaintedTextLine();
    }
}

void MessageMoreElement::restyle() {
    style_ = messageMoreLabelStyle(host_);
    line_ = PaintedTextLine();
}

QSize MessageMoreElement::sizeHint() const {
    // As a label measures its one line: the text's box in a wide area.
    return bubbleTextBox(style_.font, host_->logicalDpiY(), text_, 2000, Qt::AlignLeft).size();
}

void MessageMoreElement::paint(QPainter& painter, const MessageRowLook&) const {
    painter.setPen(style_.color);
    if (!PaintedTextLine::isPlainLine(text_)) {
        painter.setFont(style_.font);
        painter.drawText(rect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextExpandTabs, text_);
        return;
    }
    if (line_.isNull()) {
        line_ = PaintedTextLine::shared(text_, style_.font, host_->layoutDirection(), host_);
    }
    line_.draw(painter, QRectF(rect));
}

void MessageMoreElement::press() {
    // Opening may rebuild the body and this part with it.
    const std::function<void()> onPress = onPress_;
    if (onPress) {
        onPress();
    }
}

int lineBreakCount(QStringView text) {
    int count = 0;
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text[i];
        if (c == u'\n') {
            ++count;
        } else if (c == u'\\' && i + 1 < size && text[i + 1] == u'n') {
            ++count;
            ++i;
        }
    }
    return count;
}

int longBodyChars(double width) {
    if (!std::isfinite(width) || width <= 0) {
        width = CollapsibleMessageBody::unboundedWidthPx;
    }
    return int(std::lround(width / 273.0 * 700.0));
}

// What the long-body rule needs of a text, worked out as far as a judgement needs it, so a
// body judged at several widths reads a long text once, and a text long by its length is
// never searched for line breaks.
struct LongBodyFacts {
    std::optional<bool> manyBreaks;
    // Readable length of a start cut between tokens (the whole text for a delta), and
    // whether that start is the whole text.
    qsizetype readableStart = -1;
    bool startIsWhole = false;
    qsizetype readableWhole = -1;
};

namespace {

bool hasManyBreaks(QStringView view) {
    // Line feeds and escaped "\n" never overlap; each count stops at the 13th break. A
    // search for one character is the fast one.
    int breaks = 0;
    for (qsizetype at = view.indexOf(u'\n'); at >= 0 && breaks <= 12;
         at = view.indexOf(u'\n', at + 1)) {
        ++breaks;
    }
    for (qsizetype at = view.indexOf(u'\\'); at >= 0 && breaks <= 12;
         at = view.indexOf(u'\\', at + 1)) {
        if (at + 1 < view.size() && view[at + 1] == u'n') {
            ++breaks;
            ++at;
        }
    }
    return breaks > 12;
}

bool judgeLongBody(const QString& text, int limit, LongBodyFacts& facts) {
    if (text.size() > limit) {
        if (facts.readableStart < 0) {
            // A plain start cut between tokens reads no longer than the whole text does;
            // 64 K characters cover every width a screen has.
            const QString start =
                text.startsWith(u'[') ? text : deltaLeadingContent(text, 1 << 16, INT_MAX);
            facts.startIsWhole = start.size() == text.size();
            facts.readableStart = deltaToReadableText(start).size();
        }
        if (facts.readableStart > limit) {
            return true;
        }
    }
    if (!facts.manyBreaks) {
        facts.manyBreaks = hasManyBreaks(text);
    }
    if (*facts.manyBreaks) {
        return true;
    }
    if (text.size() <= limit || facts.startIsWhole) {
        return false;
    }
    if (facts.readableWhole < 0) {
        facts.readableWhole = deltaToReadableText(text).size();
    }
    return facts.readableWhole > limit;
}

} // namespace

bool isLongBody(const QString& text, int limit) {
    LongBodyFacts facts;
    return judgeLongBody(text, limit, facts);
}

bool CollapsibleMessageBody::isLongAt(const QString& text, int width) {
    return isLongBody(text, longBodyChars(width > 0 ? width : unboundedWidthPx));
}

CollapsibleMessageBody::CollapsibleMessageBody(ProviderContainer& container, QString messageId,
                                               QString text, QWidget* body, QWidget* parent)
    : QWidget(parent), container_(container), messageId_(std::move(messageId)),
      text_(std::move(text)), body_(body), elementHost_(this, [this] { return elements(); }) {
    static const bool registered = [] {
        MessageElementHost::registerHostClass("CollapsibleMessageBody", [](QWidget* widget) {
            return &static_cast<CollapsibleMessageBody*>(widget)->elementHost_;
        });
        return true;
    }();
    Q_UNUSED(registered);
    long_ = longAt(unboundedWidthPx);
    // Clamped from the start: the whole text is never laid out for a body that folds it.
    applyLeading();
    // Parented once: a long body goes straight into its clip.
    if (long_) {
        makeClip();
    } else {
        body_->setParent(this);
    }
    // Sized before it shows: a child shown unsized in a parent without a layout first
    // takes its natural size, a full text layout that layoutChildren() replaces at once.
    body_->resize(unboundedWidthPx, 0);
    if (body_->isHidden()) {
        body_->show();
    }
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    container_.listen(expandedMessageIdsProvider, this, [this] { apply(); });
    apply();
}

void CollapsibleMessageBody::refill(QString messageId, QString text) {
    messageId_ = std::move(messageId);
    // The same buffer is the same text, without reading a long one through.
    if ((text.constData() != text_.constData() || text.size() != text_.size()) && text != text_) {
        delete pieces_;
        pieces_ = nullptr;
    }
    text_ = std::move(text);
    judgedWidth_ = -1;
    // A resize may not follow when the width stays, so judge at the current one.
    long_ = longAt(width() > 0 ? width() : unboundedWidthPx);
    apply();
    updateGeometry();
}

bool CollapsibleMessageBody::longAt(int width) const {
    const int limit = longBodyChars(width > 0 ? width : unboundedWidthPx);
    if (judgedWidth_ != limit) {
        if (!facts_ || factsOf_.constData() != text_.constData() ||
            factsOf_.size() != text_.size()) {
            factsOf_ = text_;
            facts_ = std::make_shared<LongBodyFacts>();
        }
        judgedWidth_ = limit;
        judgedLong_ = judgeLongBody(text_, limit, *facts_);
    }
    return judgedLong_;
}

int CollapsibleMessageBody::bodyHeight(int width) const {
    if (!body_) {
        return 0;
    }
    return body_->hasHeightForWidth() ? body_->heightForWidth(width) : body_->sizeHint().height();
}

int CollapsibleMessageBody::visibleBodyHeight(int width) const {
    const int full = bodyHeight(width);
    if (longAt(width) && !expanded_) {
        return std::min(full, clampHeightPx);
    }
    return full + (pieces_ ? pieces_->heightForWidth(width) : 0);
}

int CollapsibleMessageBody::heightForWidth(int width) const {
    int height = visibleBodyHeight(width);
    if (longAt(width)) {
        height += toggleGapPx + ensureToggle()->sizeHint().height();
    }
    return height;
}

QSize CollapsibleMessageBody::sizeHint() const {
    const int width = body_ ? body_->sizeHint().width() : 0;
    return {width, heightForWidth(width > 0 ? width : unboundedWidthPx)};
}

QSize CollapsibleMessageBody::minimumSizeHint() const {
    return {0, 0};
}

void CollapsibleMessageBody::resizeEvent(QResizeEvent*) {
    const bool wasLong = long_;
    long_ = longAt(width());
    applyLeading();
    layoutChildren();
    if (wasLong != long_) {
        updateGeometry();
    }
}

void CollapsibleMessageBody::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (long_ && !expanded_ && !clip_) {
        layoutChildren();
    }
}

std::vector<MessageLayoutElement*> CollapsibleMessageBody::elements() const {
    if (!toggleShown_ || !toggle_) {
        return {};
    }
    return {toggle_.get()};
}

bool CollapsibleMessageBody::event(QEvent* event) {
    return elementHost_.handle(event) || QWidget::event(event);
}

bool CollapsibleMessageBody::focusNextPrevChild(bool next) {
    return elementHost_.focusNext(next) || QWidget::focusNextPrevChild(next);
}

void CollapsibleMessageBody::paintEvent(QPaintEvent* event) {
    if (toggleShown_) {
        QPainter painter(this);
        elementHost_.paint(painter, event->rect(), MessageRowLook::of(this));
    }
}

void CollapsibleMessageBody::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
    if (event->type() == QEvent::PaletteChange && toggle_) {
        toggle_->restyle();
        update(toggle_->rect);
    }
    QWidget::changeEvent(event);
}

DeltaLeading CollapsibleMessageBody::leadingFor(const QFont& font, int width) {
    // Widths in steps, so a resize by a few pixels renders nothing again.
    constexpr int kWidthStep = 128;
    const int stepped = (std::max(width, 1) + kWidthStep - 1) / kWidthStep * kWidthStep;
    const QFontMetricsF metrics(font);
    // The lines the clamp shows and one it cuts; a line holds at most as many of the
    // narrowest characters as fit. A text of zero-width marks shows fewer lines, never
    // other text.
    // Lines are counted at three quarters of the font's spacing: the body's style may set a
    // larger size than the control's font.
    const int lines =
        int(std::ceil(clampHeightPx / std::max<qreal>(1, 0.75 * metrics.lineSpacing()))) + 1;
    qreal narrowest = metrics.horizontalAdvance(u' ');
    for (const QChar c : QStringLiteral("il.,'|!:;")) {
        narrowest = std::min(narrowest, metrics.horizontalAdvance(c));
    }
    const int perLine = int(std::ceil(stepped / std::max<qreal>(1, narrowest))) + 1;
    return DeltaLeading{lines * perLine, lines};
}

bool CollapsibleMessageBody::leadingHolds(const std::optional<DeltaLeading>& built,
                                          const QFont& font, int width) {
    // Lines do not depend on the width; the characters a line may hold grow with it.
    const DeltaLeading wanted = leadingFor(font, width);
    return built && built->lines == wanted.lines && built->chars >= wanted.chars;
}

std::optional<DeltaLeading> CollapsibleMessageBody::openedLeading(const QString& text) {
    if (showsInPieces(text)) {
        return DeltaLeading{deltaFirstPieceChars(text, pieceChars), INT_MAX};
    }
    return std::nullopt;
}

bool CollapsibleMessageBody::isOpened(ProviderContainer& container, const QString& messageId) {
    return container.read(expandedMessageIdsProvider).state().contains(messageId);
}

void CollapsibleMessageBody::setOpened(ProviderContainer& container, const QString& messageId,
                                       bool opened) {
    auto& holder = container.read(expandedMessageIdsProvider);
    if (holder.state().contains(messageId) == opened) {
        return;
    }
    QSet<QString> ids = holder.state();
    if (opened) {
        ids.insert(messageId);
    } else {
        ids.remove(messageId);
    }
    holder.set(std::move(ids));
}

bool CollapsibleMessageBody::showsInPieces(const QString& text) {
    return text.size() > piecesFromChars;
}

bool CollapsibleMessageBody::inPieces() const {
    return long_ && expanded_ && showsInPieces(text_) && qobject_cast<DeltaContent*>(body_.data());
}

int CollapsibleMessageBody::piecesShown() const {
    return pieces_ ? pieces_->liveCount() : 0;
}

int CollapsibleMessageBody::pieceCount() const {
    return pieces_ ? pieces_->pieceCount() : 0;
}

bool CollapsibleMessageBody::piecesComplete() const {
    return pieces_ && pieces_->isComplete();
}

void CollapsibleMessageBody::applyPieces() {
    if (!inPieces()) {
        delete pieces_;
        pieces_ = nullptr;
        return;
    }
    if (pieces_) {
        return;
    }
    auto* content = static_cast<DeltaContent*>(body_.data());
    pieces_ = new CollapsiblePieces(
        container_, content->options(), content->font(),
        [this] {
            updateGeometry();
            layoutChildren();
        },
        this);
    pieces_->setObjectName(QStringLiteral("collapsiblePieces"));
    pieces_->setTargetWidth(width() > 0 ? width() : unboundedWidthPx);
    pieces_->show();
    pieces_->start(text_, firstPieceChars_);
}

std::optional<DeltaLeading> CollapsibleMessageBody::leadingAt(int width) const {
    auto* content = qobject_cast<DeltaContent*>(body_.data());
    if (!content || !long_) {
        return std::nullopt;
    }
    if (expanded_) {
        if (!inPieces()) {
            return std::nullopt;
        }
        // Worked out once per text: the pieces follow on from exactly this start.
        if (firstPieceOf_.constData() != text_.constData() ||
            firstPieceOf_.size() != text_.size()) {
            firstPieceOf_ = text_;
            firstPieceChars_ = deltaFirstPieceChars(text_, pieceChars);
        }
        return DeltaLeading{firstPieceChars_, INT_MAX};
    }
    return leadingFor(content->font(), width);
}

QString plainLeadingText(const QString& text, const DeltaLeading& leading) {
    qsizetype end = std::min<qsizetype>(text.size(), std::max(0, leading.chars));
    int breaks = 0;
    for (qsizetype at = text.indexOf(u'\n'); at >= 0 && at < end;
         at = text.indexOf(u'\n', at + 1)) {
        if (++breaks > leading.lines) {
            end = at;
            break;
        }
    }
    if (end > 0 && end < text.size() && text.at(end - 1).isHighSurrogate()) {
        --end;
    }
    return end == text.size() ? text : text.left(end);
}

void CollapsibleMessageBody::applyLabelLeading(QLabel* label) {
    const std::optional<DeltaLeading> leading =
        long_ && !expanded_
            ? std::optional(leadingFor(label->font(), width() > 0 ? width() : unboundedWidthPx))
            : std::nullopt;
    // The same buffer is the same text, without reading a long one through.
    const bool sameText =
        labelTextOf_.constData() == text_.constData() && labelTextOf_.size() == text_.size();
    if (labelSet_ && sameText && labelLeading_ == leading) {
        return;
    }
    labelSet_ = true;
    labelTextOf_ = text_;
    labelLeading_ = leading;
    label->setText(leading ? plainLeadingText(text_, *leading) : text_);
}

void CollapsibleMessageBody::applyLeading() {
    if (auto* label = qobject_cast<QLabel*>(body_.data())) {
        applyLabelLeading(label);
        return;
    }
    auto* content = qobject_cast<DeltaContent*>(body_.data());
    if (!content) {
        return;
    }
    const std::optional<DeltaLeading> leading = leadingAt(width() > 0 ? width() : unboundedWidthPx);
    if (content->options().leading != leading) {
        DeltaContentOptions options = content->options();
        options.leading = leading;
        content->setOptions(std::move(options));
    }
    applyPieces();
}

void CollapsibleMessageBody::apply() {
    const bool expanded = isOpened(container_, messageId_);
    const bool changed = expanded != expanded_;
    expanded_ = expanded;
    applyLeading();
    retranslate();
    if (changed) {
        updateGeometry();
    }
    layoutChildren();
}

void CollapsibleMessageBody::toggleExpanded() {
    setOpened(container_, messageId_, !isOpened(container_, messageId_));
}

QWidget* CollapsibleMessageBody::clip() const {
    return clip_;
}

bool CollapsibleMessageBody::isFaded() const {
    return long_ && !expanded_;
}

void CollapsibleMessageBody::applyFade() {
    if (clip_) {
        clip_->setFaded(long_ && !expanded_);
    }
}

void CollapsibleMessageBody::makeClip() {
    clip_ = new CollapsibleFadeClip(this);
    clip_->setObjectName(QStringLiteral("collapsibleClip"));
    if (body_) {
        body_->setParent(clip_);
    }
    clip_->setBody(body_);
}

void CollapsibleMessageBody::ensureClip() {
    // Most bodies are short and never clamped; they are spared the box. One judged long
    // only while hidden (a layout pass at a width nobody sees) is spared it too: the box
    // is made when a clamped body shows. A body that has had it keeps it, so opening and
    // closing moves nothing between parents.
    if (clip_ || !long_ || expanded_ || !isVisible()) {
        return;
    }
    const bool bodyShown = body_ && !body_->isHidden();
    makeClip();
    if (bodyShown) {
        body_->show();
    }
    clip_->show();
}

void CollapsibleMessageBody::layoutChildren() {
    ensureClip();
    if (!testAttribute(Qt::WA_Resized)) {
        // Not laid out yet: its first size places the children. A body measured at the
        // size a new control starts with would be laid out at a width nobody paints at.
        showToggle();
        applyFade();
        return;
    }
    const int w = width() > 0 ? width() : unboundedWidthPx;
    const int visible = visibleBodyHeight(w);
    const int bodyH = bodyHeight(w);
    const int piecesH = pieces_ ? pieces_->heightForWidth(w) : 0;
    if (clip_) {
        clip_->setGeometry(0, 0, w, visible - piecesH);
    }
    if (body_) {
        body_->setGeometry(0, 0, w, bodyH);
    }
    if (pieces_) {
        pieces_->setTargetWidth(w);
        pieces_->setGeometry(0, bodyH, w, piecesH);
    }
    showToggle();
    if (long_) {
        const QRect placed(QPoint(0, visible + toggleGapPx), toggle_->sizeHint());
        if (placed != toggle_->rect) {
            update(toggle_->rect);
            toggle_->rect = placed;
            update(placed);
            elementHost_.relaidOut();
        }
    }
    applyFade();
}

void CollapsibleMessageBody::retranslate() {
    if (!toggle_) {
        return;
    }
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    const QString text = expanded_ ? texts.see_less() : texts.see_more();
    if (text != toggle_->text()) {
        toggle_->setText(text);
        update(toggle_->rect);
    }
}

MessageMoreElement* CollapsibleMessageBody::ensureToggle() const {
    if (!toggle_) {
        // Most bodies are short and never show it, so it is made when a body is long.
        auto* self = const_cast<CollapsibleMessageBody*>(this);
        toggle_ = std::make_unique<MessageMoreElement>(self, [self] { self->toggleExpanded(); });
        self->retranslate();
    }
    return toggle_.get();
}

void CollapsibleMessageBody::showToggle() {
    if (long_) {
        ensureToggle();
    }
    if (toggleShown_ != long_) {
        toggleShown_ = long_;
        if (toggle_) {
            update(toggle_->rect);
        }
        elementHost_.relaidOut();
    }
}
