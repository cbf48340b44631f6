/*
 * Calls the conversation member service directly, without providers, and checks the requests it
 * builds, how it reads the replies and what it writes to the log. Each call gives a coroutine
 * task, which is wrapped in a TaskResult and pumped with SocketHarness::spin until it is done.
 * List calls report a failure by throwing, while actions return a message with a success flag and
 * throw when the id cannot be used. The last two tests need no backend and check the initials and
 * role labels of the plain records.
 */
#include "member_conversation_fixture.h"

#include "features/member/data/datasources/conversation_member_service.h"
#include "features/member/domain/entities/conversation_role.h"

#include <QJsonDocument>
#include <QUrlQuery>

#include <gtest/gtest.h>

namespace {

// Adds a service built on the api of the base fixture, and a helper that turns a list call into a
// value that can be compared.
class ConversationMemberServiceTest : public MemberConversationTest {
protected:
    void SetUp() override {
        // The base goes first, because the next line dereferences its api.
        MemberConversationTest::SetUp();
        service = std::make_unique<ConversationMemberService>(*api);
    }

    // The list, or the text of what it threw.
    template <class T> std::variant<QList<T>, QString> list(QCoro::Task<QList<T>> task) {
        TaskResult<QList<T>> result(std::move(task));
        SocketHarness::spin([&] { return result.isDone(); });
        try {
            // Throws again whatever the task threw. The text then lands in the QString
            // alternative, so a test can tell a failed list from an empty one.
            return result.get();
        } catch (const std::exception& error) {
            return QString::fromUtf8(error.what());
        }
    }

