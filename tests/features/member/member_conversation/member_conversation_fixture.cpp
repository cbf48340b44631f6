/*
 * Puts the member data source on the fake backend before the profile fixture starts its session,
 * and builds the JSON rows and pages that the member tests serve through that backend.
 */
#include "member_conversation_fixture.h"

#include "features/member/data/datasources/member_remote_datasource.h"
#include "features/member/presentation/member_providers.h"

void MemberConversationTest::SetUp() {
    // Queued before ProfileTest::SetUp runs. The lambda captures `this` and reads `api` and the
    // clock when it is called, so neither has to be ready here. The last argument hands back the
    // bound it is given, which keeps its result the same on each run.
    extraOverrides.push_back(memberRemoteDatasourceProvider.overrideWith([this](Ref&) {
        return std::make_shared<MemberRemoteDatasource>(*api, h.time,
                                                        [](std::int64_t max) { return max; });
    }));
    ProfileTest::SetUp();
}

bool MemberConversationTest::until(const std::function<bool()>& done) {
    return SocketHarness::spin(done);
}

QJsonObject MemberConversationTest::memberRow(const QString& id, const QString& name, bool active,
                                              const QString& status) {
    return QJsonObject{{"id", id},
                       {"name", name},
                       {"email", id + "@example.com"},
                       {"active", active},
                       {"status", status}};
}

QJsonObject MemberConversationTest::memberPage(const QJsonArray& rows, const QJsonObject& meta) {
    QJsonObject page{{"data", rows}};
    // An empty `meta` leaves the key out, so a test can serve a page that says nothing about
    // paging.
    if (!meta.isEmpty()) {
        page.insert("meta", meta);
    }
    return page;
}

QJsonObject MemberConversationTest::conversationRow(const QString& id, const QString& role,
                                                    bool external) {
    return QJsonObject{{"id", id},
                       {"participant_id", "p-" + id},
                       {"conversation_role", role},
                       {"system_role", "staff"},
                       {"name", "Member " + id},
                       {"is_external", external}};
}
