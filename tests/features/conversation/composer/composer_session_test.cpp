// The composer over time: typing signals on the socket, drafts, edit mode, layout and
// spelling.
#include "composer_fixture.h"

#include "features/conversation/presentation/widgets/composer/mention_text_field.h"
// The actions header (for the send record) includes the bubble's, whose inline accessors
// need these full types.
#include "common_widget/buttons/copy_action_button.h"
#include "common_widget/buttons/ink_icon_button.h"
#include "common_widget/delta_content/delta_content.h"
#include "core/socket/socket_channels.h"
#include "features/ai_mention/presentation/offered/keyword_mention_suggestion_overlay.h"
#include "features/conversation/presentation/chat/providers/chat_page_providers.h"
#include "features/conversation/presentation/offered/chat_message_actions.h"
#include "features/conversation/presentation/providers/chat_draft_notifier.h"
#include "features/conversation/presentation/providers/compose_link_preview_notifier.h"
#include "features/conversation/presentation/providers/link_preview_providers.h"
#include "features/conversation/presentation/providers/spell_suggestion_notifier.h"
#include "features/conversation/presentation/widgets/attachments/link_preview_card.h"
#include "features/conversation/presentation/widgets/bubble/chat_report_message_bubble_content.h"
#include "features/conversation/presentation/widgets/bubble/message_bubble_shell.h"
#include "features/conversation/presentation/widgets/composer/compose_link_preview.h"
#include "features/conversation/presentation/widgets/composer/mention_text_editing_controller.h"
#include "features/conversation/presentation/widgets/composer/spell_suggestion_overlay.h"
#include "shared/delta/mention_embed.h"

#include <QGraphicsOpacityEffect>

#include <gtest/gtest.h>

namespace {

// Fills in only what loading for an edit is tested with; the other fields keep their defaults.
// With seeMore set, content is just the start of the message.
ChatMessage composerEditable(const QString& id, const QString& content, bool seeMore = false) {
    ChatMessage message;
    message.id = id;
    message.content = content;
    message.seeMore = seeMore;
    return message;
}

// A button without an opacity effect is drawn in full, hence 1.0.
double composerOpacity(QWidget* button) {
    const auto* effect = qobject_cast<QGraphicsOpacityEffect*>(button->graphicsEffect());
    return effect ? effect->opacity() : 1.0;
}

} // namespace

// Forty keys at 250 ms steps fall between 0 and 9.75 s, so with one start per four seconds the
// starts belong to about 0, 4 and 8 s: three in all.
TEST_F(ComposerTest, TypingSendsOneStartPerFourSecondsAndOneStopOnSend) {
    const QString channel = SocketChannels::presenceChat(QStringLiteral("team"));
    ASSERT_TRUE(h.connect());
    const ReverbChannelSubscription presence = h.subscribe(channel, {});
    // The channel is confirmed before the first key, so no start can be lost to a subscription
    // still under way.
    ASSERT_TRUE(h.waitConfirmed(channel));
    makeComposer();

    // A key every 250 ms for ten seconds.
    for (int i = 0; i < 40; ++i) {
        type(QStringLiteral("a"));
        advance(250);
    }
    // Virtual time has already passed, but the events still travel over the loopback socket, so
    // the count is polled.
    ASSERT_TRUE(until([&] {
        drainEvents();
        return typingEvents(true) == 3;
    }));
    // Clearing the text sends nothing, not even a stop.
    setField(QString(), 0);
    advance(100);
    EXPECT_EQ(typingEvents(false), 0);
    // Blank text starts nothing.
    type(QStringLiteral("   "));
    // Five seconds take the clock past the window of the last start, so the next real text may
    // signal again at once.
    advance(5000);
    type(QStringLiteral("hi"));
    press(Qt::Key_Return);
    ASSERT_TRUE(until([&] {
        drainEvents();
        return typingEvents(false) == 1;
    }));
    // Three starts from the ten seconds of typing and one for "hi". The field held "   hi", and
    // the sent text below has lost the leading blanks.
    EXPECT_EQ(typingEvents(true), 4);
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent.first().text, "hi");
}

