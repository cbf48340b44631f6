/*
 * Exercises the shared cursor helper directly, with real preferences and a row wipe that is made
 * to fail. Cursors are saved as JSON text under a prefix plus company and list, read back as
 * objects, and removed together by clearAll(), whose caller supplies the deletion of the rows.
 */
#include "base_repositories/local_persistence/cached_list_support.h"
#include "dev_log_capture.h"
#include "list_cache_fixture.h"

#include <stdexcept>

namespace {

class CachedListSupportTest : public ListCacheFixture {};

// The next list caches (notes, meeting minutes, members, collections) start from this helper:
// its wipe must not leave cursors behind when the table fails, or a later sync would trust
// a cursor for rows that are gone.
TEST_F(CachedListSupportTest, AFailedRowWipeStillClearsTheCursorsAndIsLogged) {
    const CachedListSupport notes("NotesLocalDataSource", "note_sync_cursor_", prefs);
    awaitCache(notes.saveCursor(notes.cursorKey("co1", "all"), "2025-01-02T03:04:05Z", "n9"));
    // An unrelated key, there to show that the wipe removes only keys with the helper's prefix.
    awaitCache(prefs->saveString("app_language", "en"));
    ASSERT_EQ(notes.storedCursor("note_sync_cursor_co1_all"),
              (QJsonObject{{"updated_since", "2025-01-02T03:04:05Z"}, {"since_id", "n9"}}));

    DevLogCapture log;
    // The unreachable co_return makes this lambda a coroutine. Its exception therefore travels
    // inside the task instead of escaping from the plain call.
    awaitCache(notes.clearAll([]() -> QCoro::Task<int> {
        throw std::runtime_error("disk I/O error");
        co_return 0;
    }));
    // Reaching this line already shows that clearAll() swallowed the error: awaitCache() would
    // have passed it on.
    EXPECT_EQ(prefs->keys(), QStringList{"app_language"});
    EXPECT_EQ(log.lines.filter("NotesLocalDataSource: clearAll failed: ").size(), 1);
    EXPECT_EQ(notes.storedCursor("note_sync_cursor_co1_all"), std::nullopt);
}

TEST_F(CachedListSupportTest, StoredTextThatIsNotAnObjectOrUpdatedAtThatIsNotTextThrows) {
    const CachedListSupport notes("NotesLocalDataSource", "note_sync_cursor_", prefs);
    // Valid JSON, but an array, so it is refused just as broken text would be.
    awaitCache(prefs->saveString("note_sync_cursor_co1_all", "[1,2]"));
    EXPECT_THROW(notes.storedCursor("note_sync_cursor_co1_all"), std::runtime_error);

    struct Case {
        const char* raw;
        std::optional<QString> updatedAt;
        bool throws;
    };
    // A missing or null time is a normal "no value", whereas the number 17 or unreadable text is
    // an error.
    const Case cases[] = {
        {R"({"updated_at":"2025-01-02T03:04:05Z"})", QStringLiteral("2025-01-02T03:04:05Z"), false},
        {R"({"updated_at":null})", std::nullopt, false},
        {R"({"id":"x"})", std::nullopt, false},
        {R"({"updated_at":17})", std::nullopt, true},
        {R"(not json)", std::nullopt, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.raw);
        if (c.throws) {
            EXPECT_THROW(CachedListSupport::updatedAtOf(QString::fromUtf8(c.raw)),
                         std::runtime_error);
        } else {
            EXPECT_EQ(CachedListSupport::updatedAtOf(QString::fromUtf8(c.raw)), c.updatedAt);
        }
    }
}

} // namespace
