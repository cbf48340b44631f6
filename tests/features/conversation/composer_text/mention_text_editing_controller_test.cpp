/*
 * Tests a text controller that holds a mention as one U+FFFC character in its text and one entry
 * in a separate list, paired by order. The tests seed it from stored tokens, report edits as a
 * text field would, insert chosen mentions and expand the text into tokens again. Text, caret and
 * mention ids are checked together, because a placeholder and a list entry that drift apart would
 * give a chip the wrong person. Change signals and the splitting of text at misspelled ranges come
 * last.
 */
#include "composer_text_support.h"

#include "features/conversation/presentation/widgets/composer/mention_text_editing_controller.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

// The ids come in list order, which is also the order of the chips in the text.
QStringList mentionIds(const MentionTextEditingController& controller) {
    QStringList ids;
    for (const InputMention& mention : controller.mentions()) {
        ids << mention.id;
    }
    return ids;
}

// Builds a value with a collapsed selection. The caret can be counted in the text as written in
// the test, because a placeholder and its visible sign have the same length.
TextEditingValue caretValue(const QString& text, qsizetype caret) {
    return TextEditingValue{withPlaceholders(text), caret, caret};
}

using Piece = MentionTextEditingController::Piece;

} // namespace

// Each case loads content, then the field reports one edit (text and caret after it).
TEST(MentionTextEditingController, EditsKeepEachChipWithItsMention) {
    // `edited` and `caret` are what the field reports; `text`, `expectedCaret` and `ids` are what
    // the controller must make of it. They differ where placeholders are taken out again.
    struct Case {
        const char* name;
        QString raw;
        QString edited;
        qsizetype caret;
        QString text;
        qsizetype expectedCaret;
        QStringList ids;
    };
    // In the touching pair the text is "x¤¤", and removing either chip leaves "x¤". A caret at 1
    // means the chip after "x" went, so mention 2 stays; a caret at 2 means that chip is still
    // before the caret, so mention 1 stays. For the paste "a¤¤b¤" with the caret at 4, the two new
    // placeholders before the caret are dropped and the caret moves back to 2.
    const Case cases[] = {
        {"Backspace on the second chip",
         "@[Ann](1) @[Bob](2) @[Cy](3)",
         "¤  ¤",
         2,
         "¤  ¤",
         2,
         {"1", "3"}},
        {"second and third of four chips replaced by a letter",
         "@[A](1) @[B](2) @[C](3) @[D](4)",
         "¤ x ¤",
         3,
         "¤ x ¤",
         3,
         {"1", "4"}},
        {"a letter typed between chips", "@[A](1) @[B](2)", "¤z ¤", 2, "¤z ¤", 2, {"1", "2"}},
        {"everything deleted", "@[A](1) x @[B](2)", "", 0, "", 0, {}},
        // The text alone cannot tell which of two equal neighbours went; the caret can.
        {"Backspace on the first of two touching chips",
         "x@[A](1)@[B](2)",
         "x¤",
         1,
         "x¤",
         1,
         {"2"}},
        {"Delete before the first of two touching chips", "@[A](1)@[B](2)", "¤", 0, "¤", 0, {"2"}},
        {"Backspace on the second of two touching chips",
         "x@[A](1)@[B](2)",
         "x¤",
         2,
         "x¤",
         2,
         {"1"}},
        {"first chip and its space deleted before an equal pair",
         "@[A](1) @[B](2) ",
         "¤ ",
         0,
         "¤ ",
         0,
         {"2"}},
        // Placeholders never arrive with an edit: the ones that came go, last first, and
        // the chips that were there keep their own.
        {"two pasted in front of a chip", "@[Ann](1)", "a¤¤b¤", 4, "ab¤", 2, {"1"}},
        {"two pasted into a field without chips", "hi", "hi¤x¤", 5, "hix", 3, {}},
        {"one pasted over a selected chip", "a @[Ann](1) b", "a ¤ b", 3, "a ¤ b", 3, {"1"}},
        {"pasted behind the caret's end", "@[A](1) end", "¤ end¤¤", 5, "¤ end", 5, {"1"}},
    };
    for (const Case& c : cases) {
        MentionTextEditingController controller;
        controller.seedFromRaw(c.raw);
        // setValue takes the whole new text, not a description of the edit, so the controller has
        // to work out from the old value and the caret which chips are gone.
        controller.setValue(caretValue(c.edited, c.caret));
        EXPECT_EQ(controller.text(), withPlaceholders(c.text)) << c.name;
        EXPECT_EQ(controller.selectionBase(), c.expectedCaret) << c.name;
        EXPECT_EQ(controller.selectionExtent(), c.expectedCaret) << c.name;
        EXPECT_EQ(mentionIds(controller), c.ids) << c.name;
    }
}

