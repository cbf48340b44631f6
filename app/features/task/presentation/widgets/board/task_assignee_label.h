/*
 * Declares a small row widget that is filled once from a task and afterwards follows only language
 * and theme changes.
 */
#pragma once

#include "features/task/domain/entities/task.h"

#include <QWidget>

class ElidedLabel;
class ProviderContainer;
class QLabel;
class RequestTicketAvatar;

// "Assignee", the assignee's avatar and name on one line, without a background.
class TaskAssigneeLabel : public QWidget {
    Q_OBJECT
public:
    TaskAssigneeLabel(ProviderContainer& container, const Task& task, int avatarSize,
                      QWidget* parent = nullptr);

    QString caption() const;
    QString name() const;
    RequestTicketAvatar* avatar() const { return avatar_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();
    void restyle();

    // All three are children of this widget, so Qt deletes them with it.
    QLabel* caption_;
    RequestTicketAvatar* avatar_;
    ElidedLabel* name_;
};