TEST_F(ComposerTest, AComposerRebuiltWhileSendingOverTheSameRichTextStartsEmpty) {
    // As the assistant does when its first question turns the greeting into the list.
    MessageInputParams params = chatParams();
    // The send is recorded before the composer that is sending gets deleted. The replacement uses
    // the plain chatParams, whose callback only records, so it does not rebuild itself again.
    params.onSend = [this](MessageInputSend send) {
        sent.append(std::move(send));
        makeComposer();
    };
    makeComposer(std::move(params));
    type(QStringLiteral("hi"));
    press(Qt::Key_Return);
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent.first().text, "hi");
    frame();
    // The rich text keeps a final newline even when empty, so it is trimmed before the check. It
    // belongs to the fixture and outlives both composers, which is how sent text could reappear in
    // the new one.
    EXPECT_TRUE(richText->plainText().trimmed().isEmpty());
    EXPECT_TRUE(composer->extractRawText().isEmpty());
    EXPECT_FALSE(composer->hasText());
}

TEST_F(ComposerTest, DraftsFollowTheConversationAndTheTwentyFirstDropsTheOldest) {
    makeComposer();
    type(QStringLiteral("for team @"));
    // Changing the slug stores the text under the conversation being left and loads the draft of
    // the one entered, which has none yet.
    composer->setSlug(QStringLiteral("other"));
    frame();
    EXPECT_EQ(composer->textController()->text(), QString());
    type(QStringLiteral("for other"));
    composer->setSlug(QStringLiteral("team"));
    frame();
    EXPECT_EQ(composer->textController()->text(), "for team @");

    // Leaving keeps the draft; a new composer of the conversation finds it.
    dropComposer();
    makeComposer();
    EXPECT_EQ(composer->textController()->text(), "for team @");

    ChatDraftNotifier& drafts = container->read(chatDraftProvider);
    // Twenty further conversations fill the store, so the drafts of "team" and "other" drop out
    // and c0 becomes the oldest one left.
    for (int i = 0; i < 20; ++i) {
        drafts.saveText("chat_input", QStringLiteral("c%1").arg(i), QStringLiteral("d%1").arg(i));
    }
    EXPECT_EQ(drafts.textFor("chat_input", "team"), std::nullopt);
    EXPECT_EQ(drafts.textFor("chat_input", "c0"), "d0");
    // The twenty-first of this series pushes out c0 alone; c1 is now the oldest and stays.
    drafts.saveText("chat_input", "c20", "d20");
    EXPECT_EQ(drafts.textFor("chat_input", "c0"), std::nullopt);
    EXPECT_EQ(drafts.textFor("chat_input", "c1"), "d1");
}

TEST_F(ComposerTest, EditModeTracksChangesAndLeavingStoresNoDraft) {
    makeComposer();
    composer->loadContentForEdit(composerEditable("m1", "old text"));
    EXPECT_EQ(composer->textController()->text(), "old text");
    // Loading the message into the field does not count as a change, so there is nothing to save
    // yet and the button is off and faded.
    EXPECT_FALSE(container->read(editDirtyProvider).state());
    ASSERT_TRUE(container->read(messageEditSaveProvider).state().has_value());
    EXPECT_FALSE(composer->sendButton()->isEnabled());
    EXPECT_DOUBLE_EQ(composerOpacity(composer->sendButton()), 0.35);

    struct Step {
        QString text;
        bool dirty;
    };
    // The middle step returns to the loaded text and is unchanged again: the flag compares with
    // the original instead of remembering that something was typed.
    for (const Step& step : QList<Step>{{"old text!", true}, {"old text", false}, {"new", true}}) {
        SCOPED_TRACE(step.text.toStdString());
        setField(step.text, int(step.text.size()));
        EXPECT_EQ(container->read(editDirtyProvider).state(), step.dirty);
        EXPECT_EQ(composer->sendButton()->isEnabled(), step.dirty);
    }

    // Leaving during the edit stores no draft, and the save hook goes with the composer.
    dropComposer();
    EXPECT_EQ(container->read(chatDraftProvider).textFor("chat_input", "team"), std::nullopt);
    EXPECT_FALSE(container->read(messageEditSaveProvider).state().has_value());
    EXPECT_FALSE(container->read(editDirtyProvider).state());
}

