// What the composer writes and loads, its keys, pasting, whole-mention deletion and the
// mention pickers.
#include "composer_fixture.h"
// The actions header (for the send record) includes the bubble's, whose inline accessors
// need these full types.
#include "common_widget/buttons/copy_action_button.h"
#include "common_widget/delta_content/delta_content.h"
#include "common_widget/rich_text/quill_editor_with_toolbar.h"
#include "features/ai_mention/presentation/offered/keyword_mention_input_notifier.h"
#include "features/ai_mention/presentation/offered/keyword_mention_suggestion_overlay.h"
#include "features/conversation/presentation/offered/chat_message_actions.h"
#include "features/conversation/presentation/providers/mention_input_notifier.h"
#include "features/conversation/presentation/widgets/attachments/link_preview_card.h"
#include "features/conversation/presentation/widgets/bubble/chat_report_message_bubble_content.h"
#include "features/conversation/presentation/widgets/bubble/message_bubble_shell.h"
#include "features/conversation/presentation/widgets/composer/mention_text_editing_controller.h"
#include "features/conversation/presentation/widgets/composer/mention_text_field.h"
#include "features/conversation/presentation/widgets/member_mention_suggestion_overlay.h"
#include "shared/delta/mention_embed.h"
#include "shared/delta/quill_delta_parser.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

namespace {

// The object replacement character, U+FFFC. A mention takes up exactly this one character in the
// field's text and in the rich editor's plain text, however long its name is, so caret positions
// below count a chip as 1.
constexpr QChar kChip(0xFFFC);

// Compact output has no optional whitespace, so the expected deltas can be compared with the
// extracted text as plain strings.
QString compactJson(const QJsonArray& ops) {
    return QString::fromUtf8(QJsonDocument(ops).toJson(QJsonDocument::Compact));
}

// Counts placeholders, not mentions as such: members and keywords both add one.
int embedCount(RichTextController& controller) {
    return int(controller.plainText().count(kChip));
}

} // namespace

