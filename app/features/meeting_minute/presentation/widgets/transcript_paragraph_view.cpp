/*
 * Shows a text as a scrolling column of paragraphs and lays out exactly only those that are
 * needed. relayout gives each paragraph an estimated height and a top; ensureLaidOut later swaps
 * the estimate for the real height and moves what lies below. Painting and hit testing both call
 * relayout first, then ensureLaidOut for the paragraphs they touch. laidWidth_ marks the width in
 * use, and -1 forces a new pass. The selection is two spots, anchor_ and focus_, each a paragraph
 * index with an offset.
 */
#include "features/meeting_minute/presentation/widgets/transcript_paragraph_view.h"

#include "shared/theme/app_fonts.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTextOption>

#include <algorithm>
#include <cmath>

TranscriptParagraphView::TranscriptParagraphView(QWidget* parent)
    : TranscriptParagraphView(Style{}, parent) {
}

TranscriptParagraphView::TranscriptParagraphView(Style style, QWidget* parent)
    : QAbstractScrollArea(parent), style_(style) {
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setAutoFillBackground(false);
    AppFonts::apply(*viewport(), style_.pixelSize, QFont::Normal);
    verticalScrollBar()->setSingleStep(24);
}

TranscriptParagraphView::~TranscriptParagraphView() = default;

QStringList TranscriptParagraphView::splitParagraphs(const QString& transcript) {
    // The white space between the breaks may hold more breaks, so several blank lines count as one
    // separator. "A\n \nB\nC" gives "A" and "B\nC".
    static const QRegularExpression blankLine(QStringLiteral("\\n\\s*\\n"));
    QStringList paragraphs;
    for (const QString& part : transcript.split(blankLine)) {
        const QString trimmed = part.trimmed();
        if (!trimmed.isEmpty()) {
            paragraphs << trimmed;
        }
    }
    return paragraphs;
}

void TranscriptParagraphView::setTranscript(const QString& transcript) {
    QStringList next = splitParagraphs(transcript);
    // Compares the split paragraphs, so texts that differ only in their blank lines count as equal
    // and keep layout and selection.
    if (next == paragraphs_ && laidWidth_ >= 0) {
        return;
    }
    paragraphs_ = std::move(next);
    // Spots index into the paragraph list and would point at the wrong text, or past its end,
    // after a change.
    anchor_ = focus_ = {};
    laidWidth_ = -1;
    relayout();
    viewport()->update();
}

void TranscriptParagraphView::setTextColor(const QColor& color) {
    // The colour is applied while painting, so no new layout is needed.
    textColor_ = color;
    viewport()->update();
}

void TranscriptParagraphView::setContentPadding(int padding) {
    padding_ = padding;
    // Padding also shifts every top, so the pass must run even if the text width comes out the
    // same.
    laidWidth_ = -1;
    relayout();
}

int TranscriptParagraphView::textWidth() const {
    // Never below 1, as relayout divides by it: a viewport of 20 with a padding of 16 gives 1.
    return std::max(1, viewport()->width() - 2 * padding_);
}

int TranscriptParagraphView::contentHeight() const {
    return totalHeight_;
}

void TranscriptParagraphView::relayout() {
    const int width = textWidth();
    // Makes the call cheap enough for every paint and hit test. Past this point all exact layouts
    // are thrown away.
    if (width == laidWidth_) {
        return;
    }
    laidWidth_ = width;
    ++layoutPasses_;
    laidOut_ = 0;
    // Estimated from the length; a paragraph is laid out exactly when it first shows.
    const QFontMetricsF metrics(viewport()->font());
    const qreal charWidth = std::max<qreal>(1, metrics.averageCharWidth());
    const qreal lineHeight = std::ceil(style_.pixelSize * style_.lineHeight);
    laid_.clear();
    laid_.resize(static_cast<std::size_t>(paragraphs_.size()));
    int top = padding_;
    for (qsizetype i = 0; i < paragraphs_.size(); ++i) {
        // 100 characters of 7 px in a width of 300 need 2.33 lines, rounded up to 3; at a line
        // height of 24 that makes 72 px. An estimate is at least one line.
        const qreal lines =
            std::max<qreal>(1, std::ceil(paragraphs_[i].size() * charWidth / width));
        Laid& laid = laid_[static_cast<std::size_t>(i)];
        laid.top = top;
        laid.height = int(std::ceil(lines * lineHeight));
        top += laid.height + style_.gap;
    }
    // The loop adds a gap after the last paragraph too, which is taken off here. Heights 40 and 60
    // with gap 10 and padding 5 leave top at 125, so the total is 120.
    totalHeight_ = laid_.empty() ? 2 * padding_ : top - style_.gap + padding_;
    updateScrollBar();
}

