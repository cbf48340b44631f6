#pragma once

#include <QJsonValue>
#include <QString>

// The JSON of tests/fixtures/company/company_api/<name>; fails the test when it cannot be read.
QJsonValue companyFixture(const QString& name);
