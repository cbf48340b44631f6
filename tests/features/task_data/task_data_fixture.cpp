/*
 * Supplies what the task data tests start from: JSON values read from the directory that
 * TASK_DATA_FIXTURES_DIR names, and an in-memory task with fixed people and creation time.
 */
#include "task_data_fixture.h"

#include "json_fixture.h"
#include "test_env_path.h"

QJsonValue taskFixture(const QString& name) {
    return jsonFixture(testEnvPath("TASK_DATA_FIXTURES_DIR"), name);
}

Task taskIn(std::optional<WorkRequestBoardStatus> lane, bool requiresProof) {
    Task task;
    task.id = QStringLiteral("task-1");
    task.createdBy = QStringLiteral("u-creator");
    task.assigneeId = QStringLiteral("u-assignee");
    task.boardStatus = lane;
    task.requiresProof = requiresProof;
    task.createdAt = QDateTime(QDate(2026, 2, 1), QTime(9, 0));
    return task;
}