void TranscriptParagraphView::ensureLaidOut(std::size_t index) {
    Laid& laid = laid_[index];
    if (laid.layout) {
        return;
    }
    const QFont font = viewport()->font();
    const QFontMetricsF metrics(font);
    const qreal lineHeight = std::ceil(style_.pixelSize * style_.lineHeight);
    // Centres the font in its line: a line height of 24 and a font height of 18 leave 3 px above.
    // A font taller than the line gets no offset.
    const qreal leading = std::max<qreal>(0, (lineHeight - metrics.height()) / 2);
    QTextOption option;
    // Breaks inside a word when it is wider than the line, since there is no horizontal scroll
    // bar.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    laid.layout = std::make_unique<QTextLayout>(paragraphs_[qsizetype(index)], font);
    laid.layout->setTextOption(option);
    laid.layout->setCacheEnabled(true);
    laid.layout->beginLayout();
    qreal y = 0;
    for (QTextLine line = laid.layout->createLine(); line.isValid();
         line = laid.layout->createLine()) {
        // Lines advance by the fixed line height, not by their natural height, so the total is the
        // line count times that height.
        line.setLineWidth(laidWidth_);
        line.setPosition(QPointF(0, y + leading));
        y += lineHeight;
    }
    laid.layout->endLayout();
    ++laidOut_;
    const int height = int(std::ceil(y));
    // An estimate of 72 that turns out to be 48 gives a shift of -24, and all later paragraphs
    // move up by it. This keeps the tops in order, which the binary searches depend on.
    const int shift = height - laid.height;
    laid.height = height;
    if (shift != 0) {
        for (std::size_t i = index + 1; i < laid_.size(); ++i) {
            laid_[i].top += shift;
        }
        totalHeight_ += shift;
    }
}

void TranscriptParagraphView::updateScrollBar() {
    QScrollBar* bar = verticalScrollBar();
    bar->setPageStep(viewport()->height());
    // The range is 0 when all the text fits, so there is nothing to scroll.
    bar->setRange(0, std::max(0, totalHeight_ - viewport()->height()));
}

void TranscriptParagraphView::paintEvent(QPaintEvent* event) {
    relayout();
    QPainter painter(viewport());
    painter.setPen(textColor_.isValid() ? textColor_ : palette().color(QPalette::Text));
    const int offset = verticalScrollBar()->value();
    // Moves the exposed area from viewport to content coordinates, the ones the tops are kept in.
    const QRect area = event->rect().translated(0, offset);
    const int totalBefore = totalHeight_;
    // The first paragraph that ends below the top of the area; the list is sorted by top.
    auto first = std::lower_bound(laid_.begin(), laid_.end(), area.top(),
                                  [](const Laid& l, int y) { return l.top + l.height < y; });
    int painted = 0;
    const Spot from = std::min(anchor_, focus_);
    const Spot to = std::max(anchor_, focus_);
    // Each top is read anew on every round because laying out a paragraph may have moved the ones
    // after it. The vector is not resized here, so the iterator stays valid.
    for (auto it = first; it != laid_.end() && it->top <= area.bottom(); ++it) {
        const int index = int(it - laid_.begin());
        ensureLaidOut(std::size_t(index));
        QList<QTextLayout::FormatRange> selections;
        if (hasSelection() && index >= from.paragraph && index <= to.paragraph) {
            // The first selected paragraph is marked from its offset, the last up to its offset,
            // and those between in full. A selection ending at offset 0 marks nothing in that last
            // paragraph.
            const int start = index == from.paragraph ? from.offset : 0;
            const int end = index == to.paragraph ? to.offset : int(paragraphs_[index].size());
            if (end > start) {
                QTextLayout::FormatRange range;
                range.start = start;
                range.length = end - start;
                range.format.setBackground(palette().color(QPalette::Highlight));
                range.format.setForeground(palette().color(QPalette::HighlightedText));
                selections.push_back(range);
            }
        }
        it->layout->draw(&painter, QPointF(padding_, it->top - offset), selections);
        ++painted;
    }
    lastPainted_ = painted;
    // Real heights found during this paint may have changed the total, so the scroll range is
    // corrected once after the loop.
    if (totalHeight_ != totalBefore) {
        updateScrollBar();
    }
}

void TranscriptParagraphView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    relayout();
    // relayout returns early when only the height changed, yet the page step and range depend on
    // that height.
    updateScrollBar();
}

void TranscriptParagraphView::changeEvent(QEvent* event) {
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::LanguageChange) {
        // The width is still the same, so without this reset relayout would return at once and
        // keep the old measurements.
        laidWidth_ = -1;
        relayout();
        viewport()->update();
    }
}

void TranscriptParagraphView::setSelectable(bool selectable) {
    selectable_ = selectable;
    setFocusPolicy(selectable ? Qt::ClickFocus : Qt::NoFocus);
    viewport()->setCursor(selectable ? Qt::IBeamCursor : Qt::ArrowCursor);
    if (!selectable) {
        clearSelection();
    }
}

