/*
 * Checks how ticket history becomes sentences and how those sentences are painted, read aloud and
 * copied. Entries and status changes are turned into text by templates of the current language,
 * whose placeholders are cut out and filled with keys, values or coloured status names. The lists
 * then hand the finished tiles to one column widget that lays out and draws them itself. The tests
 * follow that path from the bare sentence, through the template splitter, to the column with its
 * layout cache, accessibility children and text selection.
 */
#include "ticket_detail_fixture.h"

#include "features/request_ticket/presentation/offered/request_ticket_colors.h"
#include "features/request_ticket/presentation/widgets/history/record_history_log_list.h"
#include "features/request_ticket/presentation/widgets/history/record_history_tile.h"
#include "features/request_ticket/presentation/widgets/history/record_status_history_list.h"
#include "features/request_ticket/presentation/widgets/history/sentence_template.h"
#include "l10n/app_localizations.h"
#include "utils/format/util_date_time_parser.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

using record_history::HistoryTile;
using record_history::SentenceSpan;

namespace {

// The creation time is a fixed instant in UTC, so nothing depends on the clock of the machine. An
// absent `from` or `to` stays nullopt, which the sentence rules treat differently from a given
// value.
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

// Keeps a changed key and both values in the entry, so a sentence such as "Created." shows that
// the action takes precedence over them.
RecordHistoryEntry withAction(RecordHistoryAction action) {
    RecordHistoryEntry entry =
        edited({QStringLiteral("title")}, QStringLiteral("a"), QStringLiteral("b"));
    entry.action = action;
    return entry;
}

} // namespace