// The hook lets code outside the composer trigger the save; here it is called directly in place of
// the send button.
TEST_F(ComposerTest, TheSaveHookSendsTheEditAndIsReleasedOnlyWhileItIsOurs) {
    makeComposer();
    composer->loadContentForEdit(composerEditable("m1", "old"));
    setField("old!", 4);
    (*container->read(messageEditSaveProvider).state())();
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent.first().text, "old!");

    // A second edit registers the composer's hook again, so there is one of ours for the other
    // screen to replace.
    composer->loadContentForEdit(composerEditable("m1", "old"));
    // Another screen registers its own hook meanwhile: ours going away leaves it alone.
    bool otherCalled = false;
    container->read(messageEditSaveProvider).set(MessageEditSave([&] { otherCalled = true; }));
    dropComposer();
    // The composer releases the hook only if the registered one is still its own. Clearing it
    // blindly would leave the other screen without a way to save.
    ASSERT_TRUE(container->read(messageEditSaveProvider).state().has_value());
    (*container->read(messageEditSaveProvider).state())();
    EXPECT_TRUE(otherCalled);
}

// While the full text is missing the composer holds the edit back with an empty field, so the
// shortened start cannot be taken for the whole message and saved.
TEST_F(ComposerTest, ATruncatedMessageLoadsWhenItsFullTextArrives) {
    // The list holds only the start of m2.
    QJsonObject start = chatRow("m2", 2);
    start.insert("message", "the wh");
    start.insert("see_more", true);
    MessageNotifier& notifier =
        openSettled(QStringLiteral("team"), QJsonArray{chatRow("m1", 1), start});
    makeComposer();
    const QString rich = "[{\"insert\":\"the whole story\\n\"}]";
    composer->loadContentForEdit(composerEditable("m2", "the wh", true));
    EXPECT_EQ(composer->textController()->text(), QString());
    EXPECT_FALSE(composer->isExpanded());
    // Another message arriving changes nothing.
    notifier.handleNewMessage(newMessageEvent("p9", 9, "unrelated", false));
    drainEvents();
    EXPECT_EQ(composer->textController()->text(), QString());
    EXPECT_FALSE(composer->isExpanded());

    QJsonObject full = chatRow("m2", 2);
    full.insert("message", rich);
    // The answer has to be registered before seeMoreMessage asks for it.
    h.backend.onJson("GET", "/message/m2/see-more", 200, QJsonObject{{"data", full}});
    finish(notifier.seeMoreMessage("m2"));
    drainEvents();
    // The full content is a rich-text delta, so it opens in the expanded editor and not in the
    // one-line field.
    EXPECT_TRUE(composer->isExpanded());
    EXPECT_EQ(composer->extractRawText(), rich);
    // The text that arrived is the baseline for changes, not the short start given to
    // loadContentForEdit; otherwise the edit would count as changed before a key was pressed.
    EXPECT_FALSE(container->read(editDirtyProvider).state());
    typeRich("!");
    EXPECT_TRUE(container->read(editDirtyProvider).state());
}

