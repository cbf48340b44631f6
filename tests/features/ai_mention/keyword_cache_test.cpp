/*
 * Checks what the local keyword data source stores, in which order it lists keywords, and which
 * sync cursor it gives back. Tests write through replaceAll or a reconcile, then read back through
 * the shared source, through a second source built on the same table, or straight from the rows.
 * Comparing these tells the list kept in memory from the stored one. The table-driven tests reuse
 * one database across their cases, so each case starts by replacing or clearing what the last one
 * left.
 */
#include "ai_mention_fixture.h"

#include "core/cleaners/cleaner_providers.h"
#include "features/ai_mention/data/datasources/mentionable_keywords_local_data_source.h"
#include "features/ai_mention/data/db/cached_mentionable_keywords_dao.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <SQLiteCpp/Database.h>

namespace {

// Builds the model through fromJson, so a keyword without a time really lacks the updated_at key
// instead of holding an empty one.
MentionableKeywordModel keyword(const QString& id, const QString& name,
                                std::optional<QString> updatedAt = std::nullopt,
                                bool removed = false) {
    QJsonObject json{{"id", id}, {"name", name}, {"relative_words", QJsonArray{"a"}}};
    if (updatedAt) {
        json.insert("updated_at", *updatedAt);
    }
    if (removed) {
        json.insert("is_removed", true);
    }
    return MentionableKeywordModel::fromJson(json);
}

// Keeps the order of the list, so comparing its result checks the sorting as well as the content.
QStringList idsOf(const QList<MentionableKeywordModel>& keywords) {
    QStringList ids;
    for (const MentionableKeywordModel& k : keywords) {
        ids << k.id;
    }
    return ids;
}

class KeywordCacheTest : public AiMentionTest {
protected:
    QList<MentionableKeywordModel> stored() { return awaitCall(local()->getMentionableKeywords()); }
    // The table as a new session reads it (nothing kept in memory yet).
    QList<MentionableKeywordModel> storedInTable() {
        // Shares the table and preferences with local() but not its memory, so a wrong write
        // cannot hide behind the kept list.
        MentionableKeywordsLocalDataSource fresh(db->cachedMentionableKeywordsDao(), prefs);
        return awaitCall(fresh.getMentionableKeywords());
    }
    // Reads the rows directly, including those the data source would skip.
    std::vector<CachedMentionableKeywordRow> rows() {
        return awaitCall(db->cachedMentionableKeywordsDao().allKeywords());
    }
    // Saves the text as given, so that a test can store a broken or partial cursor. A failed
    // assertion here leaves this helper, not the calling test.
    void storeCursorText(const QString& text) {
        ASSERT_TRUE(awaitCall(prefs->saveString("mention_keyword_sync_cursor", text)));
    }
    // Later than the keyword times used below, so a row that mixed up its update time and its
    // write time would show.
    const QDateTime writeTime = QDateTime(QDate(2024, 6, 1), QTime(8, 0), Qt::UTC);
};

} // namespace

TEST_F(KeywordCacheTest, ReplaceAndReconcileKeepOnlyKeywordsWithIdsAndDropRemovedOnes) {
    struct Case {
        const char* what;
        QList<MentionableKeywordModel> replaceWith;
        QList<MentionableKeywordModel> delta;
        QStringList expected;
    };
    // In the last case k1 and k2 are stored first. The delta then takes out k1, skips both entries
    // with an empty id and adds k3, which leaves k3 before k2 because the newest comes first.
    const Case cases[] = {
        {"an empty id is never stored by a replace",
         {keyword("", "Nameless", "2024-05-01T09:00:00Z"), keyword("k1", "Budget")},
         {},
         {"k1"}},
        {"only removed keywords empty the table",
         {keyword("k1", "Budget", std::nullopt, true)},
         {},
         {}},
        {"a delta removes its removed keyword and writes nothing for it",
         {keyword("k1", "Budget", "2024-05-01T09:00:00Z"),
          keyword("k2", "Bugs", "2024-05-02T09:00:00Z")},
         {keyword("k1", "Budget", "2024-05-03T09:00:00Z", true),
          keyword("", "Ghost", "2024-05-03T09:00:00Z", true),
          keyword("", "Nameless", "2024-05-03T09:00:00Z"),
          keyword("k3", "Quota", "2024-05-03T09:00:00Z")},
         {"k3", "k2"}},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(awaitCall(local()->replaceAll(c.replaceWith, writeTime))) << c.what;
        // A case without a delta tests the replace alone.
        if (!c.delta.isEmpty()) {
            awaitCall(local()->reconcileMentionableKeywords(writeTime.addSecs(60), c.delta));
        }
        EXPECT_EQ(idsOf(stored()), c.expected) << c.what;
        EXPECT_EQ(idsOf(storedInTable()), c.expected) << c.what;
    }
}

