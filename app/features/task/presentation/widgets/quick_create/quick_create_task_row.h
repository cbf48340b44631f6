#pragma once

#include "features/task/domain/entities/task_enums.h"

#include <QAbstractButton>
#include <QPointer>
#include <QWidget>

#include <functional>

class ProviderContainer;
class QVBoxLayout;
class QuickCreateTaskForm;

// The closed row: an empty circle and "Quick Create New Task" in a bordered strip.
class QuickCreateCollapsedHint : public QAbstractButton {
    Q_OBJECT
public:
    QuickCreateCollapsedHint(std::function<void()> onTap, bool compact, QWidget* parent = nullptr);

    bool isCompact() const { return compact_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void retranslate();

    bool compact_;
};

// The top of the task list: the inline form while open on desktop sizes, else the hint that
// opens it (in place on desktop sizes, as a sheet otherwise).
class QuickCreateTaskRow : public QWidget {
    Q_OBJECT
public:
    QuickCreateTaskRow(ProviderContainer& container, TaskScope scope, QWidget* parent = nullptr);

    // Null while the hint shows.
    QuickCreateTaskForm* form() const { return form_; }
    QuickCreateCollapsedHint* hint() const { return hint_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void refresh();

    ProviderContainer& container_;
    TaskScope scope_;
    QVBoxLayout* column_;
    QPointer<QuickCreateTaskForm> form_;
    QPointer<QuickCreateCollapsedHint> hint_;
};
