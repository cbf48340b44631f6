#include "core/types/json_fields.h"
#include "features/notes/data/models/note_model.h"
#include "features/notes/data/models/note_sync_response_model.h"
#include "features/notes/presentation/providers/note_form_notifier.h"
#include "features/notes/presentation/providers/note_list_notifier.h"
#include "features/tag/domain/entities/tag.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

namespace {

QJsonObject recordJson(const char* text) {
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray(text));
    EXPECT_TRUE(document.isObject()) << text;
    return document.object();
}

QDateTime utc(const char* text) {
    return QDateTime::fromString(QString::fromLatin1(text), Qt::ISODate);
}

} // namespace

TEST(NoteModelRead, ReadsTheFieldsByTheWireRules) {
    struct Case {
        const char* name;
        const char* json;
        QString id;
        QString title;
        QDateTime createdAt;
        QDateTime updatedAt;
        bool pinned;
        bool hasPinnedAt;
        int tags;
    };
    const QDateTime unknown = NoteModel::unknownCreatedAt();
    const Case cases[] = {
        {"no times", R"({"id": "a", "title": "T"})", "a", "T", unknown, unknown, false, false, 0},
        {"created only", R"({"id": "a", "created_at": "2026-03-02T06:00:00Z"})", "a", "",
         utc("2026-03-02T06:00:00Z"), utc("2026-03-02T06:00:00Z"), false, false, 0},
        {"unparsable dates count as absent", R"({"created_at": "soon", "updated_at": 5})", "", "",
         unknown, unknown, false, false, 0},
        {"numeric id", R"({"id": 42})", "42", "", unknown, unknown, false, false, 0},
        {"missing id and nulls", R"({"title": null, "is_pinned": null, "tags": null})", "", "",
         unknown, unknown, false, false, 0},
        {"envelope", R"({"data": {"id": "in", "title": "Inner"}, "id": "out"})", "in", "Inner",
         unknown, unknown, false, false, 0},
        {"pined_at is the wire's spelling",
         R"({"id": "p", "is_pinned": true, "pined_at": "2026-03-02 07:00:00Z"})", "p", "", unknown,
         unknown, true, true, 0},
        {"pinned_at is not read", R"({"id": "p", "pinned_at": "2026-03-02T07:00:00Z"})", "p", "",
         unknown, unknown, false, false, 0},
        {"tags", R"({"id": "t", "tags": [{"id": 1, "name": "Work"}, {"id": "2"}]})", "t", "",
         unknown, unknown, false, false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Note note = NoteModel::fromJson(recordJson(c.json));
        EXPECT_EQ(note.id, c.id);
        EXPECT_EQ(note.title, c.title);
        EXPECT_EQ(note.createdAt, c.createdAt);
        EXPECT_EQ(note.updatedAt, c.updatedAt);
        EXPECT_EQ(note.isPinned, c.pinned);
        EXPECT_EQ(note.pinnedAt.has_value(), c.hasPinnedAt);
        EXPECT_EQ(note.tags.size(), c.tags);
    }
    // The epoch as local time, so the cache tells it by equality.
    EXPECT_EQ(unknown.timeSpec(), Qt::LocalTime);
    EXPECT_EQ(unknown.toMSecsSinceEpoch(), 0);
}

TEST(NoteModelRead, KeepsTheUnwrappedObjectAndACopyDropsIt) {
    const Note note = NoteModel::fromJson(recordJson(R"({"data": {"id": "in", "context": "x"}})"));
    ASSERT_TRUE(note.sourceJson);
    EXPECT_EQ(*note.sourceJson, recordJson(R"({"id": "in", "context": "x"})"));
    const Note copy = NoteModel::copyWith(note, QStringLiteral("[]"), true);
    EXPECT_EQ(copy.context, QStringLiteral("[]"));
    EXPECT_TRUE(copy.isLocked);
    EXPECT_EQ(copy.id, QStringLiteral("in"));
    EXPECT_FALSE(copy.sourceJson);
    EXPECT_EQ(note.toString(), QStringLiteral("Note(id: in, title: )"));
}

TEST(NoteModelRead, AValueOfTheWrongTypeIsAFormatError) {
    const char* rows[] = {
        R"({"is_pinned": 1})",        R"({"title": 5})",  R"({"context": []})",
        R"({"tags": "x"})",           R"({"tags": [1]})", R"({"is_locked": "yes"})",
        R"({"tags": [{"name": 3}]})",
    };
    for (const char* row : rows) {
        EXPECT_THROW(NoteModel::fromJson(recordJson(row)), JsonShapeError) << row;
    }
}

TEST(NoteCheckReply, DecidesWhetherToSync) {
    struct Case {
        const char* json;
        std::optional<QDateTime> since;
        bool reset;
        std::optional<bool> needToSync;
        bool hasLatest;
        bool changes;
    };
    const auto since = std::optional<QDateTime>(utc("2026-03-02T06:00:00Z"));
    const Case cases[] = {
        {R"({"data": {"reset": true}})", since, true, std::nullopt, false, true},
        {R"({"data": {"reset": true}})", std::nullopt, true, std::nullopt, false, true},
        {R"({"need_to_sync": false, "latest_updated_at": "2026-03-02T09:00:00Z"})", since, false,
         false, true, false},
        {R"({"need_to_sync": true})", since, false, true, false, true},
        {R"({})", since, false, std::nullopt, false, false},
        {R"({})", std::nullopt, false, std::nullopt, false, false},
        {R"({"latest_updated_at": "2026-03-02T09:00:00Z"})", since, false, std::nullopt, true,
         true},
        {R"({"latest_updated_at": "2026-03-02T06:00:00Z"})", since, false, std::nullopt, true,
         false},
        {R"({"latest_updated_at": "2026-03-02T06:00:00Z"})", std::nullopt, false, std::nullopt,
         true, true},
        {R"({"latest_updated_at": "not a time", "need_to_sync": null})", since, false, std::nullopt,
         false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        const NoteCheckResult result = NoteCheckResponseModel::fromJson(recordJson(c.json));
        EXPECT_EQ(result.reset, c.reset);
        EXPECT_EQ(result.needToSync, c.needToSync);
        EXPECT_EQ(result.latestUpdatedAt.has_value(), c.hasLatest);
        EXPECT_EQ(result.hasChangesSince(c.since), c.changes);
    }
    EXPECT_THROW(NoteCheckResponseModel::fromJson(recordJson(R"({"reset": "yes"})")),
                 JsonShapeError);
}

TEST(NoteSyncReply, TakesTheNewestRowsTextAsTheCursor) {
    struct Case {
        const char* name;
        const char* json;
        QStringList notes;
        QStringList deleted;
        std::optional<QString> cursor;
        bool reset;
    };
    const Case cases[] = {
        {"the earliest of equal times wins, as sent",
         R"({"data": [{"id": "1", "updated_at": "2026-03-02T10:00:00Z"},
                      {"id": "2", "updated_at": "2026-03-02T09:00:00.123456Z"},
                      {"id": "3", "updated_at": "2026-03-02T10:00:00.000Z"}]})",
         {"1", "2", "3"},
         {},
         QStringLiteral("2026-03-02T10:00:00Z"),
         false},
        {"a deletion is the cursor",
         R"({"data": [{"id": 9, "is_deleted": true, "updated_at": "2026-03-02T11:00:00Z"}]})",
         {},
         {"9"},
         QStringLiteral("2026-03-02T11:00:00Z"),
         false},
        {"data not a list",
         R"({"data": {"data": {"id": 1}, "reset": true}})",
         {},
         {},
         std::nullopt,
         true},
        {"entries that are no objects are skipped; a deletion without id is dropped",
         R"({"data": [1, "x", {"is_deleted": true}, {"id": "k", "updated_at": null}]})",
         {"k"},
         {},
         std::nullopt,
         false},
        {"unparsable times do not move the cursor",
         R"({"data": [{"id": "a", "updated_at": "later"}]})",
         {"a"},
         {},
         std::nullopt,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const NoteSyncResult result = NoteSyncResponseModel::fromJson(recordJson(c.json));
        QStringList ids;
        for (const Note& note : result.notes) {
            ids << note.id;
        }
        EXPECT_EQ(ids, c.notes);
        EXPECT_EQ(result.deletedIds, c.deleted);
        EXPECT_EQ(result.updatedAt, c.cursor);
        EXPECT_EQ(result.reset, c.reset);
    }
    EXPECT_THROW(
        NoteSyncResponseModel::fromJson(recordJson(R"({"data": [{"id": "a", "updated_at": 5}]})")),
        JsonShapeError);
}

