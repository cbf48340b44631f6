/*
 * Paints a table's header as one continuous filled band with the titles drawn over it. paintEvent
 * lays the band down first, then the base class walks the sections and calls paintSection for the
 * text. The titles are kept here for painting and also pushed to a TableRowsModel, so setTitles
 * and setModel may come in either order. naturalWidth measures with the same text, font and
 * margins that paintSection uses; the two must stay in step, or a column sized by it would elide
 * its title.
 */
#include "common_widget/tables/table_header_view.h"

#include "common_widget/tables/table_rows_model.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

TableHeaderView::TableHeaderView(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {
    setSectionResizeMode(QHeaderView::Fixed);
    setHighlightSections(false);
    setSectionsClickable(false);
}

void TableHeaderView::setLook(const Look& look) {
    look_ = look;
    viewport()->update();
}

void TableHeaderView::setTitles(QStringList titles, QList<Qt::Alignment> alignments) {
    titles_ = std::move(titles);
    alignments_ = std::move(alignments);
    shareTitles();
    viewport()->update();
}

void TableHeaderView::setModel(QAbstractItemModel* model) {
    QHeaderView::setModel(model);
    shareTitles();
}

void TableHeaderView::shareTitles() {
    // Any other model, or none, is skipped and the header still paints from titles_. The titles go
    // over in their original case, not upper-cased.
    if (auto* rows = qobject_cast<TableRowsModel*>(model())) {
        rows->setHeaderTitles(titles_);
    }
}

void TableHeaderView::setSectionMargins(std::function<QMargins(int)> margins) {
    margins_ = std::move(margins);
    viewport()->update();
}

QString TableHeaderView::shownTitle(int section) const {
    const QString title = titles_.value(section);
    return look_.uppercase ? title.toUpper() : title;
}

QMargins TableHeaderView::sectionMargins(int section) const {
    return margins_ ? margins_(section) : QMargins(8, 0, 8, 0);
}

int TableHeaderView::naturalWidth(int section) const {
    const QMargins margins = sectionMargins(section);
    // A title 60.2 px wide with the default margins gives 61 + 1 + 8 + 8 = 78.
    const qreal title = QFontMetricsF(look_.font).horizontalAdvance(shownTitle(section));
    // A pixel over: elision compares the text with whole pixels.
    return int(std::ceil(title)) + 1 + margins.left() + margins.right();
}

void TableHeaderView::paintEvent(QPaintEvent* event) {
    {
        // The painter sits in its own block so that it ends before the base class opens another
        // one on the same viewport.
        QPainter painter(viewport());
        painter.setRenderHint(QPainter::Antialiasing);
        // The band scrolls with the sections: a length of 600 at offset 100 spans x from -100 to
        // 500, ending with the last column.
        const int used = length() - offset();
        const QRectF band(-offset(), 0, std::max(used + offset(), 0), height());
        const qreal r = look_.cornerRadius;
        // Rounded at the top, square at the bottom.
        QPainterPath path;
        path.addRoundedRect(band, r, r);
        path.addRect(band.adjusted(0, band.height() / 2, 0, 0));
        // The two shapes overlap in the lower half; the default odd-even rule would leave a hole
        // there.
        path.setFillRule(Qt::WindingFill);
        painter.fillPath(path.simplified(), look_.fill);
        if (look_.bottomLine.alpha() > 0) {
            painter.fillRect(QRectF(band.left(), band.bottom() - 1, band.width(), 1),
                             look_.bottomLine);
        }
    }
    QHeaderView::paintEvent(event);
}

void TableHeaderView::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
    painter->save();
    QFont font = look_.font;
    painter->setFont(font);
    painter->setPen(look_.textColor);
    const QRect content = rect.marginsRemoved(sectionMargins(logicalIndex));
    const QString title = painter->fontMetrics().elidedText(shownTitle(logicalIndex),
                                                            Qt::ElideRight, content.width());
    painter->drawText(
        content, int(alignments_.value(logicalIndex, Qt::AlignLeft | Qt::AlignVCenter)), title);
    painter->restore();
}
