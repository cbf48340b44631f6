#include "features/meeting_minute/presentation/widgets/transcript_paragraph_view.h"

#include "shared/theme/app_fonts.h"

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTextOption>

#include <algorithm>
#include <cmath>

TranscriptParagraphView::TranscriptParagraphView(QWidget* parent) : QAbstractScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setAutoFillBackground(false);
    AppFonts::apply(*viewport(), textPixelSize, QFont::Normal);
    verticalScrollBar()->setSingleStep(24);
}

TranscriptParagraphView::~TranscriptParagraphView() = default;

QStringList TranscriptParagraphView::splitParagraphs(const QString& transcript) {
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
    if (next == paragraphs_ && laidWidth_ >= 0) {
        return;
    }
    paragraphs_ = std::move(next);
    laidWidth_ = -1;
    relayout();
    viewport()->update();
}

void TranscriptParagraphView::setTextColor(const QColor& color) {
    textColor_ = color;
    viewport()->update();
}

void TranscriptParagraphView::setContentPadding(int padding) {
    padding_ = padding;
    laidWidth_ = -1;
    relayout();
}

int TranscriptParagraphView::textWidth() const {
    return std::max(1, viewport()->width() - 2 * padding_);
}

int TranscriptParagraphView::contentHeight() const {
    return totalHeight_;
}

namespace {

qreal paragraphLineHeight() {
    return std::ceil(TranscriptParagraphView::textPixelSize *
                     TranscriptParagraphView::lineHeightFactor);
}

} // namespace

void TranscriptParagraphView::relayout() {
    const int width = textWidth();
    if (width == laidWidth_) {
        return;
    }
    laidWidth_ = width;
    ++layoutPasses_;
    laidOut_ = 0;
    // Estimated from the length; a paragraph is laid out exactly when it first shows.
    const QFontMetricsF metrics(viewport()->font());
    const qreal charWidth = std::max<qreal>(1, metrics.averageCharWidth());
    const qreal lineHeight = paragraphLineHeight();
    laid_.clear();
    laid_.resize(static_cast<std::size_t>(paragraphs_.size()));
    int top = padding_;
    for (qsizetype i = 0; i < paragraphs_.size(); ++i) {
        const qreal lines = std::max<qreal>(1, std::ceil(paragraphs_[i].size() * charWidth / width));
        Laid& laid = laid_[static_cast<std::size_t>(i)];
        laid.top = top;
        laid.height = int(std::ceil(lines * lineHeight));
        top += laid.height + paragraphGap;
    }
    totalHeight_ = laid_.empty() ? 2 * padding_ : top - paragraphGap + padding_;
    updateScrollBar();
}

void TranscriptParagraphView::ensureLaidOut(std::size_t index) {
    Laid& laid = laid_[index];
    if (laid.layout) {
        return;
    }
    const QFont font = viewport()->font();
    const QFontMetricsF metrics(font);
    const qreal lineHeight = paragraphLineHeight();
    const qreal leading = std::max<qreal>(0, (lineHeight - metrics.height()) / 2);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    laid.layout = std::make_unique<QTextLayout>(paragraphs_[qsizetype(index)], font);
    laid.layout->setTextOption(option);
    laid.layout->setCacheEnabled(true);
    laid.layout->beginLayout();
    qreal y = 0;
    for (QTextLine line = laid.layout->createLine(); line.isValid();
         line = laid.layout->createLine()) {
        line.setLineWidth(laidWidth_);
        line.setPosition(QPointF(0, y + leading));
        y += lineHeight;
    }
    laid.layout->endLayout();
    ++laidOut_;
    const int height = int(std::ceil(y));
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
    bar->setRange(0, std::max(0, totalHeight_ - viewport()->height()));
}

void TranscriptParagraphView::paintEvent(QPaintEvent* event) {
    relayout();
    QPainter painter(viewport());
    painter.setPen(textColor_.isValid() ? textColor_ : palette().color(QPalette::Text));
    const int offset = verticalScrollBar()->value();
    const QRect area = event->rect().translated(0, offset);
    const int totalBefore = totalHeight_;
    // The first paragraph that ends below the top of the area; the list is sorted by top.
    auto first = std::lower_bound(laid_.begin(), laid_.end(), area.top(),
                                  [](const Laid& l, int y) { return l.top + l.height < y; });
    int painted = 0;
    for (auto it = first; it != laid_.end() && it->top <= area.bottom(); ++it) {
        ensureLaidOut(std::size_t(it - laid_.begin()));
        it->layout->draw(&painter, QPointF(padding_, it->top - offset));
        ++painted;
    }
    lastPainted_ = painted;
    if (totalHeight_ != totalBefore) {
        updateScrollBar();
    }
}

void TranscriptParagraphView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    relayout();
    updateScrollBar();
}

void TranscriptParagraphView::changeEvent(QEvent* event) {
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::LanguageChange) {
        laidWidth_ = -1;
        relayout();
        viewport()->update();
    }
}