TEST(TagRead, ReadsRowsAndWritesOnlyPresentKeys) {
    struct Case {
        const char* json;
        std::optional<QString> id;
        std::optional<QString> name;
        std::optional<QString> createdBy;
        bool hasCreatedAt;
    };
    const Case cases[] = {
        {R"({"id": 12, "name": "Work", "created_at": "2026-01-07T08:00:00Z"})", "12", "Work",
         std::nullopt, true},
        {R"({"id": "3", "created_by": null, "creator": {"name": "Aung"}})", "3", std::nullopt,
         "Aung", false},
        {R"({"id": "3", "created_by": "Mya", "creator": {"name": "Aung"}})", "3", std::nullopt,
         "Mya", false},
        {R"({"name": "x", "created_at": "yesterday"})", std::nullopt, "x", std::nullopt, false},
        {R"({"id": null, "creator": "Aung"})", std::nullopt, std::nullopt, std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        const Tag tag = Tag::fromJson(recordJson(c.json));
        EXPECT_EQ(tag.id, c.id);
        EXPECT_EQ(tag.name, c.name);
        EXPECT_EQ(tag.createdBy, c.createdBy);
        EXPECT_EQ(tag.createdAt.has_value(), c.hasCreatedAt);
    }
    for (const char* wrong :
         {R"({"name": 5})", R"({"created_by": 1})", R"({"creator": {"name": true}})"}) {
        EXPECT_THROW(Tag::fromJson(recordJson(wrong)), JsonShapeError) << wrong;
    }
    EXPECT_EQ((Tag{.name = QStringLiteral("n")}.toJson()), recordJson(R"({"name": "n"})"));
    EXPECT_EQ((Tag{.id = QStringLiteral("1"), .name = QStringLiteral("n")}.toString()),
              QStringLiteral("Tag(id: 1, name: n)"));
    // Equal by id alone.
    EXPECT_EQ((Tag{.id = QStringLiteral("1"), .name = QStringLiteral("a")}),
              (Tag{.id = QStringLiteral("1"), .name = QStringLiteral("b")}));
    EXPECT_NE((Tag{.id = QStringLiteral("1")}), (Tag{.id = QStringLiteral("2")}));
}

TEST(NoteStates, CopiesTellNotGivenFromGivenAsNone) {
    NoteListState list;
    list.error = QStringLiteral("old");
    list.loadMoreError = QStringLiteral("old more");
    EXPECT_EQ(list.copyWith({.isLoading = false}).error, QStringLiteral("old"));
    EXPECT_EQ(list.copyWith({.error = std::optional<QString>()}).error, std::nullopt);
    EXPECT_EQ(list.copyWith({.loadMoreError = std::optional<QString>(QStringLiteral("new")),
                             .clearLoadMoreError = true})
                  .loadMoreError,
              std::nullopt);
    EXPECT_EQ(list.copyWith({}).loadMoreError, QStringLiteral("old more"));

    NoteFormState form{.isLoading = true, .isDeleting = true, .error = QStringLiteral("failed")};
    const NoteFormState copy = form.copyWith({.isLoading = false});
    EXPECT_FALSE(copy.isLoading);
    EXPECT_TRUE(copy.isDeleting);
    EXPECT_EQ(copy.error, std::nullopt);
}