// Every form of content in one table: what is loaded (or typed), whether it lands in the
// expanded editor, and what the composer extracts.
TEST_F(ComposerTest, ContentIsExtractedAndLoadedInEveryForm) {
    // arrange runs on a freshly built composer, while plainTextOnly has to be in the parameters
    // before it is built. expanded and extracted are what the composer must report afterwards.
    struct Case {
        const char* name;
        std::function<void()> arrange;
        bool plainTextOnly;
        bool expanded;
        QString extracted;
    };
    const QString richHello = compactJson(QJsonArray{QJsonObject{{"insert", "hello\n"}}});
    // The token sits in an operation of its own between the text before it and the closing
    // newline. That is the form extraction gives back, so the same string can serve as both input
    // and expected output.
    const QString richMention =
        compactJson(QJsonArray{QJsonObject{{"insert", "hi "}}, QJsonObject{{"insert", "@[Ann](7)"}},
                               QJsonObject{{"insert", "\n"}}});
    // Text from the field comes out trimmed, while a delta keeps its closing newline. An opening
    // bracket alone does not make content rich: "[not json" does not parse, and the delta with one
    // empty insert parses but yields no content, so both land in the field and come back
    // unchanged.
    const QList<Case> cases{
        {"chip among spaces", [&] { composer->seedContentFromRaw("  hi @[Ann](7)  ", false); },
         false, false, "hi @[Ann](7)"},
        {"expanded hello",
         [&] {
             composer->expand();
             typeRich("hello");
         },
         false, true, richHello},
        {"expanded hello, plain text only",
         [&] {
             // The same typing as in the case before, but with plainTextOnly the result is the
             // bare "hello", with neither the delta around it nor the closing newline.
             composer->expand();
             typeRich("hello");
         },
         true, true, "hello"},
        {"blank expanded editor beats the field's text",
         [&] {
             // The field has text when the editor opens, then the editor's document is replaced by
             // two spaces. The open editor alone decides what is extracted, and blank counts as
             // empty, so "still here" must not come back.
             type("still here");
             composer->expand();
             richText->setDocument(QuillDeltaParser::plainTextDocument("  "));
         },
         false, true, ""},
        {"known names, longest first, also inside a longer word",
         [&] {
             // Seeding makes the names known, Ann as 1 and Anna as 2; setField then replaces the
             // text with names written out. Trying Ann first would turn "@Anna" into "@[Ann](1)a".
             // The caret, 14, is the end of the text.
             composer->seedContentFromRaw("@[Ann](1) @[Anna](2)", false);
             setField("@Anna and @Ann", 14);
         },
         false, false, "@[Anna](2) and @[Ann](1)"},
        {"a prefix of a longer word",
         [&] {
             // A known name needs no word boundary after it: the longest match in "@Annabel" is
             // Anna, and "bel" stays as plain text behind the token.
             composer->seedContentFromRaw("@[Ann](1) @[Anna](2)", false);
             setField("@Annabel", 8);
         },
         false, false, "@[Anna](2)bel"},
        {"bracket that is no JSON goes to the field",
         [&] { composer->seedContentFromRaw("[not json", false); }, false, false, "[not json"},
        {"rich text with a member token round trips",
         [&] { composer->seedContentFromRaw(richMention, false); }, false, true, richMention},
        {"keyword token in the field round trips",
         [&] { composer->seedContentFromRaw("see #[Budget](k1) now", false); }, false, false,
         "see #[Budget](k1) now"},
        {"a chip of the field stays a mention in the expanded editor",
         [&] {
             // Expanding must carry the chip over as an embed with its id. Plain text in its place
             // would lose the 7 that the extracted token needs.
             composer->seedContentFromRaw("hi @[Ann](7)", false);
             composer->expand();
             EXPECT_EQ(embedCount(*richText), 1);
         },
         false, true, richMention},
        {"a delta whose operations build nothing goes to the field",
         [&] { composer->seedContentFromRaw("[{\"insert\":\"\"}]", false); }, false, false,
         "[{\"insert\":\"\"}]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (composer) {
            // No draft carried into the next case.
            composer->textController()->clear();
        }
        // The rich text controller is there before the first composer and is reused by every case,
        // so the previous document has to go before the next composer is built.
        richText->setDocument(RichTextDocument());
        MessageInputParams params = chatParams();
        params.plainTextOnly = c.plainTextOnly;
        makeComposer(std::move(params));
        c.arrange();
        EXPECT_EQ(composer->isExpanded(), c.expanded);
        EXPECT_EQ(composer->extractRawText(), c.extracted);
    }
}

// Both tokens stand inside a single text operation, so loading has to split it: text, member
// embed, text, keyword embed, newline. A token carries only a name and an id, which is why the
// member's profile stays empty.
TEST_F(ComposerTest, ARichTokenLoadsAsAnEmbedWithoutPicture) {
    makeComposer();
    composer->seedContentFromRaw(
        compactJson(QJsonArray{QJsonObject{{"insert", "hi @[Ann](7) and #[Budget](k1)\n"}}}),
        false);
    ASSERT_TRUE(composer->isExpanded());
    EXPECT_EQ(embedCount(*richText), 2);
    // Without this flag the test would pass even if the loop met no member embed at all.
    bool sawMember = false;
    for (const QJsonValue& op : richText->toDelta()) {
        const QJsonValue insert = op.toObject().value("insert");
        // In a delta, text is inserted as a string and an embed as an object, so this skips the
        // text runs.
        if (!insert.isObject()) {
            continue;
        }
        const std::optional<CustomBlockEmbed> embed =
            CustomBlockEmbed::fromEmbedObject(insert.toObject());
        ASSERT_TRUE(embed);
        if (embed->type() == QLatin1String(MentionEmbed::kType)) {
            sawMember = true;
            const MentionPayload payload = MentionEmbed::parsePayload(embed->data());
            EXPECT_EQ(payload.id, "7");
            EXPECT_EQ(payload.name, "Ann");
            EXPECT_EQ(payload.profile, std::nullopt);
        }
    }
    EXPECT_TRUE(sawMember);
    // Loaded text is not typing.
    EXPECT_EQ(typingEvents(true), 0);
}

