#include "ticket_detail_fixture.h"

#include "features/request_ticket/presentation/offered/request_ticket_colors.h"
#include "features/request_ticket/presentation/widgets/history/record_history_log_list.h"
#include "features/request_ticket/presentation/widgets/history/record_history_tile.h"
#include "features/request_ticket/presentation/widgets/history/record_status_history_list.h"
#include "features/request_ticket/presentation/widgets/history/sentence_template.h"
#include "l10n/app_localizations.h"
#include "utils/format/util_date_time_parser.h"

#include <QLabel>

#include <gtest/gtest.h>

using record_history::HistoryTile;
using record_history::SentenceSpan;

namespace {

RecordHistoryEntry edited(QStringList keys, std::optional<QString> from,
                          std::optional<QString> to) {
    RecordHistoryEntry entry;
    entry.action = RecordHistoryAction::edited;
    entry.actorName = QStringLiteral("Aung Aung");
    entry.changedKeys = std::move(keys);
    entry.from = std::move(from);
    entry.to = std::move(to);
    entry.createdAt = QDateTime(QDate(2026, 2, 11), QTime(10, 0), Qt::UTC);
    return entry;
}

RecordHistoryEntry withAction(RecordHistoryAction action) {
    RecordHistoryEntry entry =
        edited({QStringLiteral("title")}, QStringLiteral("a"), QStringLiteral("b"));
    entry.action = action;
    return entry;
}

} // namespace

TEST(RecordHistorySentencesTest, EachEntryReadsAsTheSentenceOfItsRule) {
    const QString dueInstant = QStringLiteral("2026-03-07T22:30:00Z");
    const QString localDay = UtilDateTimeParser::formatDateShort(
        UtilDateTimeParser::parseIso8601(dueInstant).toLocalTime());
    struct Case {
        const char* name;
        RecordHistoryEntry entry;
        QString english;
    };
    const std::vector<Case> cases = {
        {"created", withAction(RecordHistoryAction::created), "Created."},
        {"one key with both values",
         edited({"priority"}, QStringLiteral("medium"), QStringLiteral("urgent")),
         "Changed Priority from medium to urgent."},
        {"due date without an old value", edited({"due_date"}, std::nullopt, dueInstant),
         "Changed Due Date from — to " + localDay + "."},
        {"due date that does not parse", edited({"due_date"}, QString(), QStringLiteral("soon")),
         "Changed Due Date from — to soon."},
        {"two keys, an unknown one spelled out", edited({"title", "client_name"}, "x", "y"),
         "Edited Title, client name."},
        {"one key without values", edited({"title"}, std::nullopt, std::nullopt), "Edited Title."},
        {"edited without keys", edited({}, "x", "y"), "Updated."},
        {"unknown action", withAction(RecordHistoryAction::unknown), "Updated."},
    };
    const RecordHistorySentences sentences(AppLocalizations::orEnglish(nullptr));
    for (const Case& c : cases) {
        EXPECT_EQ(sentences.sentenceOf(c.entry), c.english) << c.name;
    }
}

TEST(RecordHistorySentencesTest, MyanmarPutsTheKeyAndValuesWhereItsTemplateDoes) {
    TicketDetailScreen s;
    s.useMyanmar();
    const RecordHistorySentences sentences(AppLocalizations::orEnglish(s.home));
    EXPECT_EQ(sentences.sentenceOf(
                  edited({"priority"}, QStringLiteral("medium"), QStringLiteral("urgent"))),
              QStringLiteral("ဦးစားပေးအဆင့် ကို medium မှ urgent သို့ ပြောင်းခဲ့သည်။"));
    EXPECT_EQ(sentences.sentenceOf(edited({"title", "client_name"}, "x", "y")),
              QStringLiteral("ခေါင်းစဉ်, client name ကို ပြင်ဆင်ခဲ့သည်။"));
}

TEST(SentenceTemplateTest, CutsAtNulPlaceholdersOnlyAndDropsEmptyPieces) {
    using sentence_template::Piece;
    const QStringList names = {QStringLiteral("from"), QStringLiteral("to")};
    const QString nul(QChar(u'\0'));
    const QString tmpl =
        nul + "from" + nul + " → " + nul + "to" + nul + " {from} " + nul + "x" + nul;
    const QList<Piece> pieces = sentence_template::split(tmpl, names);
    ASSERT_EQ(pieces.size(), 4);
    EXPECT_EQ(pieces[0], (Piece{QString(), "from"}));
    EXPECT_EQ(pieces[1], (Piece{" → ", QString()}));
    EXPECT_EQ(pieces[2], (Piece{QString(), "to"}));
    // A name in braces, or a NUL-marked name that is no placeholder, stays text.
    EXPECT_EQ(pieces[3], (Piece{" {from} " + nul + "x" + nul, QString()}));
    // What follows the last placeholder: a marked name that is no placeholder stays text.
    EXPECT_EQ(sentence_template::split(sentence_template::fromTable("{to}.{keys}", names), names),
              (QList<Piece>{{QString(), "to"}, {".{keys}", QString()}}));
}