// Ending an edit can be followed by a request to clear the inputs. After a change of conversation
// that request would wipe the draft just loaded, so one clear is skipped and the next works as
// usual.
TEST_F(ComposerTest, ASlugChangeDuringAnEditSkipsTheNextClearOnly) {
    makeComposer();
    // Stored before the switch, so that entering "other" has a draft to load.
    container->read(chatDraftProvider).saveText("chat_input", "other", "other's draft");
    composer->loadContentForEdit(composerEditable("m1", "editing this"));
    composer->setSlug(QStringLiteral("other"));
    frame();
    EXPECT_FALSE(composer->isEditing());
    EXPECT_FALSE(container->read(messageEditSaveProvider).state().has_value());
    EXPECT_EQ(composer->textController()->text(), "other's draft");
    // No draft for the conversation that was being edited.
    EXPECT_EQ(container->read(chatDraftProvider).textFor("chat_input", "team"), std::nullopt);

    composer->clearInputsForEdit();
    EXPECT_EQ(composer->textController()->text(), "other's draft");
    composer->clearInputsForEdit();
    EXPECT_EQ(composer->textController()->text(), QString());
}

TEST_F(ComposerTest, TheThirdLineShowsTheExpandIconAndHidesNothingElseYet) {
    makeComposer();
    // A very narrow field would make the line counts below meaningless: the function counts 0
    // lines for any text at width 44, as checked further down with "a".
    ASSERT_GT(composer->field()->width(), 100);
    const int lineWidth = composer->field()->width();
    const QString word = QStringLiteral("word ");
    QString text;
    // Grows the text word by word and stops at the first length that needs a third line, so the
    // test does not depend on the font's metrics.
    while (MessageInputWidget::computeLineCount(text, lineWidth) < 3) {
        text += word;
    }
    QString twoLines = text;
    // Takes whole words off again until two lines remain. The two texts then lie on either side of
    // the limit.
    while (MessageInputWidget::computeLineCount(twoLines, lineWidth) > 2) {
        twoLines.chop(word.size());
    }
    setField(twoLines, int(twoLines.size()));
    EXPECT_FALSE(composer->showsExpandIcon());
    EXPECT_FALSE(composer->expandButton()->isVisible());
    setField(text, int(text.size()));
    EXPECT_TRUE(composer->showsExpandIcon());
    EXPECT_TRUE(composer->expandButton()->isVisible());
    // A long text is decided by its start: typing at its end keeps the icon, and a text
    // whose start changed is laid out again.
    const QString longText = text.repeated(40);
    setField(longText, int(longText.size()));
    EXPECT_TRUE(composer->showsExpandIcon());
    setField(longText + QStringLiteral("x"), int(longText.size()) + 1);
    EXPECT_TRUE(composer->showsExpandIcon());
    // Going back and forth between the short texts shows that the decision made for the long text
    // is not kept once the start differs.
    setField(twoLines, int(twoLines.size()));
    EXPECT_FALSE(composer->expandButton()->isVisible());
    setField(text, int(text.size()));
    EXPECT_TRUE(composer->showsExpandIcon());
    setField(twoLines, int(twoLines.size()));
    EXPECT_FALSE(composer->expandButton()->isVisible());

    // Empty text counts as 0 lines, not 1. With enough width, the two line breaks in the last case
    // give three lines.
    EXPECT_EQ(MessageInputWidget::computeLineCount(QString(), 400), 0);
    EXPECT_EQ(MessageInputWidget::computeLineCount("a", 44), 0);
    EXPECT_EQ(MessageInputWidget::computeLineCount("a\nb\nc", 400), 3);

    // Expanding carries the text over; collapsing brings it back without the embeds.
    composer->expand();
    EXPECT_TRUE(composer->isExpanded());
    EXPECT_TRUE(composer->expandedSendButton()->isVisible());
    // An embed has no plain-text form and stands in the text as the object replacement character
    // U+FFFC, which must not reach the one-line field.
    richText->insertEmbed(MentionEmbed::fromMention("7", "Ann", std::nullopt).toEmbedObject());
    composer->collapse();
    EXPECT_FALSE(composer->isExpanded());
    EXPECT_FALSE(composer->textController()->text().contains(QChar(0xFFFC)));
}

