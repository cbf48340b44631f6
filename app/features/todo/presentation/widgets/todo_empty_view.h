#pragma once

#include <QWidget>

class EmptyStateView;

// The empty state of the task and ticket lists: the ticket illustration, "No data here" and
// a line on raising a ticket, centred in the space it is given.
class TodoEmptyView : public QWidget {
    Q_OBJECT
public:
    explicit TodoEmptyView(QWidget* parent = nullptr);

    EmptyStateView* emptyState() const { return empty_; }

    static constexpr char kIllustration[] = "assets/svgs/ticket_empty.svg";

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();

    EmptyStateView* empty_;
};
