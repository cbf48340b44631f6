/*
 * Ties a painted view, its header and its row model to the caller's builders through callbacks.
 * Each row's cells are fitted to the column count before the trailing cell is added, and the
 * widths are shared out of the viewport's width by flex and content. Structural changes go through
 * `rebuild`, which sets columns, titles, look and rows in turn; colour changes only refresh the
 * look or repaint. The row's end paddings are part of the first and last columns, so cell margins
 * and column widths must agree on them.
 */
#include "common_widget/tables/common_data_table.h"

#include "common_widget/tables/column_shares.h"
#include "common_widget/tables/painted_table_view.h"
#include "common_widget/tables/table_header_view.h"
#include "common_widget/tables/table_rows_model.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QVBoxLayout>

namespace {
constexpr int kHeaderPaddingH = 16;
constexpr int kHeaderPaddingV = 12;
const QMargins kDefaultRowPadding(16, 12, 16, 12);
} // namespace

QColor dataTableDividerColor(const QWidget* context) {
    const AppThemeData& theme = ThemeController::themeOf(context);
    return theme.isDark() ? theme.colorScheme.surfaceContainerHigh() : QColor(0xFFDFE2FF);
}

QColor dataTableHeaderColor(const QWidget* context) {
    const AppThemeData& theme = ThemeController::themeOf(context);
    return theme.isDark() ? theme.colorScheme.surfaceContainerLow() : QColor(0xFFFAFAFE);
}

CommonDataTable::CommonDataTable(QList<CommonTableColumn> columns, int rowCount,
                                 CellsBuilder cellsBuilder, QWidget* parent)
    : QWidget(parent), columns_(std::move(columns)), cellsBuilder_(std::move(cellsBuilder)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    view_ = new PaintedTableView(this);
    header_ = new TableHeaderView(view_);
    view_->setHorizontalHeader(header_);
    view_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    layout->addWidget(view_);
    // The viewport's resizes are watched rather than the table's own, because the widths are
    // shared out of the viewport's width.
    view_->viewport()->installEventFilter(this);
    // The callbacks read the members when they are called, so later setters need not install them
    // again.
    view_->rows()->setRowBuilder([this](int row) {
        QList<TableCell> cells = cellsBuilder_ ? cellsBuilder_(row) : QList<TableCell>();
        // Pad or cut to the columns so the trailing cell lands in its column.
        cells.resize(columns_.size());
        // The trailing cell is added even without a builder, so that each row has `columnCount`
        // cells.
        if (trailingWidth_ > 0) {
            cells.append(trailingBuilder_ ? trailingBuilder_(row) : TableCell());
        }
        return cells;
    });
    view_->setCellMargins([this](int column) { return marginsOf(column, false); });
    header_->setSectionMargins([this](int column) { return marginsOf(column, true); });
    view_->setCellDecoration([this](QPainter& painter, const QRect& rect, int row, int) {
        if (rowColorBuilder_) {
            const QColor fill = rowColorBuilder_(row);
            if (fill.isValid()) {
                painter.fillRect(rect, fill);
            }
        }
        // The divider takes the bottom pixel row of the cell and comes after the fill, which would
        // otherwise cover it.
        painter.fillRect(QRect(rect.left(), rect.bottom(), rect.width(), 1),
                         dividerColor_.value_or(dataTableDividerColor(this)));
    });
    view_->rows()->setRowCount(rowCount);
    rebuild();
}

int CommonDataTable::columnCount() const {
    // The trailing column exists exactly while its width is above 0, so the index of the last
    // column shifts with it.
    return int(columns_.size()) + (trailingWidth_ > 0 ? 1 : 0);
}

QMargins CommonDataTable::padding() const {
    return rowPadding_.value_or(kDefaultRowPadding);
}

QMargins CommonDataTable::marginsOf(int column, bool header) const {
    // The row's padding sits at its two ends; columns meet without a gap.
    const int left = header ? kHeaderPaddingH : padding().left();
    const int right = header ? kHeaderPaddingH : padding().right();
    const int last = columnCount() - 1;
    // With three columns and the default padding, the first gets 16 on its left, the second
    // nothing and the third 16 on its right. The vertical padding is left out here because it goes
    // into the row and header heights.
    return QMargins(column == 0 ? left : 0, 0, column == last ? right : 0, 0);
}

void CommonDataTable::setRowCount(int rowCount) {
    view_->rows()->setRowCount(rowCount);
    refreshRows();
}

void CommonDataTable::refreshRows() {
    view_->rows()->rebuildRows();
    // New values may need other widths.
    updateWidths();
}

void CommonDataTable::setTrailing(qreal width, TrailingBuilder builder, const QString& title) {
    // A negative width counts as 0 and drops the column. Since the number of columns may change,
    // the full `rebuild` follows.
    trailingWidth_ = std::max<qreal>(0, width);
    trailingBuilder_ = std::move(builder);
    trailingTitle_ = title;
    rebuild();
}

void CommonDataTable::setHeaderColor(std::optional<QColor> color) {
    headerColor_ = color;
    updateLook();
}

void CommonDataTable::setHeaderTextColor(std::optional<QColor> color) {
    headerTextColor_ = color;
    updateLook();
}