TEST_F(ComposerTest, SendEnablingFollowsTextEditAndQueue) {
    using A = MessageInputWidget::SendAbility;
    struct Case {
        const char* name;
        A ability;
        bool enabled;
        bool expandedShown;
    };
    // Each case names only the flags that are set; the others stay false. The two results part in
    // two cases: a recorded note enables sending but does not show the expanded button, and a
    // running upload leaves that button shown while sending is disabled. An edit needs text plus a
    // change or a file, so a file with blank text is not enough.
    const QList<Case> cases{
        {"nothing", A{}, false, false},
        {"text", A{.hasText = true}, true, true},
        {"recorded note only", A{.hasRecordedNote = true}, true, false},
        {"upload busy", A{.hasText = true, .hasImages = true, .uploadsBusy = true}, false, true},
        {"editing unchanged", A{.hasText = true, .editing = true}, false, false},
        {"editing changed", A{.hasText = true, .editing = true, .editDirty = true}, true, true},
        {"editing unchanged with a file",
         A{.hasText = true, .hasOtherFiles = true, .editing = true}, true, true},
        {"editing blank with a file", A{.hasOtherFiles = true, .editing = true}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MessageInputWidget::sendButtonEnabled(c.ability), c.enabled);
        EXPECT_EQ(MessageInputWidget::expandedSendVisible(c.ability), c.expandedShown);
    }
}

TEST_F(ComposerTest, HeightsAndTheStopButtonFollowTheHost) {
    struct HeightCase {
        std::optional<int> available;
        int pickers;
        int editor;
    };
    // The editor heights equal the available height less 132 and never go below 0: 500 gives 368,
    // 360 gives 228, 100 gives 0, and without a value the 800 passed in gives 668. The picker
    // heights fit the available height less 220, kept between 96 and 220: 360 gives 140, 500 would
    // give 280 and is held at 220, and 100 gets the minimum of 96.
    for (const HeightCase& c : QList<HeightCase>{
             {100, 96, 0}, {std::nullopt, 220, 668}, {500, 220, 368}, {360, 140, 228}}) {
        EXPECT_EQ(MessageInputWidget::floatingPickerMaxHeight(c.available), c.pickers);
        EXPECT_EQ(MessageInputWidget::mobileExpandedInputHeight(c.available, 800), c.editor);
    }

    // A narrow window floats the pickers above the composer, no higher than the rule says.
    window->resize(600, 800);
    MessageInputParams params = chatParams();
    params.availableHeight = 100;
    makeComposer(std::move(params));
    type("@");
    ASSERT_TRUE(memberPickerShows(3));
    frame();
    ASSERT_NE(composer->floatingPickers(), nullptr);
    EXPECT_TRUE(composer->floatingPickers()->isVisible());
    EXPECT_LE(composer->floatingPickers()->height(), 96);
    // QRect's bottom() is the last row inside the rectangle, so adding 1 gives the edge. The
    // pickers therefore sit directly on the composer, without gap or overlap.
    EXPECT_EQ(composer->floatingPickers()->geometry().bottom() + 1,
              composer->mapTo(window.get(), QPoint(0, 0)).y());
    composer->expand();
    EXPECT_EQ(composer->expandedEditorMaxHeight(), 0);

    struct StopCase {
        bool busy;
        bool withStop;
        bool stopShown;
    };
    int stops = 0;
    // Stop takes the place of send only when the assistant is busy and the host passed a callback;
    // an empty std::function counts as none. A busy host without one keeps the send button.
    for (const StopCase& c :
         QList<StopCase>{{true, true, true}, {true, false, false}, {false, true, false}}) {
        MessageInputParams ai = companyAssistantComposerParams(
            "assistant", richText.get(), false, c.busy,
            c.withStop ? std::function<void()>([&] { ++stops; }) : std::function<void()>(), nullptr,
            [this](MessageInputSend send) { sent.append(std::move(send)); });
        makeComposer(std::move(ai));
        type("text does not matter");
        EXPECT_EQ(composer->stopButton()->isVisible(), c.stopShown);
        EXPECT_EQ(composer->sendButton()->isVisible(), !c.stopShown);
    }
}