TEST(MentionTextEditingController, CodeSetTextDropsPlaceholdersWithoutMentions) {
    MentionTextEditingController controller;
    // One mention is known, so one of the three placeholders set below can keep its chip.
    controller.seedFromRaw("@[Ann](7)");
    // Collapsing a rich document: its mention embeds come back as bare placeholders.
    controller.setText(withPlaceholders("¤ and ¤ and ¤"));
    // The first placeholder takes the mention. The other two are removed while the spaces around
    // them stay, which leaves the double space and the one at the end.
    EXPECT_EQ(controller.text(), withPlaceholders("¤ and  and "));
    EXPECT_EQ(mentionIds(controller), QStringList{"7"});
    // Text set from code leaves no caret, shown by -1, unlike seeding, which puts it at the end.
    EXPECT_EQ(controller.selectionBase(), -1);

    MentionTextEditingController empty;
    empty.setText(withPlaceholders("¤x"));
    EXPECT_EQ(empty.text(), "x");
    EXPECT_TRUE(empty.mentions().isEmpty());
}

TEST(MentionTextEditingController, SeedingAndExpandingRoundTrip) {
    // The values of a mention are its id, name, optional picture and whether it is a keyword.
    // Seeded ones have no picture, as the token does not hold it.
    struct Case {
        QString raw;
        QString text;
        QList<InputMention> mentions;
        QString expanded;
    };
    // Expanding does not always give back the raw text. "cut @[Ann](7" lacks its last bracket,
    // still becomes a chip, and expands to the complete "@[Ann](7)"; "cut @[An" loses its opening
    // signs and stays plain "An".
    const Case cases[] = {
        {"Hi @[Ann](7), see #[Budget](k2)",
         "Hi ¤, see ¤",
         {{"7", "Ann", std::nullopt, false}, {"k2", "Budget", std::nullopt, true}},
         "Hi @[Ann](7), see #[Budget](k2)"},
        {"plain text", "plain text", {}, "plain text"},
        {"line\n@[A](1)\n#[B](2)",
         "line\n¤\n¤",
         {{"1", "A", std::nullopt, false}, {"2", "B", std::nullopt, true}},
         "line\n@[A](1)\n#[B](2)"},
        // A token cut inside its id (a shortened body) still becomes a chip; one cut
        // inside its name is left as the name's text.
        {"cut @[Ann](7", "cut ¤", {{"7", "Ann", std::nullopt, false}}, "cut @[Ann](7)"},
        {"cut @[An", "cut An", {}, "cut An"},
        // Broken tokens stay text.
        {"@[](1) and #[x] y", "@[](1) and #[x] y", {}, "@[](1) and #[x] y"},
        // A stray placeholder in stored text never takes over a chip.
        {"a¤b @[Ann](7)", "ab ¤", {{"7", "Ann", std::nullopt, false}}, "ab @[Ann](7)"},
        // Content that looks like JSON but is no delta is text like any other.
        {"[not json @[Ann](7)",
         "[not json ¤",
         {{"7", "Ann", std::nullopt, false}},
         "[not json @[Ann](7)"},
    };
    for (const Case& c : cases) {
        MentionTextEditingController controller;
        // The raw text is converted too, so that the stray sign in "a¤b" reaches the controller as
        // a real placeholder, which seeding must remove before it could be paired with Ann.
        controller.seedFromRaw(withPlaceholders(c.raw));
        EXPECT_EQ(controller.text(), withPlaceholders(c.text)) << c.raw.toStdString();
        EXPECT_EQ(controller.mentions(), c.mentions) << c.raw.toStdString();
        // After seeding, the caret stands behind the last character with nothing selected.
        EXPECT_EQ(controller.selectionBase(), controller.text().size());
        EXPECT_EQ(controller.selectionExtent(), controller.text().size());
        EXPECT_EQ(controller.expandMentionPlaceholders(controller.text()), c.expanded)
            << c.raw.toStdString();
    }
}

