#pragma once

#include "profile_fixture.h"

#include "features/member/domain/entities/company_member.h"

#include <QJsonArray>
#include <QJsonObject>

// The profile fixture's session ("u1" in "co1") with the member data source over the fake
// backend too.
class MemberConversationTest : public ProfileTest {
public:
    // Spins until `done` holds.
    static bool until(const std::function<bool()>& done);
    // A member row of "/company/member-list".
    static QJsonObject memberRow(const QString& id, const QString& name, bool active = true,
                                 const QString& status = QStringLiteral("active"));
    // A "/company/member-list" page: `rows`, with `meta` when given.
    static QJsonObject memberPage(const QJsonArray& rows, const QJsonObject& meta = {});
    // A row of "/conversation/<slug>/members".
    static QJsonObject conversationRow(const QString& id, const QString& role,
                                       bool external = false);

protected:
    void SetUp() override;
};