TEST_F(ComposerTest, TheHostConfigurationsDifferWhereTheyShould) {
    // These parameters are only inspected and no composer is built from them, so the send callback
    // may be null.
    const MessageInputParams chat = chatPageComposerParams("s", "c", QStringLiteral("private"),
                                                           true, richText.get(), 300, nullptr);
    EXPECT_TRUE(chat.isPrivate);
    EXPECT_FALSE(chat.enableMentions);
    EXPECT_FALSE(chat.enableKeywordMentions);
    EXPECT_TRUE(chat.sendsTyping);
    EXPECT_FALSE(chat.plainTextOnly);
    EXPECT_EQ(chat.availableHeight, 300);

    const MessageInputParams assistant =
        companyAssistantComposerParams("a", richText.get(), true, false, nullptr, nullptr, nullptr);
    EXPECT_EQ(assistant.hintText, "Ask me anything...");
    EXPECT_TRUE(assistant.attachmentPolicy.allowImages);
    EXPECT_FALSE(assistant.sendsTyping);
    EXPECT_TRUE(assistant.plainTextOnly);
    EXPECT_EQ(assistant.uploadType, FileUploadType::llmAskImage);

    // Personal AI: "#" opens nothing there because member mentions are off.
    makeComposer(personalAiComposerParams(richText.get(), {}, false, nullptr, nullptr,
                                          [this](MessageInputSend s) { sent.append(s); }));
    EXPECT_EQ(composer->params().slug, QString());
    type("#bu");
    drainEvents();
    EXPECT_FALSE(composer->keywordOverlay()->isVisibleTo(composer));
    press(Qt::Key_Return);
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent.first().text, "#bu");

    // Unset, zero and negative limits all fall back to 10; only a positive number is taken as
    // given.
    EXPECT_EQ(InputAttachmentPolicy{}.effectiveMaxFiles(), 10);
    EXPECT_EQ(InputAttachmentPolicy{.maxFiles = 0}.effectiveMaxFiles(), 10);
    EXPECT_EQ(InputAttachmentPolicy{.maxFiles = -3}.effectiveMaxFiles(), 10);
    EXPECT_EQ(InputAttachmentPolicy{.maxFiles = 4}.effectiveMaxFiles(), 4);
}

// The second word comes 200 ms after the first. At 450 ms the first key is long past its 300 ms
// but the last one is only 250 ms old, so nothing may be marked yet; at 510 ms both words are.
TEST_F(ComposerTest, MisspelledWordsAreUnderlined300msAfterTheLastKey) {
    loadSpellChecker();
    makeComposer();
    type("helo");
    advance(200);
    type(" wrold");
    advance(250);
    EXPECT_TRUE(composer->textController()->misspelledRanges().isEmpty());
    advance(60);
    ASSERT_EQ(composer->textController()->misspelledRanges().size(), 2);
    EXPECT_EQ(composer->textController()->misspelledRanges().at(1).word, "wrold");

    // A tap right after the word opens its list; one character further closes it.
    SpellSuggestionNotifier& spell =
        container->read(spellSuggestionNotifierProvider({"chat_input", "team"}));
    struct Tap {
        QString text;
        int caret;
        bool opens;
    };
    const QString base = composer->textController()->text();
    // The text is "helo wrold", with the second word from 5 to 10. A caret at 10 still touches its
    // end, while 11 lies behind the added space.
    for (const Tap& t : QList<Tap>{{base + " ", 10, true}, {base + " ", 11, false}}) {
        setField(t.text, t.caret);
        composer->handleFieldTapForSpellCheck();
        frame();
        EXPECT_EQ(spell.state().visible, t.opens);
    }
    // A caret inside the word, at 7, opens the list as well.
    setField(base, 7);
    composer->handleFieldTapForSpellCheck();
    frame();
    ASSERT_TRUE(spell.state().visible);
    ASSERT_NE(composer->spellOverlay(), nullptr);
    EXPECT_LE(spell.state().suggestions.size(), 3);
    const QString word = spell.state().suggestions.first();
    composer->applySpellSuggestion(word);
    EXPECT_EQ(composer->textController()->text(), "helo " + word);
    // The replaced word starts at 5, after "helo " with its space, so the caret ends up right
    // behind the suggestion, whatever its length.
    EXPECT_EQ(composer->textController()->selectionBase(), 5 + word.size());
    // Checked again at once: only "helo" is left.
    ASSERT_EQ(composer->textController()->misspelledRanges().size(), 1);
    EXPECT_EQ(composer->textController()->misspelledRanges().first().word, "helo");
    EXPECT_FALSE(spell.state().visible);

    // The expanded editor is not checked.
    composer->expand();
    typeRich(" speling");
    // Longer than the 300 ms wait, so a check of the expanded editor would have run by now and
    // added a range.
    advance(400);
    EXPECT_EQ(composer->textController()->misspelledRanges().size(), 1);
}