// Shift+Enter replaces the selection with a line break: in "abcd" with 1 to 3 selected, "bc" goes,
// leaving "a\nd" with the caret at 2. Plain Enter sends the trimmed text and empties the field,
// wherever the caret stands; blank text stays where it is and is not sent.
TEST_F(ComposerTest, EnterSendsShiftEnterBreaksAndBlankSendsNothing) {
    makeComposer();
    struct Case {
        QString text;
        int base;
        int extent;
        Qt::KeyboardModifiers mods;
        QString fieldAfter;
        int caretAfter;
        QStringList sentAfter;
    };
    const QList<Case> cases{
        {"ab", 1, 1, Qt::ShiftModifier, "a\nb", 2, {}},
        {"abcd", 1, 3, Qt::ShiftModifier, "a\nd", 2, {}},
        {"  ", 2, 2, Qt::NoModifier, "  ", 2, {}},
        {" hello there ", 3, 3, Qt::NoModifier, "", 0, {"hello there"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        // One composer serves all cases, so the record of sends must start empty for each.
        sent.clear();
        TextEditingValue value;
        value.text = c.text;
        value.selectionBase = c.base;
        value.selectionExtent = c.extent;
        composer->textController()->setValue(value);
        press(Qt::Key_Return, c.mods);
        EXPECT_EQ(composer->textController()->text(), c.fieldAfter);
        // The caret is compared only where text remains, so the 0 in the last case is not checked.
        if (!c.fieldAfter.isEmpty()) {
            EXPECT_EQ(composer->textController()->selectionBase(), c.caretAfter);
        }
        QStringList texts;
        for (const MessageInputSend& s : sent) {
            texts.append(s.text);
        }
        EXPECT_EQ(texts, c.sentAfter);
    }
}

// Three members match a bare "@", so the highlight runs from 0 to 2: a third Down returns to 0,
// and Up from 0 goes to 2.
TEST_F(ComposerTest, ArrowKeysWrapThroughThePickerAndEnterTakesTheHighlight) {
    makeComposer();
    struct Case {
        QList<int> keys;
        int highlighted;
    };
    const QList<Case> cases{
        {{}, 0},
        {{Qt::Key_Down, Qt::Key_Down}, 2},
        {{Qt::Key_Down, Qt::Key_Down, Qt::Key_Down}, 0},
        {{Qt::Key_Up}, 2},
    };
    const auto provider = mentionInputNotifierProvider({"chat_input", "team"});
    // The picker's first opening also checks its cache in the background; once that has
    // answered nothing refilters under the keys.
    type("@");
    ASSERT_TRUE(memberPickerShows(3));
    // Moves just past the notifier's fallback delay, so that its timer is not left to fire in the
    // middle of a case.
    advance(MentionInputNotifier::fallbackMs + 100);
    for (int i = 0; i < 20; ++i) {
        drainEvents();
    }
    ASSERT_FALSE(container->read(provider).state().isLoading);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.keys.size()) + " keys");
        composer->textController()->clear();
        type("hi @");
        ASSERT_TRUE(memberPickerShows(3));
        // The filter of the typed "@" may still land; keys move the highlight after it.
        for (int i = 0; i < 20; ++i) {
            drainEvents();
        }
        for (int key : c.keys) {
            press(key);
        }
        const auto& picker = container->read(provider).state();
        ASSERT_EQ(picker.selectedIndex, c.highlighted);
        // The name is copied before Return is pressed, because the pick closes the picker and
        // changes its state. The check above also keeps the index within the filtered list.
        const QString expected = picker.filtered.at(c.highlighted).name;
        press(Qt::Key_Return);
        ASSERT_EQ(composer->textController()->mentions().size(), 1);
        EXPECT_EQ(composer->textController()->mentions().first().name, expected);
        // The chip and a space replace only the "@"; the "hi " before it stays.
        EXPECT_EQ(composer->textController()->text(), QString("hi ") + kChip + " ");
        EXPECT_FALSE(container->read(provider).state().isOpen);
        // The Return that took the highlight must not also send the message.
        EXPECT_TRUE(sent.isEmpty());
    }
}

