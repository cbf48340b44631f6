#pragma once

#include "features/task/presentation/providers/task_rows.h"

#include <QList>
#include <QWidget>

#include <memory>

class ProviderContainer;
class QScrollBar;
class ReusableTable;

// The loaded tasks as a table of nine fixed columns after the row number, numbered over the
// whole loaded list (a second page goes on from 31). It scrolls its own rows: the list that
// pages it watches verticalScrollBar(). Each row's "View Detail" disc opens the task.
class TaskTable : public QWidget {
    Q_OBJECT
public:
    TaskTable(ProviderContainer& container, TaskRows tasks, QWidget* parent = nullptr);

    // New rows in place: the scroll position stays, so appending a page does not jump.
    void setTasks(TaskRows tasks);
    int rowCount() const;

    ReusableTable* table() const { return table_; }
    QScrollBar* verticalScrollBar() const;

    // The texts of one row as the table shows them (the number first, the action last).
    QStringList rowTexts(int row) const;
    // Runs the row's "View Detail" action.
    void openRow(int row);

    static constexpr int kHeaderHeight = 45;
    static constexpr int kRowHeight = 50;

protected:
    void changeEvent(QEvent* event) override;

private:
    QList<struct HorizontalHeaderModel> headers() const;
    void applyCellFont();

    ProviderContainer& container_;
    // Shared with the table's row builder, which outlives no widget of ours.
    std::shared_ptr<TaskRows> tasks_;
    ReusableTable* table_;
};