namespace {

// The card of every address asked for: a title and the site.
class ComposerTestLinkLookup final : public LinkPreviewNotifier {
public:
    explicit ComposerTestLinkLookup(const QString& url) : LinkPreviewNotifier(url), url_(url) {}

protected:
    // Answers without awaiting anything, so no request leaves the test, and it never returns an
    // empty result.
    QCoro::Task<std::optional<LinkPreview>> build(Ref&) override {
        LinkPreview preview;
        preview.url = url_;
        preview.title = QStringLiteral("A page");
        preview.siteName = QStringLiteral("Example News");
        co_return preview;
    }

private:
    QString url_;
};

class ComposerLinkTest : public ComposerTest {
protected:
    // The override is put in the list before the base set-up runs, so it is in place when that
    // set-up needs it. Each address gets a lookup of its own.
    void SetUp() override {
        extraOverrides.push_back(linkPreviewProvider.overrideWith(
            [](const QString& url) { return std::make_unique<ComposerTestLinkLookup>(url); }));
        ComposerTest::SetUp();
    }
    // Lets pending events in first, then asks for both a visible card and a loaded preview, so an
    // empty card does not count. It needs a living composer.
    bool cardShown() {
        drainEvents();
        return composer->linkPreview()->isVisibleTo(composer) &&
               composer->linkPreview()->shownPreview().has_value();
    }
};

} // namespace

TEST_F(ComposerLinkTest, TheLinkCardFollowsTheTextAndComesBackAfterSending) {
    makeComposer();
    type("read https://news.example.org/a.");
    // Stops 50 ms short of the wait; the next step of 100 ms ends 50 ms past it. Both follow
    // debounceMs, so changing that constant does not break the test.
    advance(ComposeLinkPreviewNotifier::debounceMs - 50);
    EXPECT_FALSE(cardShown());
    advance(100);
    ASSERT_TRUE(until([&] { return cardShown(); }));
    // The full stop that ends the sentence is not part of the link, though the sent text keeps it.
    EXPECT_EQ(composer->linkPreview()->shownPreview()->url, "https://news.example.org/a");

    // Sent: the card goes, and the same link in the next message gets it again.
    press(Qt::Key_Return);
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent.first().text, "read https://news.example.org/a.");
    EXPECT_FALSE(cardShown());
    // Sending emptied the field, so this is a new text with the same link. The card must return
    // although that address was looked up before.
    type("again https://news.example.org/a");
    advance(ComposeLinkPreviewNotifier::debounceMs + 50);
    ASSERT_TRUE(until([&] { return cardShown(); }));

    // Dismissed: typing on keeps it hidden for that link.
    container->read(composeLinkPreviewProvider({"chat_input", "team"})).dismiss();
    type(" ok");
    // Waits past the debounce again, so the card is absent because it was dismissed and not
    // because the check has yet to run.
    advance(ComposeLinkPreviewNotifier::debounceMs + 50);
    EXPECT_FALSE(cardShown());
}
