#pragma once

#include <QJsonValue>
#include <QString>

// The JSON of tests/fixtures/request_ticket/comments/<name>; fails the test when it cannot
// be read.
QJsonValue commentsFixture(const QString& name);
