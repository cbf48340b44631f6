#pragma once

#include "features/task/domain/entities/task.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

// The JSON of tests/fixtures/task/data/<name>; fails the test when it cannot be read.
QJsonValue taskFixture(const QString& name);

// An open task in `lane`, created by "u-creator" for "u-assignee".
Task taskIn(std::optional<WorkRequestBoardStatus> lane, bool requiresProof = false);
