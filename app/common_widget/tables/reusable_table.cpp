/*
 * Combines a painted grid, a custom header and a caller's row builder into a striped table with an
 * optional number column. Setters that alter structure or row height go through rebuild, which
 * sets up columns, titles, fonts and cells and then sizes the columns; changes of data or paging
 * take the shorter refreshRows path. Column widths are either taken as given (scrollable) or
 * shared out over the viewport, and the shared ones are worked out again when the viewport is
 * resized.
 */
#include "common_widget/tables/reusable_table.h"

#include "common_widget/tables/column_shares.h"
#include "common_widget/tables/painted_table_view.h"
#include "common_widget/tables/table_header_view.h"
#include "common_widget/tables/table_rows_model.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/widgets_texts.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"

#include <QEvent>
#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {
constexpr int kReusableTableBorder = 2;
constexpr QRgb kLightOddRow = 0xFFEBEDFF;
} // namespace

ReusableTable::ReusableTable(QList<HorizontalHeaderModel> headers, RowBuilder rowBuilder,
                             int rowCount, QWidget* parent)
    : QWidget(parent), headers_(std::move(headers)), rowBuilder_(std::move(rowBuilder)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    view_ = new PaintedTableView(this);
    header_ = new TableHeaderView(view_);
    view_->setHorizontalHeader(header_);
    header_->setSectionResizeMode(QHeaderView::Fixed);
    layout->addWidget(view_);
    view_->viewport()->installEventFilter(this);
    view_->rows()->setRowBuilder([this](int row) {
        QList<TableCell> cells;
        // The number cell goes in front of the caller's cells, so header i sits in column i + 1
        // while numbers are shown. rebuild and updateWidths count the same shift.
        if (showRowNumber_) {
            TableCell number = TableCell::ofText(QString::number(rowNumber(row)));
            number.alignment = Qt::AlignRight | Qt::AlignVCenter;
            cells.append(number);
        }
        if (rowBuilder_) {
            cells.append(rowBuilder_(row));
        }
        return cells;
    });
    view_->setCellDecoration([this](QPainter& painter, const QRect& rect, int row, int column) {
        const AppThemeData& theme = ThemeController::themeOf(this);
        // Odd indices (the second, fourth... row) are tinted.
        QColor fill = theme.colorScheme.surface;
        if (row % 2 == 1) {
            fill = theme.isDark() ? theme.colorScheme.onSurface : QColor::fromRgba(kLightOddRow);
            // In dark mode the tint is the text colour at 5% opacity, so the opaque surface has to
            // be laid under it first.
            if (theme.isDark()) {
                fill.setAlphaF(0.05);
                painter.fillRect(rect, theme.colorScheme.surface);
            }
        }
        painter.fillRect(rect, fill);
        QColor border = borderColor_;
        // Scales the colour's own opacity rather than replacing it: 1.0 becomes 0.2 and 0.5
        // becomes 0.1.
        border.setAlphaF(border.alphaF() * 0.2);
        // The border is translucent, so strips that overlapped would show darker corners. In a 100
        // × 40 cell the left strip covers x 0 to 1 at full height, the bottom one x 2 to 99 at y
        // 38 to 39, and the last column's right one x 98 to 99 down to y 37. Other columns leave
        // their right edge to the next cell's left strip.
        painter.fillRect(QRect(rect.left(), rect.top(), kReusableTableBorder, rect.height()),
                         border);
        painter.fillRect(QRect(rect.left() + kReusableTableBorder,
                               rect.bottom() - kReusableTableBorder + 1,
                               rect.width() - kReusableTableBorder, kReusableTableBorder),
                         border);
        if (column == view_->rows()->columnCount() - 1) {
            painter.fillRect(QRect(rect.right() - kReusableTableBorder + 1, rect.top(),
                                   kReusableTableBorder, rect.height() - kReusableTableBorder),
                             border);
        }
    });
    // The row count and the translated number title have to be in place first, as rebuild measures
    // the rows and writes the title into the header.
    view_->rows()->setRowCount(rowCount);
    retranslate();
    rebuild();
}

void ReusableTable::setHeaders(QList<HorizontalHeaderModel> headers) {
    headers_ = std::move(headers);
    rebuild();
}

void ReusableTable::setRowCount(int rowCount) {
    view_->rows()->setRowCount(rowCount);
    refreshRows();
}

void ReusableTable::refreshRows() {
    view_->rows()->rebuildRows();
    // New values may need other widths.
    updateWidths();
}

void ReusableTable::setRowHeight(qreal height) {
    rowHeight_ = height;
    rebuild();
}

void ReusableTable::setHeaderHeight(qreal height) {
    headerHeight_ = height;
    rebuild();
}

void ReusableTable::setScrollable(bool scrollable) {
    scrollable_ = scrollable;
    rebuild();
}

void ReusableTable::setShowRowNumber(bool show) {
    showRowNumber_ = show;
    rebuild();
}

void ReusableTable::setPage(int page, int perPage) {
    // Both values are held to at least 1, so the offset in rowNumber cannot go negative.
    page_ = std::max(1, page);
    perPage_ = std::max(1, perPage);
    refreshRows();
}

void ReusableTable::setContinuousNumbering(bool continuous) {
    continuous_ = continuous;
    refreshRows();
}

