/*
 * Puts one composer at a time into the chat-page test window and drives it with text, key presses
 * and event-loop rounds. SetUp registers the backend's answers before a composer exists;
 * makeComposer then replaces whichever composer is alive, and TearDown deletes the last one. The
 * raw pointer composer is null until makeComposer and again after dropComposer, and the typing and
 * key helpers use it unchecked, so makeComposer has to come first. The picker helpers read
 * provider state from the container, keyed by the composer's current slug, and poll until it
 * settles.
 */
#include "composer_fixture.h"

// The actions header (for the send record) includes the bubble's, whose inline accessors
// need these full types.
#include "common_widget/buttons/copy_action_button.h"
#include "common_widget/delta_content/delta_content.h"
#include "common_widget/rich_text/quill_editor_with_toolbar.h"
#include "common_widget/rich_text/rich_text_editor.h"
#include "fake_keyword_server.h"
#include "features/ai_mention/presentation/offered/keyword_mention_input_notifier.h"
#include "features/conversation/presentation/offered/chat_message_actions.h"
#include "features/conversation/presentation/providers/mention_input_notifier.h"
#include "features/conversation/presentation/widgets/attachments/link_preview_card.h"
#include "features/conversation/presentation/widgets/bubble/chat_report_message_bubble_content.h"
#include "features/conversation/presentation/widgets/bubble/message_bubble_shell.h"
#include "features/conversation/presentation/widgets/composer/mention_text_editing_controller.h"
#include "features/conversation/presentation/widgets/composer/mention_text_field.h"
#include "utils/spell/spell_checker_provider.h"

#include <QCoreApplication>
#include <QTest>
#include <QVBoxLayout>

namespace {

QJsonObject composerMember(const QString& id, const QString& name) {
    return QJsonObject{{"id", id},
                       {"name", name},
                       {"email", id + "@example.test"},
                       {"updated_at", "2024-05-01T09:00:00Z"}};
}

} // namespace

void ComposerTest::SetUp() {
    ChatPageTest::SetUp();
    keywordServer = std::make_unique<FakeKeywordServer>(h.backend);
    // The list is read once here, so a test that wants other keywords served this way has to
    // change it before this set-up runs.
    for (const MentionableKeyword& keyword : keywords) {
        keywordServer->put(keyword.id, keyword.name, QStringLiteral("2024-05-01T09:00:00Z"));
    }
    // Both conversations offer the same three people, so a test can move between them with setSlug
    // and still expect the same members.
    for (const char* slug : {"team", "other"}) {
        const QString base = QStringLiteral("/conversation/%1/mentionable-users").arg(slug);
        h.backend.onJson("GET", base, 200,
                         QJsonObject{{"data", QJsonArray{composerMember("u2", "John"),
                                                         composerMember("u3", "Joan"),
                                                         composerMember("u4", "Mary")}}});
        // The check reports nothing to sync, and its time equals the members' own updated_at.
        h.backend.onJson("GET", base + "/check", 200,
                         QJsonObject{{"need_to_sync", false},
                                     {"reset", false},
                                     {"latest_updated_at", "2024-05-01T09:00:00Z"}});
    }
}

// The composer goes first: its destruction still writes to the container, for example the draft of
// the open conversation.
void ComposerTest::TearDown() {
    dropComposer();
    ChatPageTest::TearDown();
}

MessageInputParams ComposerTest::chatParams(const QString& slug) {
    return chatPageComposerParams(slug, QStringLiteral("c1"), QStringLiteral("group"), false,
                                  richText.get(), std::nullopt,
                                  [this](MessageInputSend send) { sent.append(std::move(send)); });
}

