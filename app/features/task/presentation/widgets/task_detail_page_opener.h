#pragma once

#include <QString>
#include <QWidget>

class ProviderContainer;
class Route;

// Opens the detail page of a task on the nearest navigator. Returns the page's route (its
// result() completes when the page closes), or null without a navigator.
Route* openTaskDetailPage(QWidget* context, ProviderContainer& container, const QString& taskId);

// Holds the place of the task detail until it is built: names the task and says the detail
// is not there yet.
class TaskDetailStandInPage : public QWidget {
    Q_OBJECT
public:
    explicit TaskDetailStandInPage(QString taskId, QWidget* parent = nullptr);

    QString taskId() const { return taskId_; }

private:
    QString taskId_;
};
