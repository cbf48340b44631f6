#pragma once

#include "features/task/domain/entities/task_enums.h"

#include <QAbstractButton>
#include <QList>
#include <QWidget>

class ProviderContainer;

// One view mode of the switcher: its icon and label, tinted brand on the brand tint while it
// is the mode shown. The whole segment takes the press (and Space or Enter from the keyboard).
class TaskViewModeSegment : public QAbstractButton {
    Q_OBJECT
public:
    TaskViewModeSegment(TaskViewMode mode, QWidget* parent = nullptr);

    TaskViewMode mode() const { return mode_; }
    bool isSelected() const { return isChecked(); }
    void setSelected(bool selected);
    // The outer segments round their tint into the box's corners.
    void setEdges(bool first, bool last);
    // The label's colour and weight in the theme in effect.
    QColor inkColor() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    static QString iconPath(TaskViewMode mode);

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void nextCheckState() override {}

private:
    void retranslate();
    QFont labelFont() const;

    TaskViewMode mode_;
    bool first_ = false;
    bool last_ = false;
};

// Lists, Column (the board) or Table for one scope's page: follows the scope's view mode and
// asks the scope's notifier for another. Keeps the scope's state alive while shown.
class TaskViewModeSwitcher : public QWidget {
    Q_OBJECT
public:
    TaskViewModeSwitcher(ProviderContainer& container, TaskScope scope, QWidget* parent = nullptr);

    QList<TaskViewModeSegment*> segments() const { return segments_; }
    TaskViewModeSegment* segment(TaskViewMode mode) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void showMode(TaskViewMode mode);
    void retranslate();

    ProviderContainer& container_;
    TaskScope scope_;
    QList<TaskViewModeSegment*> segments_;
};