void CommonDataTable::setRowColorBuilder(RowColorBuilder builder) {
    rowColorBuilder_ = std::move(builder);
    // Row fills are asked for while painting, so a repaint is enough and no rows are rebuilt.
    view_->viewport()->update();
}

void CommonDataTable::setDividerColor(std::optional<QColor> color) {
    dividerColor_ = color;
    updateLook();
}

void CommonDataTable::setRowPadding(std::optional<QMargins> padding) {
    rowPadding_ = padding;
    // The padding enters the row height and the column widths as well as the margins, so a repaint
    // alone would not do.
    rebuild();
}

void CommonDataTable::setUppercaseHeaders(bool uppercase) {
    uppercase_ = uppercase;
    updateLook();
}

QList<int> CommonDataTable::columnWidths() const {
    QList<int> widths;
    for (int i = 0; i < view_->rows()->columnCount(); ++i) {
        widths.append(view_->columnWidth(i));
    }
    return widths;
}

void CommonDataTable::rebuild() {
    // The model needs its new column count before `refreshRows`, at the end, rebuilds the rows and
    // sets a width for each column.
    view_->rows()->setColumnCount(columnCount());
    QStringList titles;
    QList<Qt::Alignment> alignments;
    for (const CommonTableColumn& column : std::as_const(columns_)) {
        titles.append(column.title);
        alignments.append(Qt::AlignCenter);
    }
    if (trailingWidth_ > 0) {
        titles.append(trailingTitle_);
        alignments.append(Qt::AlignCenter);
    }
    header_->setTitles(titles, alignments);
    updateLook();
    refreshRows();
}

// Builds the whole look anew from the theme and the overrides, so that an unset override falls
// back to the current theme on each call.
void CommonDataTable::updateLook() {
    const AppThemeData& theme = ThemeController::themeOf(this);
    TableHeaderView::Look look;
    look.fill = headerColor_.value_or(theme.colorScheme.surface);
    look.textColor = headerTextColor_.value_or(theme.colorScheme.onSurfaceVariant());
    look.font = AppTheme::font(theme, AppTextStyle{11, 700, 1.3});
    look.font.setLetterSpacing(QFont::AbsoluteSpacing, 0.4);
    look.uppercase = uppercase_;
    look.bottomLine = dividerColor_.value_or(dataTableDividerColor(this));
    header_->setLook(look);
    header_->setFixedHeight(2 * kHeaderPaddingV + QFontMetrics(look.font).height());
    const QFont cellFont = AppTheme::font(theme, AppTextStyle{14, 400, 1.3});
    view_->setCellFont(cellFont);
    view_->verticalHeader()->setMinimumSectionSize(1);
    // The content gets at least 30 px, so a row is 54 px high with the default padding of 12 above
    // and below, unless the cell font is taller.
    view_->verticalHeader()->setDefaultSectionSize(padding().top() + padding().bottom() +
                                                   std::max(QFontMetrics(cellFont).height(), 30));
    view_->viewport()->update();
}

// A viewport of 600 with a trailing width of 80 and end paddings of 16 leaves 488 to share. If the
// contents fit, flexes 1 and 3 get 122 and 366; with the paddings back the columns are 138, 366
// and 96 wide, which makes 600 again.
void CommonDataTable::updateWidths() {
    const int total = view_->viewport()->width();
    const int trailing = qRound(trailingWidth_);
    const QMargins pad = padding();
    // The row's end paddings belong to the first and last columns.
    const int free = std::max(0, total - trailing - pad.left() - pad.right());
    const int last = columnCount() - 1;
    QList<int> flexes;
    QList<int> needs;
    for (int i = 0; i < columns_.size(); ++i) {
        flexes.append(std::max(0, columns_.at(i).flex));
        const int cells = view_->naturalColumnWidth(i);
        // A negative natural width is passed on as unknown, which leaves the column its plain flex
        // share.
        if (cells < 0) {
            needs.append(-1);
            continue;
        }
        // The row's end paddings are added after the shares.
        const int ends = (i == 0 ? pad.left() : 0) + (i == last ? pad.right() : 0);
        // The title counts as content too: a column asks for the wider of its cells and its title.
        needs.append(std::max(cells, header_->naturalWidth(i)) - ends);
    }
    const QList<int> shared = shareColumnWidths(free, flexes, needs);
    for (int i = 0; i < columns_.size(); ++i) {
        int width = shared.at(i);
        if (i == 0) {
            width += pad.left();
        }
        if (i == last) {
            width += pad.right();
        }
        view_->setColumnWidth(i, width);
    }
    // The trailing column stays out of the sharing and keeps the width asked for, with the right
    // end padding on top.
    if (trailingWidth_ > 0) {
        view_->setColumnWidth(last, trailing + pad.right());
    }
}

bool CommonDataTable::eventFilter(QObject* watched, QEvent* event) {
    if (watched == view_->viewport() && event->type() == QEvent::Resize) {
        updateWidths();
    }
    // The resize is only observed; the base class does not consume it, so the viewport still
    // handles it.
    return QWidget::eventFilter(watched, event);
}

void CommonDataTable::changeEvent(QEvent* event) {
    // The header's colours and the fonts are stored by `updateLook`, so a new palette has to run
    // it again.
    if (event->type() == QEvent::PaletteChange) {
        updateLook();
    }
    QWidget::changeEvent(event);
}