// Stores one keyword without a time next to one that has its own, and checks that the fallback
// reaches just the first. The row holds the parsed time while the raw JSON keeps the text, down to
// its .000000 fraction. Text that does not parse must leave both without a time.
TEST_F(KeywordCacheTest, TheFallbackTimeGoesIntoRowAndRawJsonOnlyWhenItParses) {
    struct Case {
        std::optional<QString> fallback;
        std::optional<QDateTime> rowTime;
        std::optional<QString> rawText;
    };
    const Case cases[] = {
        {"2024-05-09T10:00:00.000000Z", QDateTime(QDate(2024, 5, 9), QTime(10, 0), Qt::UTC),
         "2024-05-09T10:00:00.000000Z"},
        {"not a time", std::nullopt, std::nullopt},
        {std::nullopt, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(awaitCall(local()->replaceAll(
            {keyword("k1", "Budget"), keyword("k2", "Dated", "2024-01-01T00:00:00Z")}, writeTime,
            c.fallback)));
        std::optional<CachedMentionableKeywordRow> undated;
        std::optional<CachedMentionableKeywordRow> dated;
        // Sorts the two rows by id, since the order in which the table returns them does not
        // matter here.
        for (const CachedMentionableKeywordRow& row : rows()) {
            (row.keywordId == "k1" ? undated : dated) = row;
        }
        // Both optionals are dereferenced below, so the test has to stop here if a row is missing.
        ASSERT_TRUE(undated && dated);
        EXPECT_EQ(undated->updatedAt, c.rowTime) << c.fallback.value_or("none").toStdString();
        const QJsonObject raw = QJsonDocument::fromJson(undated->rawJson.toUtf8()).object();
        EXPECT_EQ(raw.contains("updated_at"), c.rawText.has_value());
        if (c.rawText) {
            EXPECT_EQ(raw.value("updated_at").toString(), *c.rawText) << "the server's own text";
        }
        EXPECT_EQ(dated->updatedAt, QDateTime(QDate(2024, 1, 1), QTime(0, 0), Qt::UTC))
            << "a keyword with its own time keeps it";
        // The write time is recorded separately and does not depend on the fallback.
        EXPECT_EQ(undated->cachedAt, writeTime);
    }
}

// The expected order is the exact reverse of the fake server's sync order, which would be k9, k1,
// k2, k3. The newest row is thus the last one a sync would deliver, and its time and id can serve
// as the cursor to go on from.
TEST_F(KeywordCacheTest, RowsWithoutATimeComeLastAndEqualTimesPutTheLargerIdFirst) {
    ASSERT_TRUE(awaitCall(
        local()->replaceAll({keyword("k1", "Old", "2024-05-01T09:00:00Z"), keyword("k9", "Undated"),
                             keyword("k2", "Tie A", "2024-05-02T09:00:00Z"),
                             keyword("k3", "Tie B", "2024-05-02T09:00:00Z")},
                            writeTime)));
    EXPECT_EQ(idsOf(stored()), (QStringList{"k3", "k2", "k1", "k9"}));
    EXPECT_EQ(idsOf(storedInTable()), (QStringList{"k3", "k2", "k1", "k9"}))
        << "the list kept in memory is the table's";
    // The table's own query for the newest row has to agree with the head of the list, ties
    // included.
    const auto newest = awaitCall(db->cachedMentionableKeywordsDao().newestRow());
    ASSERT_TRUE(newest);
    EXPECT_EQ(newest->keywordId, "k3");
}

TEST_F(KeywordCacheTest, TheCursorComesFromThePreferenceElseFromTheNewestRow) {
    struct Case {
        const char* what;
        std::optional<QString> preference;
        std::optional<QString> newestTime;
        std::optional<MentionableKeywordsCursor> expected;
    };
    // An empty since_id still makes a complete cursor, but a missing one does not: the second case
    // passes over the later stored time and takes the row's. Its .5Z ending shows that the row's
    // text is handed on without being reformatted.
    const Case cases[] = {
        {"a stored cursor wins", R"({"updated_since":"2024-05-05T00:00:00Z","since_id":""})",
         "2024-05-01T09:00:00Z", MentionableKeywordsCursor{"2024-05-05T00:00:00Z", ""}},
        {"without since_id the newest row's own text and id",
         R"({"updated_since":"2024-05-05T00:00:00Z"})", "2024-05-01T09:00:00.5Z",
         MentionableKeywordsCursor{"2024-05-01T09:00:00.5Z", "k1"}},
        {"an empty updated_since is no cursor", R"({"updated_since":"","since_id":"k1"})",
         std::nullopt, std::nullopt},
        {"a preference that is no JSON", "{oops", "2024-05-01T09:00:00Z",
         MentionableKeywordsCursor{"2024-05-01T09:00:00Z", "k1"}},
        {"a newest row without a time gives none", std::nullopt, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        // A preference left by the previous case would win over the row, so it has to go first.
        awaitCall(local()->clearAll());
        if (c.preference) {
            storeCursorText(*c.preference);
        }
        // Runs after the preference is stored, so the first case also shows that a replace leaves
        // a stored cursor alone.
        ASSERT_TRUE(
            awaitCall(local()->replaceAll({keyword("k1", "Budget", c.newestTime)}, writeTime)));
        EXPECT_EQ(awaitCall(local()->getCursor()), c.expected) << c.what;
    }
}

TEST_F(KeywordCacheTest, ARowThatDoesNotReadIsSkippedAndKeptInTheTable) {
    ASSERT_TRUE(awaitCall(local()->replaceAll({keyword("k1", "Budget", "2024-05-01T09:00:00Z"),
                                               keyword("k2", "Bugs", "2024-05-02T09:00:00Z")},
                                              writeTime)));
    // Breaks k2 behind the data source's back: [1 is unfinished JSON, while the rest of the row
    // stays intact.
    runTask(db->run([](SQLite::Database& sql) {
        return sql.exec("UPDATE cached_mentionable_keywords SET raw_json = '[1' "
                        "WHERE keyword_id = 'k2'");
    }));
    // Needs a fresh source, because local() could answer from memory without parsing the row. This
    // read also writes the log line counted next.
    EXPECT_EQ(idsOf(storedInTable()), QStringList{"k1"});
    EXPECT_EQ(h.logLines(QStringLiteral("MentionableKeywordsLocalDataSource: row parse failed: k2"))
                  .size(),
              1);
    EXPECT_EQ(rows().size(), 2u) << "a read never deletes";
}

// The first round clears directly and the second through the logout cleaner, with the same data
// and the same expectations.
TEST_F(KeywordCacheTest, ClearAllAndTheLogoutCleanerLeaveNoRowsAndNoCursorKeys) {
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(awaitCall(
            local()->replaceAll({keyword("k1", "Budget", "2024-05-01T09:00:00Z")}, writeTime)));
        awaitCall(local()->setSyncCursor({"2024-05-01T09:00:00Z", ""}));
        // Shares the cursor key's beginning, so it shows that clearing goes by prefix. The team
        // key on the next line lacks that prefix and must survive.
        ASSERT_TRUE(awaitCall(prefs->saveString("mention_keyword_sync_cursor_old", "x")));
        ASSERT_TRUE(awaitCall(prefs->saveString("mention_sync_cursor_team", "kept")));
        if (round == 0) {
            awaitCall(local()->clearAll());
        } else {
            // The session's server-cache cleaner list, as logout runs it.
            const auto cleaners = container->read(serverCacheCleanersProvider);
            for (const auto& cleaner : cleaners) {
                // If no cleaner carried this name, nothing would be cleared and the checks below
                // would fail, so the round covers the registration too.
                if (cleaner->name() == QLatin1String("mentionable_keywords_cache")) {
                    awaitCall(cleaner->clear());
                }
            }
        }
        EXPECT_TRUE(stored().isEmpty()) << round;
        // Needs both the preference and the rows gone, since a remaining dated row would supply a
        // cursor by itself.
        EXPECT_EQ(awaitCall(local()->getCursor()), std::nullopt) << round;
        for (const QString& key : prefs->keys()) {
            EXPECT_FALSE(key.startsWith("mention_keyword_sync_cursor")) << key.toStdString();
        }
        EXPECT_TRUE(prefs->keys().contains("mention_sync_cursor_team"))
            << "another cache's cursor stays";
    }
}