TEST(MentionTextEditingController, ExpandingWritesEachPlaceholderAsItsMentionsToken) {
    MentionTextEditingController controller;
    controller.seedFromRaw("@[Ann](7) #[Budget](k2)");
    struct Case {
        QString text;
        QString expanded;
    };
    // The text handed in need not be the controller's own. Its first placeholder gets the first
    // mention, its second the second, and a third has no partner here and vanishes, leaving the
    // space before it.
    const Case cases[] = {
        {"¤ ¤", "@[Ann](7) #[Budget](k2)"},
        // Placeholders beyond the list are dropped.
        {"¤ and ¤ and ¤", "@[Ann](7) and #[Budget](k2) and "},
        {"no chips", "no chips"},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(controller.expandMentionPlaceholders(withPlaceholders(c.text)), c.expanded)
            << c.text.toStdString();
    }
    MentionTextEditingController none;
    // With no mentions at all, the placeholders disappear and the text around them closes up.
    EXPECT_EQ(none.expandMentionPlaceholders(withPlaceholders("a¤b¤")), "ab");
}

TEST(MentionTextEditingController, InsertingAChosenMentionReplacesTriggerAndQuery) {
    const MentionableUser ann{"5", "Ann", "ann@example.test", QString("p/ann.png")};
    struct Case {
        const char* name;
        QString raw;
        int queryLength;
        int triggerIndex;
        bool keyword;
        QString text;
        int caret;
        QStringList ids;
    };
    // In "Hi, @an" the trigger is at 4 and the query is 2 long, so positions 4 to 6 give way to a
    // chip and a space, and the caret lands at 4 + 2 = 6. Mid-text the old space follows the new
    // one, hence two in a row. A query of 9 is cut at the end of the text. Indices count a chip as
    // one character, so in "@[Bo](1) #bu" the trigger is at 2.
    const Case cases[] = {
        {"member at the end", "Hi, @an", 2, 4, false, "Hi, ¤ ", 6, {"5"}},
        {"member mid-text keeps the rest", "a @an b", 2, 2, false, "a ¤  b", 4, {"5"}},
        {"keyword after a chip", "@[Bo](1) #bu", 2, 2, true, "¤ ¤ ", 4, {"1", "k2"}},
        {"member before a chip", "@a @[Bo](1)", 1, 0, false, "¤  ¤", 2, {"5", "1"}},
        {"query longer than the text", "x @a", 9, 2, false, "x ¤ ", 4, {"5"}},
        {"negative trigger changes nothing", "Hi, @an", 2, -1, false, "Hi, @an", 7, {}},
        {"trigger beyond the text changes nothing", "Hi", 0, 3, false, "Hi", 2, {}},
    };
    for (const Case& c : cases) {
        MentionTextEditingController controller;
        controller.seedFromRaw(c.raw);
        // The two calls order their arguments differently: the keyword comes before the numbers,
        // the user after them. Both take the query length ahead of the trigger index, and swapping
        // those two would still compile.
        if (c.keyword) {
            controller.insertKeywordAt("k2", "Budget", c.queryLength, c.triggerIndex);
        } else {
            controller.insertMentionAt(c.queryLength, c.triggerIndex, ann);
        }
        EXPECT_EQ(controller.text(), withPlaceholders(c.text)) << c.name;
        EXPECT_EQ(controller.selectionBase(), c.caret) << c.name;
        EXPECT_EQ(controller.selectionExtent(), c.caret) << c.name;
        // The new mention must enter the list at its place in the text: put in front of Bo's chip,
        // "5" comes before "1".
        EXPECT_EQ(mentionIds(controller), c.ids) << c.name;
    }
    MentionTextEditingController controller;
    // The same insertion after typed input instead of seeded text. The chosen user's picture is
    // kept in the mention, which a token read from storage could not supply.
    controller.setValue(caretValue("@an", 3));
    controller.insertMentionAt(2, 0, ann);
    EXPECT_EQ(controller.mentions(),
              (QList<InputMention>{{"5", "Ann", QString("p/ann.png"), false}}));
}

