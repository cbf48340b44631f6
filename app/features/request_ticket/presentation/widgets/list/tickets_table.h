#pragma once

#include "features/request_ticket/domain/entities/work_request.h"

#include <QList>
#include <QWidget>

#include <memory>

class ProviderContainer;
class ReusableTable;

// One page of tickets as a table of eleven 200-wide columns, scrolling sideways; the first
// column numbers the rows from `firstNumber` (page 3 of 30 starts at 61). Each row's "View
// Detail" disc opens the ticket. Painted: no widget per row or cell.
class TicketsTable : public QWidget {
    Q_OBJECT
public:
    static constexpr int kColumns = 11;
    static constexpr int kColumnWidth = 200;
    static constexpr int kHeaderHeight = 45;
    static constexpr int kRowHeight = 50;

    TicketsTable(ProviderContainer& container, QList<WorkRequest> tickets, int firstNumber,
                 QWidget* parent = nullptr);

    void setTickets(QList<WorkRequest> tickets, int firstNumber);
    int rowCount() const;
    ReusableTable* table() const { return table_; }
    // The texts of one row as the table shows them.
    QStringList rowTexts(int row) const;
    // Runs the row's "View Detail" action.
    void openRow(int row);

protected:
    void changeEvent(QEvent* event) override;

private:
    struct Rows {
        QList<WorkRequest> tickets;
        int firstNumber = 1;
    };
    QList<struct HorizontalHeaderModel> headers() const;
    void applyCellFont();

    ProviderContainer& container_;
    std::shared_ptr<Rows> rows_;
    ReusableTable* table_;
};
