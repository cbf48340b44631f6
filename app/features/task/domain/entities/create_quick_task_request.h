#pragma once

#include "features/task/domain/entities/task_enums.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

// What a quick task is created with; the caller trims the description.
struct CreateQuickTaskRequest {
    QString title;
    QString description;
    TaskPriority priority = TaskPriority::medium;
    std::optional<QDateTime> dueDate;
    // In the order given; the form numbers them from 0.
    QStringList assigneeIds;
};