// The old composer is deleted before the new one is built, so a draft it stores on leaving is
// there for its successor to load.
MessageInputWidget* ComposerTest::makeComposer(MessageInputParams params) {
    dropComposer();
    composer = new MessageInputWidget(*container, std::move(params), window.get());
    // The markup editor's own tests drive its page; here every image comes back untouched,
    // as when the user sends without editing.
    composer->openImageEditor = &ComposerTest::handBackUnchanged;
    auto* column = static_cast<QVBoxLayout*>(window->layout());
    // The stretch remains in the layout when a composer is deleted, so a second call finds a count
    // of 1 and adds no further one.
    if (!page && column->count() == 0) {
        // The composer sits at the foot of the window, as on the page.
        column->addStretch(1);
    }
    column->addWidget(composer);
    composer->show();
    frame();
    return composer;
}

// The request is taken by value, so the coroutine owns the items it walks over. It awaits nothing
// and keeps the order of the images.
QCoro::Task<ImageMarkupResult> ComposerTest::handBackUnchanged(ImageMarkupRequest request) {
    ImageMarkupResult result;
    for (const ImageEditItem& item : request.items) {
        result.images.append(EditedImage{item.path, item.name, item.size, item.source});
    }
    co_return result;
}

// Works with no composer too, since deleting null does nothing. The pointer is cleared before the
// events run, so nothing handled there finds a dangling one.
void ComposerTest::dropComposer() {
    delete composer;
    composer = nullptr;
    frame();
}

// Appends to the whole text wherever the caret was: "ab" followed by type("c") gives "abc" with
// the caret at 3. No key event is involved.
void ComposerTest::type(const QString& text) {
    const QString next = composer->textController()->text() + text;
    setField(next, int(next.size()));
}

// Base and extent are equal, so nothing is selected. The caret is passed on unchecked and counts
// UTF-16 units, as QString does.
void ComposerTest::setField(const QString& text, int caret) {
    TextEditingValue value;
    value.text = text;
    value.selectionBase = value.selectionExtent = caret;
    composer->textController()->setValue(value);
}

void ComposerTest::press(int key, Qt::KeyboardModifiers mods) {
    QTest::keyClick(composer->field(), Qt::Key(key), mods);
    frame();
}

// Needs the expanded editor to exist, so expand the composer first.
void ComposerTest::pressInEditor(int key, Qt::KeyboardModifiers mods) {
    QTest::keyClick(composer->expandedEditor()->editor(), Qt::Key(key), mods);
    frame();
}

void ComposerTest::typeRich(const QString& text) {
    richText->insertText(text);
}

QString ComposerTest::pickerSlug() const {
    // The page's own composer writes to "team".
    return composer ? composer->params().slug : QStringLiteral("team");
}

// True needs an open picker, finished loading and exactly this many rows, so a list that is still
// unfiltered does not pass. The slug is taken once at the start and must not change while waiting.
bool ComposerTest::memberPickerShows(qsizetype rows) {
    const auto provider = mentionInputNotifierProvider({"chat_input", pickerSlug()});
    return until([&] {
        drainEvents();
        const auto& state = container->read(provider).state();
        return state.isOpen && !state.isLoading && state.filtered.size() == rows;
    });
}

bool ComposerTest::keywordPickerShows(qsizetype rows) {
    const auto provider = keywordMentionInputNotifierProvider({"chat_input", pickerSlug()});
    return until([&] {
        drainEvents();
        const auto& state = container->read(provider).state();
        return state.isOpen && !state.isLoading && state.filtered.size() == rows;
    });
}

// The second round runs events that handlers of the first one posted.
void ComposerTest::frame() {
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

// A failed assertion leaves only this helper, so the calling test carries on after it.
void ComposerTest::loadSpellChecker() {
    container->read(spellCheckerProvider);
    ASSERT_TRUE(until([&] { return container->read(spellCheckerProvider).state().hasValue(); }));
}

// Counts over the whole record rather than since the last call. An event without is_typing reads
// as false and so counts as a stop.
int ComposerTest::typingEvents(bool isTyping) {
    int count = 0;
    for (const FakeClientEvent& e : h.backend.pusher().clientEvents()) {
        if (e.event == QLatin1String("client-user-typing") &&
            e.data.toObject().value("is_typing").toBool() == isTyping) {
            ++count;
        }
    }
    return count;
}
