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

void TranscriptParagraphView::relayout() {
    const int width = textWidth();
    if (width == laidWidth_) {
        return;
    }
    laidWidth_ = width;
    ++layoutPasses_;
    const QFont font = viewport()->font();
    const QFontMetricsF metrics(font);
    const qreal lineHeight = std::ceil(textPixelSize * lineHeightFactor);
    const qreal leading = std::max<qreal>(0, (lineHeight - metrics.height()) / 2);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    laid_.clear();
    laid_.reserve(static_cast<std::size_t>(paragraphs_.size()));
    int top = padding_;
    for (const QString& paragraph : paragraphs_) {
        auto layout = std::make_unique<QTextLayout>(paragraph, font);
        layout->setTextOption(option);
        layout->setCacheEnabled(true);
        layout->beginLayout();
        qreal y = 0;
        for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
            line.setLineWidth(width);
            line.setPosition(QPointF(0, y + leading));
            y += lineHeight;
        }
        layout->endLayout();
        const int height = int(std::ceil(y));
        laid_.push_back(Laid{std::move(layout), top, height});
        top += height + paragraphGap;
    }
    totalHeight_ = laid_.empty() ? 2 * padding_ : top - paragraphGap + padding_;
    updateScrollBar();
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
    // The first paragraph that ends below the top of the area; the list is sorted by top.
    auto first = std::lower_bound(laid_.begin(), laid_.end(), area.top(),
                                  [](const Laid& l, int y) { return l.top + l.height < y; });
    int painted = 0;
    for (auto it = first; it != laid_.end() && it->top <= area.bottom(); ++it) {
        it->layout->draw(&painter, QPointF(padding_, it->top - offset));
        ++painted;
    }
    lastPainted_ = painted;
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