TEST(MentionTextEditingController, ClearEmptiesTextMentionsAndRangesAndSignalsOnlyChanges) {
    MentionTextEditingController controller;
    // The spies are connected before the first change, and their counts add up over the whole
    // test.
    QSignalSpy values(&controller, &MentionTextEditingController::valueChanged);
    QSignalSpy ranges(&controller, &MentionTextEditingController::misspelledRangesChanged);

    controller.seedFromRaw("helo @[Ann](7)");
    // A range is a start, an end that is not included, and the word: 0 to 4 covers "helo".
    controller.setMisspelledRanges({{0, 4, "helo"}});
    EXPECT_EQ(values.count(), 1);
    EXPECT_EQ(ranges.count(), 1);

    // The same value or the same ranges again: nobody is told.
    controller.setValue(controller.value());
    controller.setMisspelledRanges({{0, 4, "helo"}});
    EXPECT_EQ(values.count(), 1);
    EXPECT_EQ(ranges.count(), 1);

    // Seeding the same text with other mentions is a change.
    controller.seedFromRaw("helo @[Bob](8)");
    // Both seeds give the text "helo ¤", so comparing text and caret alone would miss that the
    // chip now stands for Bob.
    EXPECT_EQ(values.count(), 2);
    EXPECT_EQ(controller.mentions().at(0).name, "Bob");

    // Selecting text must leave the mentions alone.
    controller.setSelection(1, 3);
    EXPECT_EQ(controller.selectionBase(), 1);
    EXPECT_EQ(controller.selectionExtent(), 3);
    EXPECT_EQ(mentionIds(controller), QStringList{"8"});

    controller.clear();
    EXPECT_EQ(controller.text(), "");
    EXPECT_TRUE(controller.mentions().isEmpty());
    EXPECT_TRUE(controller.misspelledRanges().isEmpty());
    // Clearing puts the caret at 0, where setText leaves none.
    EXPECT_EQ(controller.selectionBase(), 0);
    // One signal for setting the ranges and one for clearing them; seeding again and selecting in
    // between added none.
    EXPECT_EQ(ranges.count(), 2);
}

TEST(MentionTextEditingController, SegmentRunCutsMisspelledRangesToTheRun) {
    // "ab¤cd": runs of text lie either side of the chip.
    const QString text = withPlaceholders("ab¤cd ef");
    // `start` and `end` mark the run within the whole text, with `end` not included. The ranges
    // use the same offsets, not ones counted from the run.
    struct Case {
        const char* name;
        int start;
        int end;
        QList<Misspelling> ranges;
        QList<Piece> pieces;
    };
    // A piece is a misspelled flag and its text. The range 1 to 5 covers "b¤cd": the run 0 to 2
    // keeps "b" of it, and the run 3 to 8 keeps "cd", followed by " ef" as correct text. The text
    // is 8 long, so an end of 99 is cut to 8 and the run from 6 gives "ef". An empty run gives no
    // pieces, even inside a range.
    const Case cases[] = {
        {"no ranges", 0, 2, {}, {{false, "ab"}}},
        {"empty run", 2, 2, {{0, 4, "ab"}}, {}},
        {"end clamped to the text", 6, 99, {}, {{false, "ef"}}},
        {"range reaching into the chip, run before it",
         0,
         2,
         {{1, 5, "b¤cd"}},
         {{false, "a"}, {true, "b"}}},
        {"same range, run after the chip", 3, 8, {{1, 5, "b¤cd"}}, {{true, "cd"}, {false, " ef"}}},
        {"ranges outside the run are skipped", 3, 5, {{0, 2, "ab"}, {6, 8, "ef"}}, {{false, "cd"}}},
        {"two ranges",
         0,
         8,
         {{0, 2, "ab"}, {6, 8, "ef"}},
         {{true, "ab"}, {false, withPlaceholders("¤cd ")}, {true, "ef"}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MentionTextEditingController::segmentRun(text, c.start, c.end, c.ranges),
                  c.pieces)
            << c.name;
    }
}
