/*
 * Shows one page of tickets in an eleven-column table, built row by row on request. The cell
 * builder and this widget share one Rows object, so setTickets() changes it in place and then
 * tells the table to refresh, with no new builder. Cells take theme and language at the time they
 * are built, while header titles, border colour and cell font are pushed into the table and must
 * be pushed again when theme or language changes.
 */
#include "features/request_ticket/presentation/widgets/list/tickets_table.h"

#include "common_widget/tables/hoverable_table_icon.h"
#include "common_widget/tables/painted_table_view.h"
#include "common_widget/tables/reusable_table.h"
#include "common_widget/tables/table_cell.h"
#include "common_widget/tables/table_rows_model.h"
#include "features/request_ticket/presentation/pages/request_ticket_review_page.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/request_ticket_texts.h"
#include "l10n/texts/ticket_template_texts.h"
#include "l10n/texts/todo_texts.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"

#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace {

QString ticketDash() {
    return QStringLiteral("—");
}

} // namespace

TicketsTable::TicketsTable(ProviderContainer& container, QList<WorkRequest> tickets,
                           int firstNumber, QWidget* parent)
    : QWidget(parent), container_(container),
      rows_(std::make_shared<Rows>(Rows{std::move(tickets), firstNumber})), table_(nullptr) {
    setObjectName(QStringLiteral("ticketsTable"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The builder shares ownership of the rows and watches the widget through a QPointer, so a
    // call after the widget is gone returns no cells and touches no freed memory.
    const std::shared_ptr<const Rows> rows = rows_;
    QPointer<TicketsTable> self(this);
    auto builder = [rows, self](int row) -> QList<TableCell> {
        // A row outside the current list gives an empty row, which also covers a request made with
        // a count that is no longer right.
        if (!self || row < 0 || row >= rows->tickets.size()) {
            return {};
        }
        const WorkRequest& ticket = rows->tickets.at(row);
        const AppThemeData& theme = ThemeController::themeOf(self);
        const AppLocalizations& texts = AppLocalizations::orEnglish(self);
        const QColor ink = theme.colorScheme.onSurface;
        const auto text = [&ink](const QString& shown) {
            TableCell cell = TableCell::ofText(shown);
            cell.textColor = ink;
            return cell;
        };
        // Numbers run on across pages: with firstNumber 21, the third row (row 2) shows 23.
        TableCell number = text(QString::number(rows->firstNumber + row));
        number.alignment = Qt::AlignCenter;
        TableCell code = text(ticket.trackingCode);
        code.textColor = theme.colorScheme.onSurfaceVariant();
        // Copied for the click handler, because `ticket` refers into a list that setTickets() may
        // have replaced by the time of the click.
        const QString id = ticket.id;
        TableIconAction open{QStringLiteral("assets/svgs/search.svg"),
                             theme.colors.brandTintBg,
                             theme.colors.brandText,
                             [self, id] {
                                 if (self) {
                                     openRequestTicketReview(self, self->container_, id);
                                 }
                             },
                             false,
                             texts.action_view_detail()};
        TableCell action = TableCell::ofActions({open});
        action.alignment = Qt::AlignCenter;
        const TicketTemplateTexts& kinds = texts.ticketTemplateTexts();
        // The order must match the titles in headers(); nothing but the position ties a cell to
        // its column. Any kind other than "support" is shown as a request form.
        return {
            number,
            code,
            text(ticket.title),
            text(ticket.requesterName),
            text(ticket.kind == QLatin1String("support") ? kinds.ticket_template_support_ticket()
                                                         : kinds.ticket_template_request_form()),
            text(WorkRequestBoardStatusApi::localizedTitle(ticket.boardStatus, texts)),
            text(RequestTicketPriorityChoiceApi::localizedTitle(ticket.priorityChoice(), texts)),
            text(ticket.clientName && !ticket.clientName->isEmpty() ? *ticket.clientName
                                                                    : ticketDash()),
            text(ticket.formattedCreatedAt()),
            text(ticket.formattedDueAt()),
            action,
        };
    };
    table_ = new ReusableTable(headers(), builder, int(rows_->tickets.size()), this);
    table_->setObjectName(QStringLiteral("ticketsTableGrid"));
    // The first column carries the numbers.
    table_->setShowRowNumber(false);
    table_->setScrollable(true);
    table_->setHeaderHeight(kHeaderHeight);
    table_->setRowHeight(kRowHeight);
    table_->setBorderColor(ThemeController::themeOf(this).colors.brandText);
    applyCellFont();
    // The action column gets equal margins that leave exactly the icon's width between them, so
    // the icon sits in the middle; the other columns keep 8 at each side.
    table_->view()->setCellMargins([](int column) {
        if (column == kColumns - 1) {
            const int side = (kColumnWidth - HoverableTableIcon::kSize) / 2;
            return QMargins(side, 0, side, 0);
        }
        return QMargins(8, 0, 8, 0);
    });
    layout->addWidget(table_);
    connect(&ThemeController::instance(), &ThemeController::themeChanged, this, [this] {
        // Waits for the event loop, so the directly connected slots of themeChanged have run
        // before the theme is read again. With `this` as context, the call is dropped if the table
        // is destroyed first.
        QTimer::singleShot(0, this, [this] {
            table_->setBorderColor(ThemeController::themeOf(this).colors.brandText);
            applyCellFont();
            table_->refreshRows();
        });
    });
}

// Also called on a language change, so it reads the texts afresh each time. The titles stand in
// the same order as the builder's cells.
QList<HorizontalHeaderModel> TicketsTable::headers() const {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    const TodoTexts& todo = texts.todoTexts();
    const QString titles[kColumns] = {
        texts.requestTicketTexts().request_ticket_column_no(),
        todo.task_column_ticket_no(),
        todo.task_column_title(),
        todo.task_column_creator(),
        texts.ticketTemplateTexts().ticket_template_type(),
        todo.task_column_status(),
        todo.task_column_priority(),
        todo.task_column_client(),
        todo.task_column_created_date(),
        todo.task_column_due_date(),
        todo.task_column_action(),
    };
    QList<HorizontalHeaderModel> columns;
    for (int i = 0; i < kColumns; ++i) {
        HorizontalHeaderModel column;
        column.title = titles[i];
        column.width = kColumnWidth;
        // The first and last columns are centred to match the number and action cells; the rest
        // start at the left.
        column.alignment =
            (i == 0 || i == kColumns - 1 ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter;
        columns.append(column);
    }
    return columns;
}

void TicketsTable::applyCellFont() {
    const AppThemeData& theme = ThemeController::themeOf(this);
    table_->view()->setCellFont(AppTheme::font(theme, AppTextStyle{12, 400, 1.3}));
}

// The shared rows are changed before the table hears of the new count, so cells it requests from
// then on come from the new list. The refresh is needed even when the count stays the same, as the
// contents differ.
void TicketsTable::setTickets(QList<WorkRequest> tickets, int firstNumber) {
    rows_->tickets = std::move(tickets);
    rows_->firstNumber = firstNumber;
    table_->setRowCount(int(rows_->tickets.size()));
    table_->refreshRows();
}

int TicketsTable::rowCount() const {
    return int(rows_->tickets.size());
}

// Reads the text each cell offers to screen readers from the table's own model, so it reflects
// what was built and not the ticket's raw fields.
QStringList TicketsTable::rowTexts(int row) const {
    QStringList texts;
    const TableRowsModel* rows = table_->view()->rows();
    for (int column = 0; column < rows->columnCount(); ++column) {
        texts << rows->data(rows->index(row, column), Qt::AccessibleTextRole).toString();
    }
    return texts;
}

// Opens the same page as the row's action icon; a row out of range does nothing.
void TicketsTable::openRow(int row) {
    if (row >= 0 && row < rows_->tickets.size()) {
        const WorkRequest& ticket = rows_->tickets.at(row);
        openRequestTicketReview(this, container_, ticket.id);
    }
}

void TicketsTable::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        // Header titles are stored strings and need replacing, while the cells pick up the new
        // language when the refresh builds them again.
        table_->setHeaders(headers());
        table_->refreshRows();
    }
}