TEST(RecordStatusHistoryListTest, SidesComeFromTheCallerInTheTemplateOrder) {
    TicketDetailScreen s;
    RecordStatusChange change;
    change.actorName = QStringLiteral("Daw Mya");
    change.createdAt = QDateTime(QDate(2026, 2, 11), QTime(10, 15), Qt::UTC);
    const RecordStatusSide emptyFrom = [](const QWidget*, const RecordStatusChange&, bool isFrom) {
        return isFrom ? TicketStatusSide{Qt::red, QString()}
                      : TicketStatusSide{Qt::blue, QStringLiteral("Done")};
    };
    const QList<SentenceSpan> spans =
        recordStatusSentence(AppLocalizations::orEnglish(nullptr), s.home, change, emptyFrom);
    EXPECT_EQ(spans, (QList<SentenceSpan>{{"Change Status from ", std::nullopt},
                                          {QString(), QColor(Qt::red)},
                                          {" to ", std::nullopt},
                                          {"Done", QColor(Qt::blue)},
                                          {".", std::nullopt}}));

    auto* list = new RecordStatusHistoryList(s.container, {change}, emptyFrom, s.home);
    s.place(list);
    ASSERT_EQ(list->column()->tiles().size(), 1);
    HistoryTile* tile = list->column()->tiles().first();
    EXPECT_EQ(tile->sentenceText(), "Change Status from  to Done.");
    EXPECT_EQ(tile->actorName(), "Daw Mya");
    EXPECT_EQ(tile->timeText(),
              UtilDateTimeParser::formatDateBulletAmPm(change.createdAt.toLocalTime()));
}

TEST(RecordStatusHistoryListTest, TheTicketSideNamesTheStatusOfTheFixtureChange) {
    TicketDetailScreen s;
    const WorkRequestDetail detail = fixtureDetail();
    auto* list = new RecordStatusHistoryList(
        s.container, detail.statusHistory,
        [](const QWidget* context, const RecordStatusChange& change, bool isFrom) {
            return ticketStatusSide(context, change, isFrom);
        },
        s.home);
    s.place(list);
    ASSERT_EQ(list->column()->tiles().size(), 1);
    EXPECT_EQ(list->column()->tiles().first()->sentenceText(),
              "Change Status from In Review to Accepted.");
}

TEST(RecordHistoryLogListTest, OneTilePerEntryTwelveApartAndNoneForAnEmptyList) {
    TicketDetailScreen s;
    QList<RecordHistoryEntry> entries = {withAction(RecordHistoryAction::created),
                                         edited({"amount"}, "100", "250")};
    auto* list = new RecordHistoryLogList(s.container, entries, s.home);
    s.place(list, 600);
    const QList<HistoryTile*>& tiles = list->column()->tiles();
    ASSERT_EQ(tiles.size(), 2);
    EXPECT_EQ(tiles[0]->sentenceText(), "Created.");
    EXPECT_EQ(tiles[1]->sentenceText(), "Changed Amount from 100 to 250.");
    EXPECT_EQ(tiles[0]->y(), 0);
    EXPECT_EQ(tiles[1]->y() - tiles[0]->geometry().bottom() - 1, record_history::TileColumn::kGap);
    EXPECT_EQ(tiles[0]->width(), list->width());

    auto* empty = new RecordHistoryLogList(s.container, {}, s.home);
    s.place(empty);
    EXPECT_TRUE(empty->column()->tiles().isEmpty());
}

TEST(RecordHistoryLogListTest, ASwitchToMyanmarRewritesTheSentences) {
    TicketDetailScreen s;
    auto* list =
        new RecordHistoryLogList(s.container, {withAction(RecordHistoryAction::created)}, s.home);
    s.place(list);
    s.useMyanmar();
    EXPECT_EQ(list->column()->tiles().first()->sentenceText(), "ဖန်တီးခဲ့သည်။");
}