// Maps a viewport point to a paragraph and offset. It may lay out the paragraph it hits, and so
// move the ones below.
TranscriptParagraphView::Spot TranscriptParagraphView::spotAt(const QPoint& viewportPoint) {
    relayout();
    if (laid_.empty()) {
        return {};
    }
    const int y = viewportPoint.y() + verticalScrollBar()->value();
    auto it = std::lower_bound(laid_.begin(), laid_.end(), y,
                               [](const Laid& l, int value) { return l.top + l.height < value; });
    // Below the last paragraph the spot is the end of the text, so dragging past the bottom
    // selects to the end.
    if (it == laid_.end()) {
        return {int(laid_.size()) - 1, int(paragraphs_.back().size())};
    }
    const int index = int(it - laid_.begin());
    ensureLaidOut(std::size_t(index));
    const Laid& laid = laid_[std::size_t(index)];
    // The point lies above this paragraph, in the padding or the gap before it, so its start is
    // used.
    if (y < laid.top) {
        return {index, 0};
    }
    const qreal localY = y - laid.top;
    const qreal localX = viewportPoint.x() - padding_;
    for (int i = 0; i < laid.layout->lineCount(); ++i) {
        const QTextLine line = laid.layout->lineAt(i);
        // The last line also takes any point further down, as happens when the real layout is
        // shorter than the estimate the search used.
        if (localY < line.y() + line.height() + 1 || i == laid.layout->lineCount() - 1) {
            return {index, line.xToCursor(localX)};
        }
    }
    return {index, int(paragraphs_[index].size())};
}

QString TranscriptParagraphView::selectedText() const {
    if (!hasSelection()) {
        return {};
    }
    const Spot from = std::min(anchor_, focus_);
    const Spot to = std::max(anchor_, focus_);
    QStringList parts;
    for (int i = from.paragraph; i <= to.paragraph && i < paragraphs_.size(); ++i) {
        // Cuts each paragraph as paintEvent marks it. From offset 3 in "Hello" to offset 2 in
        // "World", the result is "lo" and "Wo" with a blank line between.
        const int start = i == from.paragraph ? from.offset : 0;
        const int end = i == to.paragraph ? to.offset : int(paragraphs_[i].size());
        parts << paragraphs_[i].mid(start, end - start);
    }
    return parts.join(QStringLiteral("\n\n"));
}

void TranscriptParagraphView::selectAll() {
    if (paragraphs_.isEmpty()) {
        return;
    }
    anchor_ = {};
    focus_ = {int(paragraphs_.size()) - 1, int(paragraphs_.back().size())};
    viewport()->update();
}

void TranscriptParagraphView::clearSelection() {
    // Repaints only when something was highlighted. The reset below runs in any case, so a spot
    // left by a plain click is cleared too.
    if (hasSelection()) {
        anchor_ = focus_ = {};
        viewport()->update();
    }
    anchor_ = focus_ = {};
}

void TranscriptParagraphView::mousePressEvent(QMouseEvent* event) {
    if (!selectable_ || event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    // Both ends start at the same spot, so a plain click removes the old selection.
    anchor_ = focus_ = spotAt(event->position().toPoint());
    selecting_ = true;
    viewport()->update();
}

void TranscriptParagraphView::mouseMoveEvent(QMouseEvent* event) {
    if (!selecting_) {
        QAbstractScrollArea::mouseMoveEvent(event);
        return;
    }
    focus_ = spotAt(event->position().toPoint());
    viewport()->update();
}

void TranscriptParagraphView::mouseReleaseEvent(QMouseEvent* event) {
    if (!selecting_) {
        QAbstractScrollArea::mouseReleaseEvent(event);
        return;
    }
    selecting_ = false;
    focus_ = spotAt(event->position().toPoint());
    viewport()->update();
}

void TranscriptParagraphView::keyPressEvent(QKeyEvent* event) {
    if (selectable_ && event->matches(QKeySequence::Copy)) {
        // With nothing selected the clipboard stays as it is, but the key is still consumed.
        if (hasSelection()) {
            QApplication::clipboard()->setText(selectedText());
        }
        return;
    }
    if (selectable_ && event->matches(QKeySequence::SelectAll)) {
        selectAll();
        return;
    }
    QAbstractScrollArea::keyPressEvent(event);
}

void TranscriptParagraphView::contextMenuEvent(QContextMenuEvent* event) {
    if (!selectable_) {
        QAbstractScrollArea::contextMenuEvent(event);
        return;
    }
    // The same entries and shortcuts as the toolkit's own read-only text menu.
    QMenu menu(this);
    // The labels use the translation context of Qt's own text control, so they follow Qt's
    // translations where those are loaded.
    QAction* copy = menu.addAction(QApplication::translate("QWidgetTextControl", "&Copy"), this,
                                   [this] { QApplication::clipboard()->setText(selectedText()); });
    copy->setShortcut(QKeySequence::Copy);
    copy->setEnabled(hasSelection());
    menu.addSeparator();
    QAction* all = menu.addAction(QApplication::translate("QWidgetTextControl", "Select All"), this,
                                  [this] { selectAll(); });
    all->setShortcut(QKeySequence::SelectAll);
    all->setEnabled(!paragraphs_.isEmpty());
    // exec blocks until the menu closes, which is why the menu can live on the stack.
    menu.exec(event->globalPos());
}
