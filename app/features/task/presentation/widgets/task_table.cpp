/*
 * Shows the loaded tasks in a grid whose cells are built on demand from a shared row list. The
 * constructor hands the grid a builder that turns a row index into nine cells; setTasks() replaces
 * the contents of the same list and then tells the grid its new row count. Headers, widths and
 * cells are matched by position, so a column has to be changed in all three. Language and theme
 * changes refresh the rows, which makes the builder pick up the current texts and colours.
 */
#include "features/task/presentation/widgets/task_table.h"

#include "common_widget/tables/hoverable_table_icon.h"
#include "common_widget/tables/painted_table_view.h"
#include "common_widget/tables/reusable_table.h"
#include "common_widget/tables/table_cell.h"
#include "common_widget/tables/table_rows_model.h"
#include "features/task/presentation/widgets/task_detail_page_opener.h"
#include "features/task/presentation/widgets/task_palette.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/todo_texts.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"

#include <QEvent>
#include <QPointer>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr QRgb kViewDetailIcon = 0xFF2437E0;
constexpr QRgb kViewDetailFill = 0xFFEBEDFF;
constexpr int kCellTextSize = 12;

// Ticket No., Title, Creator, Status, Priority, Client, Created Date, Due Date, Action.
constexpr int kColumnWidths[] = {110, 220, 170, 120, 120, 120, 170, 180, 160};

QString dash() {
    return QStringLiteral("—");
}

} // namespace

