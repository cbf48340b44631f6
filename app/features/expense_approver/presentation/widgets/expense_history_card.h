#pragma once

#include "features/expense_approver/domain/entities/expense_change_log_entry.h"

#include <QDate>
#include <QWidget>

#include <functional>
#include <optional>

class CommonDatePicker;
class ElidedLabel;
class QLabel;

// The money icon and a text, both in one colour, the text cut with an ellipsis.
class ExpenseAmount : public QWidget {
    Q_OBJECT
public:
    ExpenseAmount(const QString& text, const QColor& color, QWidget* parent = nullptr);

    QString text() const;

private:
    ElidedLabel* text_;
};

// One recorded change of a limit: who, when, before and after, and the in-flight warning.
class ExpenseHistoryCard : public QWidget {
    Q_OBJECT
public:
    explicit ExpenseHistoryCard(const ExpenseChangeLogEntry& entry, QWidget* parent = nullptr);

    // Null without a time.
    QLabel* timeLabel() const { return time_; }
    ExpenseAmount* previousAmount() const { return previous_; }
    ExpenseAmount* updatedAmount() const { return updated_; }
    // Null unless the change affected requests in flight.
    QWidget* warning() const { return warning_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* time_ = nullptr;
    ExpenseAmount* previous_;
    ExpenseAmount* updated_;
    QWidget* warning_ = nullptr;
};

// A caption over a full-width date picker that allows past days.
class ExpenseDateFilter : public QWidget {
    Q_OBJECT
public:
    ExpenseDateFilter(const QString& label, const QString& hint, std::optional<QDate> date,
                      std::function<void(QDate)> onChanged, std::function<void()> onClear,
                      QWidget* parent = nullptr);

    CommonDatePicker* picker() const { return picker_; }

private:
    CommonDatePicker* picker_;
};