TEST_F(ComposerTest, PasteTakesTheTextWhenNoImageIsTaken) {
    makeComposer();
    QString clipboard = "pasted";
    bool imageTaken = false;
    // Both handlers capture the local variables by reference, so each case only sets clipboard and
    // imageTaken before the key press. A true result from the image handler means the paste is
    // done and the text is left alone.
    composer->readClipboardText = [&] { return clipboard; };
    composer->handlePasteImage = [&]() -> QCoro::Task<bool> { co_return imageTaken; };
    // seeded tells how the field is filled: with a caret through setField, or by setText alone, in
    // which case caret is not read.
    struct Case {
        const char* name;
        bool seeded;
        QString before;
        int caret;
        bool image;
        QString clip;
        QString after;
    };
    const QList<Case> cases{
        {"at the caret", true, "ab", 1, false, "XY", "aXYb"},
        {"a field that never had a caret appends", false, "ab", -1, false, "XY", "abXY"},
        {"an image taken pastes no text", true, "ab", 1, true, "XY", "ab"},
        {"placeholders in the paste never become chips", true, "", 0, false,
         QString("a") + kChip + kChip + "b", "ab"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        composer->textController()->clear();
        if (c.seeded) {
            setField(c.before, c.caret);
        } else {
            composer->textController()->setText(c.before);
        }
        imageTaken = c.image;
        clipboard = c.clip;
        press(Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(composer->textController()->text(), c.after);
        // A pasted U+FFFC has no member or keyword behind it, so it is dropped: "a", two
        // placeholders and "b" arrive as "ab".
        EXPECT_TRUE(composer->textController()->mentions().isEmpty());
    }
    // 100 KB of text is taken whole.
    composer->textController()->clear();
    clipboard = QString(100 * 1024, QChar('x'));
    imageTaken = false;
    press(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(composer->textController()->text().size(), 100 * 1024);
}

// Seeding is what makes Ann and John Smith known. The names stay known when the text is replaced
// or cleared, and both halves of the test depend on that.
TEST_F(ComposerTest, BackspaceRemovesAWholeTypedMentionInEitherEditor) {
    makeComposer();
    composer->seedContentFromRaw("@[Ann](1) @[John Smith](2)", false);
    // The one-line field: the known name written out, the caret inside or right after it.
    struct FieldCase {
        QString text;
        int caret;
        QString after;
        int caretAfter;
    };
    // In "hi @Ann " the name ends at 7, and Backspace there takes the space after it too, leaving
    // "hi " with the caret at 3. With the caret inside the name, at 5, the whole mention goes as
    // well. Bob is not known, so he loses one letter.
    const QList<FieldCase> fieldCases{
        {"hi @Ann ", 7, "hi ", 3},
        {"hi @Ann", 5, "hi ", 3},
        {"hi @Bob", 7, "hi @Bo", 6},
    };
    for (const FieldCase& c : fieldCases) {
        SCOPED_TRACE(c.text.toStdString());
        setField(c.text, c.caret);
        press(Qt::Key_Backspace);
        EXPECT_EQ(composer->textController()->text(), c.after);
        EXPECT_EQ(composer->textController()->selectionBase(), c.caretAfter);
    }

    // The expanded editor: deleting a letter of a known name removes the rest of it.
    struct RichCase {
        QString text;
        QString after;
    };
    const QList<RichCase> richCases{
        {"hi @Ann", "hi "},
        // The walk stops at the space inside the name.
        {"x @John Smith", "x @John Smit"},
        {"no mention", "no mentio"},
    };
    composer->textController()->clear();
    composer->expand();
    ASSERT_TRUE(composer->isExpanded());
    for (const RichCase& c : richCases) {
        SCOPED_TRACE(c.text.toStdString());
        richText->setDocument(QuillDeltaParser::plainTextDocument(c.text));
        richText->setCaret(int(c.text.size()));
        // Deletes the last letter, as Backspace at the end would. From "hi @Ann" that leaves
        // "@An", and the editor then removes the rest. With "John Smith" the walk back from the
        // deleted "h" meets the space before it reaches the "@", so only that letter goes.
        richText->replaceText(int(c.text.size()) - 1, 1, QString());
        QString plain = richText->plainText();
        // The document's plain text ends in a newline that the expected strings leave out.
        plain.chop(1);
        EXPECT_EQ(plain, c.after);
    }
}

TEST_F(ComposerTest, ChosenMembersAndKeywordsBecomeChipsOrEmbeds) {
    makeComposer();
    type("@jo");
    ASSERT_TRUE(memberPickerShows(2));
    const MentionableUser john{"u2", "John", "u2@example.test", std::nullopt};
    composer->onMentionSelected(john);
    EXPECT_EQ(composer->textController()->text(), QString(kChip) + " ");
    // The chip and the space after it take one position each, so the caret stands at 2.
    EXPECT_EQ(composer->textController()->selectionBase(), 2);
    EXPECT_FALSE(
        container->read(mentionInputNotifierProvider({"chat_input", "team"})).state().isOpen);
    EXPECT_EQ(composer->extractRawText(), "@[John](u2)");

    // A pick after the trigger was lost changes nothing.
    composer->onMentionSelected(john);
    EXPECT_EQ(composer->textController()->text(), QString(kChip) + " ");

    // "#bud" in the expanded editor.
    composer->textController()->clear();
    // The field is empty by now, so John's chip is not carried over and the keyword will be the
    // only embed.
    composer->expand();
    typeRich("see #bud");
    ASSERT_TRUE(keywordPickerShows(1));
    composer->onKeywordMentionSelected({"k1", "Budget"});
    EXPECT_EQ(embedCount(*richText), 1);
    // "see " is 4 long, and the embed and the space after it add 1 each, which makes 6.
    EXPECT_EQ(richText->selectionBase(), 6);
    // Unlike text from the field, the delta is not trimmed: the space after the embed stays and
    // shares an operation with the closing newline.
    EXPECT_EQ(composer->extractRawText(),
              compactJson(QJsonArray{QJsonObject{{"insert", "see "}},
                                     QJsonObject{{"insert", "#[Budget](k1)"}},
                                     QJsonObject{{"insert", " \n"}}}));
    EXPECT_FALSE(container->read(keywordMentionInputNotifierProvider({"chat_input", "team"}))
                     .state()
                     .isOpen);
}

// Where the switches turn pickers off, their triggers open nothing.
TEST_F(ComposerTest, MentionSwitchesDecideWhichTriggersOpenAPicker) {
    struct Case {
        const char* name;
        bool members;
        bool keywords;
        bool atOpens;
        bool hashOpens;
    };
    // The keyword switch works only together with the member switch: the private chat has keywords
    // on and members off, and neither "@" nor "#" opens anything.
    const QList<Case> cases{
        {"chat page", true, true, true, true},
        {"external conversation", true, false, true, false},
        {"private chat", false, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (composer) {
            // No draft carried into the next case.
            composer->textController()->clear();
        }
        MessageInputParams params = chatParams();
        params.enableMentions = c.members;
        params.enableKeywordMentions = c.keywords;
        makeComposer(std::move(params));
        type("@");
        // An expected picker is waited for, since its list may arrive late. Where none is expected
        // there is nothing to wait for, so the events are drained and the overlay must still be
        // hidden.
        if (c.atOpens) {
            ASSERT_TRUE(memberPickerShows(3));
        }
        drainEvents();
        // isVisibleTo asks whether the overlay would show if the composer did, so the answer does
        // not depend on the composer's window being on screen.
        EXPECT_EQ(composer->memberOverlay()->isVisibleTo(composer), c.atOpens);
        composer->textController()->clear();
        type("#");
        if (c.hashOpens) {
            ASSERT_TRUE(keywordPickerShows(2));
        }
        drainEvents();
        EXPECT_EQ(composer->keywordOverlay()->isVisibleTo(composer), c.hashOpens);
        // The member picker that "@" opened must be gone once the field holds only "#", so the two
        // never show together.
        EXPECT_FALSE(composer->memberOverlay()->isVisibleTo(composer));
    }
}