void ReusableTable::setBorderColor(const QColor& color) {
    borderColor_ = color;
    // The decoration reads the colour at paint time, so a repaint is enough and no cell needs
    // rebuilding.
    view_->viewport()->update();
}

int ReusableTable::rowNumber(int row) const {
    // Row index 4 on page 3 with 20 rows per page is number 4 + 2 * 20 + 1 = 45 when numbering is
    // continuous, and 5 otherwise.
    return continuous_ ? row + (page_ - 1) * perPage_ + 1 : row + 1;
}

QList<int> ReusableTable::columnWidths() const {
    QList<int> widths;
    for (int i = 0; i < view_->rows()->columnCount(); ++i) {
        widths.append(view_->columnWidth(i));
    }
    return widths;
}

QScrollBar* ReusableTable::verticalScrollBar() const {
    return view_->verticalScrollBar();
}

void ReusableTable::rebuild() {
    TableRowsModel* rows = view_->rows();
    rows->setColumnCount(int(headers_.size()) + (showRowNumber_ ? 1 : 0));
    view_->verticalHeader()->setDefaultSectionSize(qRound(rowHeight_));
    view_->verticalHeader()->setMinimumSectionSize(1);
    header_->setFixedHeight(qRound(headerHeight_));
    view_->setHorizontalScrollBarPolicy(scrollable_ ? Qt::ScrollBarAsNeeded
                                                    : Qt::ScrollBarAlwaysOff);
    QStringList titles;
    QList<Qt::Alignment> alignments;
    if (showRowNumber_) {
        titles.append(numberTitle_);
        alignments.append(Qt::AlignCenter);
    }
    for (const HorizontalHeaderModel& column : std::as_const(headers_)) {
        titles.append(column.title);
        alignments.append(column.alignment);
    }
    header_->setTitles(titles, alignments);
    // Fonts and cells both come before updateWidths, which measures the cell texts in the current
    // font; the other way round, columns would be sized for the old content.
    updateLook();
    rows->rebuildRows();
    updateWidths();
}

// Applies what the header and the cell font take from the theme. Row fills need nothing here
// because the decoration asks for the theme at each paint.
void ReusableTable::updateLook() {
    const AppThemeData& theme = ThemeController::themeOf(this);
    TableHeaderView::Look look;
    look.fill = QColor::fromRgba(kBrandColor);
    look.textColor = Qt::white;
    look.font = AppTheme::font(theme, AppTextStyle{14, 500, 1.3});
    header_->setLook(look);
    view_->setCellFont(AppTheme::font(theme, AppTextStyle{14, 400, 1.3}));
}

void ReusableTable::updateWidths() {
    const int offset = showRowNumber_ ? 1 : 0;
    if (showRowNumber_) {
        view_->setColumnWidth(0, kRowNumberWidth);
    }
    // Scrollable tables use the header widths as they are, and isExpanded and flex have no effect.
    if (scrollable_) {
        for (int i = 0; i < headers_.size(); ++i) {
            view_->setColumnWidth(i + offset, qRound(headers_.at(i).width));
        }
        return;
    }
    qreal fixed = showRowNumber_ ? kRowNumberWidth : 0;
    QList<int> flexes;
    QList<int> needs;
    for (int i = 0; i < headers_.size(); ++i) {
        const HorizontalHeaderModel& column = headers_.at(i);
        if (!column.isExpanded) {
            fixed += column.width;
            continue;
        }
        // A negative flex counts as 0. Flexes and needs are filled in step, one entry for each
        // expanded column.
        flexes.append(std::max(0, column.flex));
        // What the title and the cells need, so that room moves to where values are cut.
        const int cells = view_->naturalColumnWidth(i + offset);
        // Passes -1 on for a column with an unmeasurable cell, instead of letting the title's
        // width stand in for the column's need.
        needs.append(cells < 0 ? -1 : std::max(cells, header_->naturalWidth(i + offset)));
    }
    // With a viewport of 800 px, no number column and fixed columns of 120 and 80, 600 px are left
    // to share. Fixed columns wider than the viewport leave 0.
    const int free = std::max(0, view_->viewport()->width() - qRound(fixed));
    const QList<int> shared = shareColumnWidths(free, flexes, needs);
    // Counts expanded columns alone, because shared has no entries for fixed ones. For expanded,
    // fixed, expanded, the columns take shared 0, their own width and shared 1.
    int next = 0;
    for (int i = 0; i < headers_.size(); ++i) {
        const HorizontalHeaderModel& column = headers_.at(i);
        view_->setColumnWidth(i + offset,
                              column.isExpanded ? shared.at(next++) : qRound(column.width));
    }
}

bool ReusableTable::eventFilter(QObject* watched, QEvent* event) {
    // Shares follow the viewport, which shrinks when the scroll bar appears.
    if (watched == view_->viewport() && event->type() == QEvent::Resize && !scrollable_) {
        updateWidths();
    }
    // The resize is just observed; the base filter returns false, so the viewport still handles
    // it.
    return QWidget::eventFilter(watched, event);
}

void ReusableTable::retranslate() {
    numberTitle_ = AppLocalizations::orEnglish(this).widgetTexts().table_row_number();
}

void ReusableTable::changeEvent(QEvent* event) {
    // The number title lives in the header's title list, so a new language needs a full rebuild,
    // with the text fetched first.
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
        rebuild();
    } else if (event->type() == QEvent::PaletteChange) {
        updateLook();
    }
    QWidget::changeEvent(event);
}
