/*
 * Reads one ticket comments JSON by name from the environment-configured directory.
 */
#include "ticket_comments_fixture.h"

#include "json_fixture.h"
#include "test_env_path.h"

QJsonValue commentsFixture(const QString& name) {
    return jsonFixture(testEnvPath("TICKET_COMMENTS_FIXTURES_DIR"), name);
}
