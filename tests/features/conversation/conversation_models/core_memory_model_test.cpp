/*
 * Reads core memory JSON into CoreMemoryModel and checks which odd values are tolerated and which
 * fail the read, then checks how audience roles map to and from their wire text. The model tests
 * run under a fixture that pins the app's clock, because a date that can't be read may fall back
 * to the current time. The role test needs no clock and stands outside the fixture.
 */
#include "core/types/json_fields.h"
#include "features/conversation/data/models/core_memory_model.h"
#include "features/conversation/domain/entities/core_memory_enums.h"
#include "json_fixture.h"

#include "framework/async/virtual_time_source.h"
#include "test_env_path.h"
#include "utils/format/date_time_context.h"

#include <QJsonDocument>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

QJsonObject coreMemoryFixture() {
    return jsonFixture(testEnvPath("CONVERSATION_MODELS_FIXTURES_DIR"),
                       QStringLiteral("core_memory_wrapped.json"))
        .toObject();
}

class CoreMemoryModelTest : public ::testing::Test {
protected:
    // The time source is global and held by pointer. TearDown has to reset it, or it would go on
    // pointing at a member of a fixture that no longer exists.
    void SetUp() override { DateTimeContext::setTimeSource(&clock_); }
    void TearDown() override { DateTimeContext::setTimeSource(nullptr); }

    // now_ must stay declared before clock_, since members are initialised in that order and
    // clock_ is built from now_.
    const QDateTime now_{QDate(2024, 6, 1), QTime(12, 0), QTimeZone::utc()};
    VirtualTimeSource clock_{now_};
};

} // namespace

TEST_F(CoreMemoryModelTest, AWrappedAndABareMemoryReadAlike) {
    const QJsonObject outer = coreMemoryFixture();
    const CoreMemoryModel wrapped = CoreMemoryModel::fromJson(outer);
    const CoreMemoryModel bare = CoreMemoryModel::fromJson(outer.value("data").toObject());
    EXPECT_EQ(wrapped, bare);
    // The raw map leaves out the wrapper too; otherwise the two models would differ only by how
    // they were delivered.
    EXPECT_EQ(wrapped.raw, outer.value("data").toObject());
    EXPECT_EQ(bare.raw, wrapped.raw);
}

TEST_F(CoreMemoryModelTest, LooseListsTagsAndDatesFollowTheirRules) {
    const CoreMemoryModel m = CoreMemoryModel::fromJson(coreMemoryFixture());
    EXPECT_EQ(m.uploadIds, (QStringList{"a"}));
    EXPECT_EQ(m.attachments.size(), 1);
    EXPECT_EQ(m.audienceSystemRoles, (QStringList{"owner"}));
    EXPECT_TRUE(m.audienceUserIds.isEmpty());
    EXPECT_TRUE(m.audienceDepartmentIds.isEmpty());
    EXPECT_EQ(m.tagIds(), (QStringList{"7", "t2"}));
    EXPECT_EQ(m.tags[1].color, QStringLiteral("#fff"));
    EXPECT_EQ(m.author.id, QString());
    EXPECT_EQ(m.author.name, QStringLiteral("Aye"));
    // Dates fall back in two ways: an optional one such as scheduledAt becomes nullopt, while
    // createdAt takes the pinned present.
    EXPECT_EQ(m.scheduledAt, std::nullopt);
    ASSERT_TRUE(m.sentAt);
    EXPECT_EQ(m.createdAt, now_);
    EXPECT_EQ(m.updatedAt, QDateTime(QDate(2024, 5, 1), QTime(9, 0), QTimeZone::utc()));
    EXPECT_TRUE(m.forceRead);
    EXPECT_EQ(m.title, QStringLiteral("Holiday"));

    // An author that isn't an object at all is treated as absent and gives an empty author. An
    // author object with a name of the wrong kind throws instead, as the next test shows.
    const CoreMemoryModel empty = CoreMemoryModel::fromJson(QJsonObject{{"author", "x"}});
    EXPECT_TRUE(empty.id.isEmpty() && empty.type.isEmpty() && empty.content.isEmpty());
    EXPECT_EQ(empty.author, CoreMemoryAuthor());
    EXPECT_TRUE(empty.audienceSystemRoles.isEmpty());
    EXPECT_EQ(empty.updatedAt, now_);
}

TEST_F(CoreMemoryModelTest, AWrongKindOfTextOrBooleanFailsTheWholeRead) {
    // One bad value is enough, also when it sits inside a tag or an attachment: the entry isn't
    // skipped, the whole memory is refused.
    for (const char* text :
         {R"({"id":1})", R"({"title":5})", R"({"force_read":"true"})", R"({"author":{"name":3}})",
          R"({"tags":[{"id":"t","name":2}]})", R"({"attachments":[{"file_url":1}]})"}) {
        EXPECT_THROW(CoreMemoryModel::fromJson(QJsonDocument::fromJson(text).object()),
                     JsonShapeError)
            << text;
    }
}

TEST(CoreMemoryAudience, RolesMatchTheirWireTextExactly) {
    EXPECT_EQ(coreMemoryAudienceRoleFromApi(QStringLiteral("bod")), CoreMemoryAudienceRole::bod);
    // Matching is case sensitive, and an unknown role gives nullopt rather than a default role.
    EXPECT_EQ(coreMemoryAudienceRoleFromApi(QStringLiteral("Owner")), std::nullopt);
    EXPECT_EQ(coreMemoryAudienceRoleWire(CoreMemoryAudienceRole::supervisor),
              QStringLiteral("supervisor"));
}
