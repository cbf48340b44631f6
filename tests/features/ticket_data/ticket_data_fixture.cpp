/*
 * Turns fixture files, form fields and recorded multipart requests into JSON values, so that a
 * test can compare a whole list at once, with its order and repeated names included.
 */
#include "ticket_data_fixture.h"

#include "fake_http_request.h"
#include "json_fixture.h"
#include "test_env_path.h"

#include <QTimeZone>

#include <gtest/gtest.h>

QJsonValue ticketDataFixture(const QString& name) {
    return jsonFixture(testEnvPath("REQUEST_TICKET_DATA_FIXTURES_DIR"), name);
}

QJsonArray formFieldsJson(const RequestTicketFormFields& fields) {
    QJsonArray pairs;
    for (const auto& [name, value] : fields) {
        pairs.append(QJsonArray{name, value});
    }
    return pairs;
}

QJsonArray sentPartsJson(const FakeHttpRequest& request) {
    QJsonArray pairs;
    for (const FakeHttpPart& part : request.multipartParts()) {
        // A part with a file name fails the test but is still listed, because EXPECT does not stop
        // the loop.
        EXPECT_TRUE(part.fileName.isEmpty()) << part.name.toStdString();
        pairs.append(QJsonArray{part.name, QString::fromUtf8(part.body)});
    }
    return pairs;
}

QDateTime dueInYangon() {
    return QDateTime(QDate(2026, 12, 30), QTime(9, 30), QTimeZone("Asia/Yangon"));
}