TaskTable::TaskTable(ProviderContainer& container, TaskRows tasks, QWidget* parent)
    : QWidget(parent), container_(container), tasks_(std::make_shared<TaskRows>(std::move(tasks))),
      table_(nullptr) {
    setObjectName(QStringLiteral("taskTable"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The builder keeps its own share of the list, read-only. Because it points at the same object
    // as tasks_, it sees new rows without being replaced.
    const std::shared_ptr<const TaskRows> rows = tasks_;
    QPointer<TaskTable> self(this);
    auto builder = [rows, self](int row) -> QList<TableCell> {
        // An index outside the list, or a table already destroyed, gives no cells. The index may
        // be out of date for a moment, since setTasks() changes the list before it reports the new
        // count.
        if (!self || row < 0 || row >= rows->size()) {
            return {};
        }
        const Task& task = rows->at(row);
        // Theme and texts are looked up on each build and not captured, so a refresh is enough to
        // restyle or translate a row.
        const AppThemeData& theme = ThemeController::themeOf(self);
        const AppLocalizations& texts = AppLocalizations::orEnglish(self);
        const QColor ink = theme.colorScheme.onSurface;
        const auto text = [&ink](const QString& shown) {
            TableCell cell = TableCell::ofText(shown);
            cell.textColor = ink;
            return cell;
        };
        TableCell code = text(task.trackingCode);
        code.textColor = theme.colorScheme.onSurfaceVariant();
        // The action keeps a copy of the id, not the row or a reference into the list, so it still
        // opens the right task after the rows were replaced.
        const QString taskId = task.id;
        TableIconAction open{QStringLiteral("assets/svgs/search.svg"),
                             QColor::fromRgba(kViewDetailFill),
                             QColor::fromRgba(kViewDetailIcon),
                             [self, taskId] {
                                 // The action can outlive the table widget, so the pointer is
                                 // tested before the container is reached through it.
                                 if (self) {
                                     openTaskDetailPage(self, self->container_, taskId);
                                 }
                             },
                             false,
                             texts.action_view_detail()};
        TableCell action = TableCell::ofActions({open});
        action.alignment = Qt::AlignCenter;
        // The order follows kColumnWidths and the titles in headers(). The row number is not among
        // these cells; the grid adds it in front.
        return {
            code,
            text(task.title),
            text(task.creatorName),
            text(task.boardStatus
                     ? WorkRequestBoardStatusApi::localizedTitle(*task.boardStatus, texts)
                     : dash()),
            text(taskPriorityChipLabel(task, texts)),
            text(task.clientName && !task.clientName->isEmpty() ? *task.clientName : dash()),
            text(task.formattedCreatedAt()),
            text(task.dueAt ? task.formattedDueAt() : dash()),
            action,
        };
    };
    // The grid is created after tasks_ is filled, because its row count is taken here and its
    // builder reads the list.
    table_ = new ReusableTable(headers(), builder, int(tasks_->size()), this);
    table_->setObjectName(QStringLiteral("taskTableGrid"));
    table_->setShowRowNumber(true);
    table_->setContinuousNumbering(false);
    table_->setScrollable(true);
    table_->setHeaderHeight(kHeaderHeight);
    table_->setRowHeight(kRowHeight);
    table_->setBorderColor(ThemeController::themeOf(this).colors.brandText);
    applyCellFont();
    // The painted actions start at the cell's left margin: the disc sits in the middle of its
    // column when the margin takes half of what it leaves.
    const int actionColumn = int(std::size(kColumnWidths));
    // Grid columns count the row number as column 0, so the action is column 9 while its width is
    // at index 8 of kColumnWidths. With that width of 160, each side margin is (160 − kSize) / 2.
    table_->view()->setCellMargins([actionColumn](int column) {
        if (column == actionColumn) {
            const int side = (kColumnWidths[actionColumn - 1] - HoverableTableIcon::kSize) / 2;
            return QMargins(side, 0, side, 0);
        }
        return QMargins(8, 0, 8, 0);
    });
    layout->addWidget(table_);
    // The common table sets its own cell font again when the theme changes; ours follows.
    connect(&ThemeController::instance(), &ThemeController::themeChanged, this, [this] {
        // The zero timer lets the other receivers of this signal run first; done at once, the
        // colour and font set here could be overwritten. The inner context drops the call if the
        // table is destroyed in between.
        QTimer::singleShot(0, this, [this] {
            table_->setBorderColor(ThemeController::themeOf(this).colors.brandText);
            applyCellFont();
            table_->refreshRows();
        });
    });
}

// Builds the headers afresh in the current language, without the row number. titles and
// kColumnWidths are read with the same index, so both need the same length and order.
QList<HorizontalHeaderModel> TaskTable::headers() const {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    const TodoTexts& todo = texts.todoTexts();
    const QString titles[] = {
        todo.task_column_ticket_no(),    todo.task_column_title(),    todo.task_column_creator(),
        todo.task_column_status(),       todo.task_column_priority(), todo.task_column_client(),
        todo.task_column_created_date(), todo.task_column_due_date(), todo.task_column_action(),
    };
    QList<HorizontalHeaderModel> columns;
    for (int i = 0; i < int(std::size(kColumnWidths)); ++i) {
        HorizontalHeaderModel column;
        column.title = titles[i];
        column.width = kColumnWidths[i];
        // The last column alone is centred: for i = 8, i + 1 equals the nine widths. This puts the
        // action title above its disc, while the others align left with their text.
        column.alignment =
            (i + 1 == int(std::size(kColumnWidths)) ? Qt::AlignHCenter : Qt::AlignLeft) |
            Qt::AlignVCenter;
        columns.append(column);
    }
    return columns;
}

// Builds the font from the current theme, so it has to be called again after each theme change.
void TaskTable::applyCellFont() {
    const AppThemeData& theme = ThemeController::themeOf(this);
    table_->view()->setCellFont(AppTheme::font(theme, AppTextStyle{kCellTextSize, 400, 1.3}));
}

// Overwrites the list in place. Giving tasks_ a new object instead would leave the builder reading
// the old rows.
void TaskTable::setTasks(TaskRows tasks) {
    // A reset of the rows may put the scroll bar back; the rows above the new ones stay put.
    QScrollBar* bar = table_->verticalScrollBar();
    const int kept = bar->value();
    *tasks_ = std::move(tasks);
    // The count is set before the refresh, so the grid asks the builder for the rows of the new
    // list.
    table_->setRowCount(int(tasks_->size()));
    table_->refreshRows();
    // Restored last, once the new rows have set the bar's range. QScrollBar clamps the value, so a
    // shorter list ends at its new bottom.
    bar->setValue(kept);
}

int TaskTable::rowCount() const {
    return int(tasks_->size());
}

QScrollBar* TaskTable::verticalScrollBar() const {
    return table_->verticalScrollBar();
}

// Reads the accessible text of every model column, so the result includes the row number and the
// action, whose cell shows an icon.
QStringList TaskTable::rowTexts(int row) const {
    QStringList texts;
    const TableRowsModel* rows = table_->view()->rows();
    for (int column = 0; column < rows->columnCount(); ++column) {
        texts << rows->data(rows->index(row, column), Qt::AccessibleTextRole).toString();
    }
    return texts;
}

// An index outside the list is ignored, so a caller holding an old row number does no harm.
void TaskTable::openRow(int row) {
    if (row >= 0 && row < tasks_->size()) {
        openTaskDetailPage(this, container_, tasks_->at(row).id);
    }
}

void TaskTable::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        // Header titles are stored strings and must be rebuilt, while the cells get their new
        // texts from the builder during the refresh.
        table_->setHeaders(headers());
        table_->refreshRows();
    }
}
