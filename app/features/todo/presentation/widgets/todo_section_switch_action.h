#pragma once

#include "features/todo/presentation/todo_section.h"

#include <QAbstractButton>
#include <QCoroTask>
#include <QList>
#include <QWidget>

class ProviderContainer;
class TaskAppBarAction;

// The section switch of the hub's narrow-window pages: nothing (a zero-size box) with fewer
// than two visible sections, else an app-bar icon that opens the switch sheet; a section
// other than its own chosen there becomes the hub's section.
class TodoSectionSwitchAction : public QWidget {
    Q_OBJECT
public:
    TodoSectionSwitchAction(ProviderContainer& container, TodoSection section,
                            QWidget* parent = nullptr);

    TodoSection section() const { return section_; }
    // Null while hidden.
    TaskAppBarAction* button() const;
    QCoro::Task<void> showSheet();

    QSize sizeHint() const override;

protected:
    void changeEvent(QEvent* event) override;

private:
    void follow();

    ProviderContainer& container_;
    TodoSection section_;
    TaskAppBarAction* button_;
};

// One row of the switch sheet: the section's icon and title, brand-coloured on the selection
// background for the current section.
class TodoSwitchRow : public QAbstractButton {
    Q_OBJECT
public:
    TodoSwitchRow(TodoSection section, bool selected, QWidget* parent = nullptr);

    TodoSection section() const { return section_; }
    bool isCurrent() const { return selected_; }
    QSize sizeHint() const override { return {200, kHeight}; }

    static constexpr int kHeight = 44;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TodoSection section_;
    bool selected_;
};

// The sheet's body: a close cross, then one row per section; a row closes the sheet with its
// section, the cross without one.
class TodoSwitchSheet : public QWidget {
    Q_OBJECT
public:
    TodoSwitchSheet(const QList<TodoSection>& sections, TodoSection current,
                    QWidget* parent = nullptr);

    const QList<TodoSwitchRow*>& rows() const { return rows_; }
    QAbstractButton* closeButton() const { return close_; }

private:
    QList<TodoSwitchRow*> rows_;
    QAbstractButton* close_;
};
