/*
 * Builds the data source on the harness's service and clock, with retry draws at their upper bound
 * so waits are predictable, and supplies fixture JSON and sorted queries.
 */
#include "message_remote_fixture.h"

#include "json_fixture.h"
#include "test_env_path.h"

#include <algorithm>

QJsonValue remoteFixture(const QString& name) {
    return jsonFixture(testEnvPath("CONVERSATION_REMOTE_FIXTURES_DIR"), name);
}

MessageRemoteFixture::MessageRemoteFixture()
    : source(*h.service, h.time, [](std::int64_t max) { return max; }) {
}

QList<QPair<QString, QString>> sortedQuery(const FakeHttpRequest& request) {
    auto items = request.query.queryItems(QUrl::FullyDecoded);
    std::sort(items.begin(), items.end());
    return items;
}
