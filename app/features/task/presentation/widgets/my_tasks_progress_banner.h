#pragma once

#include "features/task/domain/entities/task_summary.h"

#include <QWidget>

class ElidedLabel;
class CommonSvg;
class ProviderContainer;
class QBoxLayout;
class QLabel;

// "3 / 5 tasks done today": the done count in the accent colour, the total muted.
class TaskProgressTally : public QWidget {
    Q_OBJECT
public:
    explicit TaskProgressTally(QWidget* parent = nullptr);

    void setSummary(const TaskSummary& summary);
    // The words as read out ("3 / 5 tasks done today").
    QString text() const;

protected:
    void changeEvent(QEvent* event) override;

private:
    void render();

    TaskSummary summary_;
    QLabel* label_;
};

// "2 left" and, when a task is due next, a clock with "Next at 4:30 PM".
class TaskProgressNextUp : public QWidget {
    Q_OBJECT
public:
    explicit TaskProgressNextUp(QWidget* parent = nullptr);

    void setSummary(const TaskSummary& summary, bool desktop);
    QString leftText() const;
    // Empty while no task is due next.
    QString nextText() const;
    bool showsNext() const;

protected:
    void changeEvent(QEvent* event) override;

private:
    void render();

    TaskSummary summary_;
    bool desktop_ = true;
    ElidedLabel* left_;
    QWidget* nextRow_;
    CommonSvg* clock_;
    ElidedLabel* next_;
};

// Done over total as a 6-px bar with round ends: empty for no tasks, full when done passes
// the total, never outside 0–1 whatever the counts.
class TaskProgressBar : public QWidget {
    Q_OBJECT
public:
    explicit TaskProgressBar(QWidget* parent = nullptr);

    void setSummary(const TaskSummary& summary);
    double value() const { return value_; }
    static double valueOf(const TaskSummary& summary);

    QSize sizeHint() const override { return {120, kHeight}; }

    static constexpr int kHeight = 6;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double value_ = 0;
};

// The signed-in user's day above the desktop My Tasks page: the tally, what is left and due
// next, and the bar. Shows zeros until the summary first arrives and keeps the last figures
// through a reload or a failed one.
class MyTasksProgressBanner : public QWidget {
    Q_OBJECT
public:
    explicit MyTasksProgressBanner(ProviderContainer& container, QWidget* parent = nullptr);

    TaskProgressTally* tally() const { return tally_; }
    TaskProgressNextUp* nextUp() const { return nextUp_; }
    TaskProgressBar* bar() const { return bar_; }
    const TaskSummary& shown() const { return shown_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void showSummary(const TaskSummary& summary);
    void arrange();

    TaskSummary shown_;
    bool desktop_ = true;
    QBoxLayout* top_;
    TaskProgressTally* tally_;
    TaskProgressNextUp* nextUp_;
    TaskProgressBar* bar_;
};