TEST(RecordHistorySentencesTest, EachEntryReadsAsTheSentenceOfItsRule) {
    const QString dueInstant = QStringLiteral("2026-03-07T22:30:00Z");
    // The calendar day of 22:30 UTC depends on the local time zone: at UTC+6:30 it is already 8
    // March. The expected day is therefore computed in local time instead of being written out.
    const QString localDay = UtilDateTimeParser::formatDateShort(
        UtilDateTimeParser::parseIso8601(dueInstant).toLocalTime());
    struct Case {
        const char* name;
        RecordHistoryEntry entry;
        QString english;
    };
    // Values are named only when exactly one key changed and at least one value is there. A
    // missing or empty old value reads as a dash, a date that does not parse stays as stored, and
    // a key without a translation has its underscores turned into spaces. Entries with no key or
    // an unknown action fall back to "Updated.".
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

// The template decides where key and values go, so the code must not assume English order. Known
// keys are translated, while the values and the unknown key "client name" pass through as they
// are.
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
    // The NUL is built from a QChar and joined on, because a plain C string with a NUL inside
    // would end there when converted to QString.
    const QString nul(QChar(u'\0'));
    const QString tmpl =
        nul + "from" + nul + " → " + nul + "to" + nul + " {from} " + nul + "x" + nul;
    const QList<Piece> pieces = sentence_template::split(tmpl, names);
    // The template begins with a placeholder, so the text before it is empty and gives no piece.
    // What remains is from, the arrow, to and the tail, four in all.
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
    // Gives an empty name for the old side and colours of its own, so the test can tell that name
    // and colour both come from the callback and not from the list.
    const RecordStatusSide emptyFrom = [](const QWidget*, const RecordStatusChange&, bool isFrom) {
        return isFrom ? TicketStatusSide{Qt::red, QString()}
                      : TicketStatusSide{Qt::blue, QStringLiteral("Done")};
    };
    const QList<SentenceSpan> spans =
        recordStatusSentence(AppLocalizations::orEnglish(nullptr), s.home, change, emptyFrom);
    // Template text has no colour, while a side always carries one. The empty old side keeps its
    // span here, whereas the splitter drops empty pieces of text.
    EXPECT_EQ(spans, (QList<SentenceSpan>{{"Change Status from ", std::nullopt},
                                          {QString(), QColor(Qt::red)},
                                          {" to ", std::nullopt},
                                          {"Done", QColor(Qt::blue)},
                                          {".", std::nullopt}}));

    auto* list = new RecordStatusHistoryList(s.container, {change}, emptyFrom, s.home);
    s.place(list);
    ASSERT_EQ(list->column()->tiles().size(), 1);
    const HistoryTile& tile = list->column()->tiles().first();
    // The two spaces are those of " from " and " to " meeting around the empty name.
    EXPECT_EQ(tile.sentenceText(), "Change Status from  to Done.");
    EXPECT_EQ(tile.actorName, "Daw Mya");
    // The stored time is UTC and the tile shows local time, so the expected text goes through the
    // same conversion.
    EXPECT_EQ(tile.timeText,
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
    EXPECT_EQ(list->column()->tiles().first().sentenceText(),
              "Change Status from In Review to Accepted.");
}

TEST(RecordHistoryLogListTest, OneTilePerEntryTwelveApartAndNoneForAnEmptyList) {
    TicketDetailScreen s;
    QList<RecordHistoryEntry> entries = {withAction(RecordHistoryAction::created),
                                         edited({"amount"}, "100", "250")};
    auto* list = new RecordHistoryLogList(s.container, entries, s.home);
    s.place(list, 600);
    record_history::TileColumn* column = list->column();
    const QList<HistoryTile>& tiles = column->tiles();
    ASSERT_EQ(tiles.size(), 2);
    EXPECT_EQ(tiles[0].sentenceText(), "Created.");
    EXPECT_EQ(tiles[1].sentenceText(), "Changed Amount from 100 to 250.");
    EXPECT_EQ(column->tileRect(0).top(), 0);
    // QRect::bottom() is the last row inside the tile, hence the - 1. A first tile 50 high ends at
    // row 49; with a gap of 12 the next starts at 62, and 62 - 49 - 1 = 12.
    EXPECT_EQ(column->tileRect(1).top() - column->tileRect(0).bottom() - 1,
              record_history::TileColumn::kGap);
    EXPECT_EQ(column->tileRect(0).width(), list->width());
    // The column ends with its last tile: the gap lies between tiles and is not added after them.
    EXPECT_EQ(column->height(), column->tileRect(1).bottom() + 1);

    auto* empty = new RecordHistoryLogList(s.container, {}, s.home);
    s.place(empty);
    EXPECT_TRUE(empty->column()->tiles().isEmpty());
}

TEST(RecordHistoryLogListTest, ASwitchToMyanmarRewritesTheSentences) {
    TicketDetailScreen s;
    auto* list =
        new RecordHistoryLogList(s.container, {withAction(RecordHistoryAction::created)}, s.home);
    s.place(list);
    // The switch comes after the list was built in English, so the tiles must be rebuilt from the
    // entries on a language change. They are read again afterwards for the same reason.
    s.useMyanmar();
    EXPECT_EQ(list->column()->tiles().first().sentenceText(), "ဖန်တီးခဲ့သည်။");
}

TEST(RecordHistoryLogListTest, OnePaintedColumnLaidOutOncePerWidthReadAndCopiedByTile) {
    TicketDetailScreen s;
    QList<RecordHistoryEntry> entries;
    for (int i = 0; i < 50; ++i) {
        // Each entry has its own pair of numbers, so a sentence taken from the wrong index shows
        // up in the checks below.
        entries.append(edited({"amount"}, QString::number(i), QString::number(i + 1)));
    }
    auto* list = new RecordHistoryLogList(s.container, entries, s.home);
    s.place(list, 600);
    record_history::TileColumn* column = list->column();
    // No widget per entry.
    EXPECT_TRUE(column->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).isEmpty());

    // Painting again, or asking the height at the same width, lays nothing out.
    const int laid = column->layoutCount();
    column->repaint();
    EXPECT_EQ(column->heightForWidth(column->width()), column->height());
    EXPECT_EQ(column->layoutCount(), laid);
    // A new width lays every tile out once; a width asked before answers from what it gave.
    const int narrow = column->heightForWidth(150);
    EXPECT_GT(narrow, column->height()) << "the sentences wrap";
    EXPECT_EQ(column->heightForWidth(150), narrow);
    EXPECT_EQ(column->layoutCount(), laid + 50);
    EXPECT_EQ(column->heightForWidth(column->width()), column->height());
    EXPECT_EQ(column->layoutCount(), laid + 50);
    // Painting wants the lines of its own width: laid out again once.
    column->repaint();
    column->repaint();
    EXPECT_EQ(column->layoutCount(), laid + 2 * 50);

    // Screen readers read each tile's sentence, then who and when.
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(column);
    ASSERT_NE(face, nullptr);
    ASSERT_EQ(face->childCount(), 50);
    struct Row {
        int index;
        QString name;
    };
    for (const Row& row :
         {Row{0, "Changed Amount from 0 to 1."}, Row{49, "Changed Amount from 49 to 50."}}) {
        QAccessibleInterface* tile = face->child(row.index);
        EXPECT_EQ(tile->role(), QAccessible::StaticText);
        EXPECT_EQ(tile->text(QAccessible::Name), row.name);
        EXPECT_TRUE(tile->text(QAccessible::Description).startsWith("Aung Aung, "));
        // Only sizes are compared, because accessibility rectangles are in screen coordinates and
        // tileRect() is in those of the column.
        EXPECT_EQ(tile->rect().size(), column->tileRect(row.index).size());
    }

    // A drag over the second sentence selects it; Ctrl+C copies what is selected.
    const QRect second = column->tileRect(1);
    column->selectSentenceOf(1);
    // Copying is a key press handled by the column itself, so the column takes the focus before
    // the shortcut is sent.
    column->setFocus();
    QTest::keyClick(column, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), "Changed Amount from 1 to 2.");
    QTest::mousePress(column, Qt::LeftButton, {}, QPoint(second.left() + 57, second.top() + 40));
    QTest::mouseMove(column, QPoint(second.right() - 5, second.bottom() - 5));
    QTest::mouseRelease(column, Qt::LeftButton, {},
                        QPoint(second.right() - 5, second.bottom() - 5));
    // This check is needed before the next one, since every string ends with the empty string.
    EXPECT_FALSE(column->selectedText().isEmpty());
    // Which letter the press lands on depends on the font, so the exact selection is not fixed.
    // Dragging past the end of the sentence must give some tail of it and nothing from the
    // neighbouring tiles or the line with name and time.
    EXPECT_TRUE(QString("Changed Amount from 1 to 2.").endsWith(column->selectedText()));
}