    std::unique_ptr<ConversationMemberService> service;
};

// Without a status the query must be empty, not "status=" with nothing after it, while the log
// still says "status=null". With banned, both the query and the log line carry the word.
TEST_F(ConversationMemberServiceTest, MembersAreAskedForWithTheStatusOnlyWhenGiven) {
    h.backend.onJson("GET", "/conversation/team/members", 200, QJsonObject{{"data", QJsonArray{}}});
    const struct {
        std::optional<MemberStatus> status;
        QString query;
        QString logLine;
    } cases[] = {
        {std::nullopt, "", "Conversation members response (status=null): 0 row(s)"},
        {MemberStatus::banned, "status=banned",
         "Conversation members response (status=banned): 0 row(s)"},
    };
    for (const auto& c : cases) {
        h.backend.clearRequests();
        ASSERT_TRUE(std::holds_alternative<QList<ConversationMember>>(
            list(service->fetchMembers("team", c.status))));
        const auto requests = h.backend.requestsTo("/conversation/team/members", "GET");
        ASSERT_EQ(requests.size(), 1);
        EXPECT_EQ(requests.first().query.toString(), c.query);
        EXPECT_EQ(h.log.lines.filter(c.logLine).size(), 1) << c.logLine.toStdString();
        // Cleared so that the count of one in the next pass covers just the line written by its
        // own call.
        h.log.lines.clear();
    }
}

// Data that is null or absent gives an empty list. A wrong type anywhere fails the whole list:
// with one good row and the text "u2", the good row is not returned by itself. Status 203 is
// neither: the reply holds a valid row, but the result is an empty list and not an error.
TEST_F(ConversationMemberServiceTest, MemberRepliesParseOrFailAsAWhole) {
    const struct {
        const char* name;
        int status;
        QJsonValue body;
        int members; // -1: the list fails
    } cases[] = {
        {"null data", 200, QJsonObject{{"data", QJsonValue()}}, 0},
        {"no data", 200, QJsonObject{}, 0},
        {"two rows", 200,
         QJsonObject{{"data", QJsonArray{conversationRow("u1", "owner"),
                                         conversationRow("u2", "Admin", true)}}},
         2},
        {"data is an object", 200, QJsonObject{{"data", QJsonObject{{"id", "u1"}}}}, -1},
        {"a row that is not an object", 200,
         QJsonObject{{"data", QJsonArray{conversationRow("u1", "owner"), "u2"}}}, -1},
        {"a name that is a number", 200,
         QJsonObject{{"data", QJsonArray{QJsonObject{{"id", "u1"}, {"name", 5}}}}}, -1},
        {"is_external as text", 200,
         QJsonObject{{"data", QJsonArray{QJsonObject{{"id", "u1"}, {"is_external", "no"}}}}}, -1},
        {"another success status", 203,
         QJsonObject{{"data", QJsonArray{conversationRow("u1", "owner")}}}, 0},
    };
    for (const auto& c : cases) {
        h.backend.onJson("GET", "/conversation/team/members", c.status, c.body);
        const auto outcome = list(service->fetchMembers("team", std::nullopt));
        // A negative count marks the cases that must throw, so there is no list whose size could
        // be checked.
        if (c.members < 0) {
            EXPECT_TRUE(std::holds_alternative<QString>(outcome)) << c.name;
            continue;
        }
        ASSERT_TRUE(std::holds_alternative<QList<ConversationMember>>(outcome)) << c.name;
        EXPECT_EQ(std::get<QList<ConversationMember>>(outcome).size(), c.members) << c.name;
    }
    h.backend.onJson("GET", "/conversation/team/members", 200,
                     QJsonObject{{"data", QJsonArray{conversationRow("u2", "Admin", true)}}});
    const auto members =
        std::get<QList<ConversationMember>>(list(service->fetchMembers("team", {})));
    // The role keeps the spelling of the reply, "Admin", and is not lowered when parsed. The
    // second value is the id that the ban and role paths use, as opposed to the user id "u2"
    // before it.
    EXPECT_EQ(members.first(), (ConversationMember{"u2", "p-u2", "Admin", "staff", "Member u2", "",
                                                   true, std::nullopt}));
}

// Unlike the member list, this one leaves out an entry that is not an object and keeps the rest:
// three entries come in and two come out. The second half checks that no address from either
// reply, or from the cancel call, ends up in the log.
TEST_F(ConversationMemberServiceTest, ExternalInvitationsKeepObjectsAndLogNoAddress) {
    h.backend.onJson(
        "GET", "/conversation/team/external-invitations", 200,
        QJsonObject{{"data", QJsonArray{QJsonObject{{"id", "x1"},
                                                    {"email", "thiri@outside.example"},
                                                    {"status", "pending"},
                                                    {"user", QJsonObject{{"name", "Thiri Aung"}}},
                                                    {"invited_by",
                                                     QJsonObject{{"id", "u1"}, {"name", "Aye"}}}},
                                        "stray text",
                                        QJsonObject{{"id", "x2"},
                                                    {"email", "kyaw@outside.example"},
                                                    {"user", QJsonValue()}}}}});
    const auto outcome = list(service->fetchExternalInvitations("team"));
    ASSERT_TRUE(std::holds_alternative<QList<ExternalInvitation>>(outcome));
    const auto invitations = std::get<QList<ExternalInvitation>>(outcome);
    ASSERT_EQ(invitations.size(), 2);
    // The name comes from the nested user object and the inviter's id from invited_by. The entry
    // whose user is null is still kept, with its email.
    EXPECT_EQ(invitations[0].name, "Thiri Aung");
    EXPECT_EQ(invitations[0].invitedById, "u1");
    EXPECT_EQ(invitations[1].email, "kyaw@outside.example");
    EXPECT_EQ(
        QUrlQuery(h.backend.requestsTo("/conversation/team/external-invitations").first().query)
            .queryItemValue("status"),
        "pending");

    // The reply repeats the address in its data, so logging the raw body would give it away.
    h.backend.onJson(
        "POST", "/conversation/team/cancel-invitation", 200,
        QJsonObject{{"message", "Cancelled"}, {"data", QJsonObject{{"email", "mya@example.com"}}}});
    TaskResult<MemberActionResult> cancel(
        service->cancelConversationInvitation("team", "mya@example.com"));
    ASSERT_TRUE(SocketHarness::spin([&] { return cancel.isDone(); }));
    // Taken after both calls, so that the lines of each are searched.
    const QStringList logged = h.log.lines;
    // Shows first that the responses were logged at all. With an empty log the search for
    // addresses below would pass without proving anything.
    EXPECT_TRUE(std::any_of(logged.begin(), logged.end(), [](const QString& line) {
        return line.contains("External invitations response: ");
    }));
    EXPECT_TRUE(std::any_of(logged.begin(), logged.end(), [](const QString& line) {
        return line.contains("Cancel conversation invitation response: ");
    }));
    for (const QString& line : logged) {
        for (const char* address :
             {"thiri@outside.example", "kyaw@outside.example", "mya@example.com"}) {
            EXPECT_FALSE(line.contains(QLatin1String(address))) << line.toStdString();
        }
    }
}

// Status 200 alone counts as success. A 201 keeps its message but is marked as not successful,
// {"Queued", false}, and a message that is not text is dropped without changing the outcome, so
// 200 with 7 gives no message and true.
TEST_F(ConversationMemberServiceTest, ActionsSucceedOnlyOn200AndSendTheirBodies) {
    h.backend.on("POST", "/conversation/team/members/p-7/change-role", [](const FakeHttpRequest&) {
        return FakeHttpReply::json(200, QJsonObject{{"message", "Role changed"}});
    });
    TaskResult<MemberActionResult> changed(service->changeRole("team", "p-7", "admin"));
    ASSERT_TRUE(SocketHarness::spin([&] { return changed.isDone(); }));
    EXPECT_EQ(changed.get(), (MemberActionResult{"Role changed", true}));
    // Compares the whole body, so a field sent beside the role would be noticed as well.
    EXPECT_EQ(QJsonDocument::fromJson(
                  h.backend.requestsTo("/conversation/team/members/p-7/change-role").first().body)
                  .object(),
              (QJsonObject{{"role", "admin"}}));

    const struct {
        int status;
        QJsonValue body;
        // The message, if the reply had one as text, followed by whether the action succeeded.
        MemberActionResult expected;
    } cases[] = {
        {200, QJsonObject{{"message", "Banned"}}, {"Banned", true}},
        {201, QJsonObject{{"message", "Queued"}}, {"Queued", false}},
        {204, QJsonValue(), {std::nullopt, false}},
        {200, QJsonObject{{"message", 7}}, {std::nullopt, true}},
    };
    for (const auto& c : cases) {
        h.backend.onJson("POST", "/conversation/team/members/p-1/ban", c.status, c.body);
        TaskResult<MemberActionResult> banned(service->banMember("team", "p-1"));
        ASSERT_TRUE(SocketHarness::spin([&] { return banned.isDone(); }));
        EXPECT_EQ(banned.get(), c.expected) << c.status;
    }
}

// As the last segment of a URL path, an empty id or a dot segment does not name a member: "."
// stands for the current level and ".." for the one above, so the request could end up at another
// address. The call has to fail before it is sent.
TEST_F(ConversationMemberServiceTest, ABadIdIsRefusedBeforeAnythingIsSent) {
    for (const char* id : {"", ".", ".."}) {
        TaskResult<MemberActionResult> blocked(
            service->blockCompanyMember(QString::fromLatin1(id)));
        ASSERT_TRUE(SocketHarness::spin([&] { return blocked.isDone(); }));
        // The task itself fails here, which differs from a refused action that returns a result
        // with false.
        EXPECT_TRUE(blocked.hasFailed()) << id;
    }
    for (const FakeHttpRequest& request : h.backend.requests()) {
        EXPECT_FALSE(request.path.startsWith("/company/block-member"))
            << request.path.toStdString();
    }
    // At least one line for each of the three ids: a refusal that sends nothing must still leave a
    // trace in the log.
    EXPECT_GE(h.log.lines.filter("Error blocking company member: ").size(), 3);
}

TEST(ConversationMemberRecordsTest, InitialsFollowTheirOwnRules) {
    const struct {
        QString name;
        QString initials;
    } members[] = {{"aye", "A"}, {"  aye  mya oo ", "AM"}, {"", "?"}, {"   ", "?"}};
    for (const auto& c : members) {
        ConversationMember member;
        member.name = c.name;
        EXPECT_EQ(member.initials(), c.initials) << c.name.toStdString();
    }
    const struct {
        QString name;
        QString email;
        QString initials;
    } invitations[] = {
        {"thiri aung", "t@x.io", "TA"},
        {"", "zaw@outside.example", "Z"},
        {"Hla  Win", "", "H"}, // two blanks leave an empty second part
        {"", "", "?"},
    };
    for (const auto& c : invitations) {
        ExternalInvitation invitation;
        invitation.name = c.name;
        invitation.email = c.email;
        EXPECT_EQ(invitation.initials(), c.initials) << c.name.toStdString();
    }
}

// A key is matched whatever its case, but an unknown one has no role. Its label is still made from
// the key itself, so "moderator" gives "Moderator" with no role behind it, and a missing or empty
// key gives an empty label.
TEST(ConversationMemberRecordsTest, RoleKeysAndLabelsInAnyCase) {
    const struct {
        std::optional<QString> key;
        std::optional<ConversationRole::Value> role;
        QString label;
    } cases[] = {
        {"OWNER", ConversationRole::owner, "Owner"},
        {"moderator", std::nullopt, "Moderator"},
        {"", std::nullopt, ""},
        {"Admin", ConversationRole::admin, "Admin"},
        {std::nullopt, std::nullopt, ""},
        {"guest", std::nullopt, "Guest"},
        {"participant", ConversationRole::participant, "Participant"},
    };
    for (const auto& c : cases) {
        const std::string name = c.key.value_or("(none)").toStdString();
        EXPECT_EQ(ConversationRole::fromKey(c.key), c.role) << name;
        EXPECT_EQ(ConversationRole::labelFor(c.key.value_or(QString())), c.label) << name;
    }
}

} // namespace
