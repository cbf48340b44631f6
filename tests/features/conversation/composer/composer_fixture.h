#pragma once

#include "chat_page_fixture.h"
#include "common_widget/rich_text/rich_text_controller.h"
#include "fake_keyword_server.h"
#include "features/ai_mention/domain/entities/mentionable_keyword.h"
#include "features/conversation/presentation/offered/message_input_widget.h"

#include <QJsonArray>
#include <QList>

#include <memory>
#include <ostream>

struct MessageInputSend;

// Failures show texts as text.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

// A composer in the chat-page test window (1280 × 800, desktop size) over the chat-state
// fixture: the fake backend on loopback, virtual time and the signed-in user "u1". The
// conversation "team" offers the members John (u2), Joan (u3) and Mary (u4); the backend's
// keyword list holds Budget (k1) and Bugs (k2).
class ComposerTest : public ChatPageTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The chat page's configuration for "team" with the test's own send record.
    MessageInputParams chatParams(const QString& slug = QStringLiteral("team"));
    MessageInputWidget* makeComposer(MessageInputParams params);
    MessageInputWidget* makeComposer() { return makeComposer(chatParams()); }
    // The editor's answer when the images are sent unedited.
    static QCoro::Task<ImageMarkupResult> handBackUnchanged(ImageMarkupRequest request);
    // Deletes the composer (leaving the conversation).
    void dropComposer();

    // What the field does for typed text: the value goes through the controller with the
    // caret at the end.
    void type(const QString& text);
    void setField(const QString& text, int caret);
    // Real key presses on the one-line field or the expanded editor.
    void press(int key, Qt::KeyboardModifiers mods = Qt::NoModifier);
    void pressInEditor(int key, Qt::KeyboardModifiers mods = Qt::NoModifier);
    // Typed into the expanded editor at its caret.
    void typeRich(const QString& text);
    // Waits until the member (or keyword) picker has loaded and filtered.
    bool memberPickerShows(qsizetype rows);
    bool keywordPickerShows(qsizetype rows);
    QString pickerSlug() const;
    // Lets the frame's deferred steps run (no virtual time passes).
    void frame();
    // The spelling word list loaded.
    void loadSpellChecker();

    int typingEvents(bool isTyping);

    std::unique_ptr<RichTextController> richText = std::make_unique<RichTextController>();
    QList<MessageInputSend> sent;
    MessageInputWidget* composer = nullptr;
    QList<MentionableKeyword> keywords{{"k1", "Budget"}, {"k2", "Bugs"}};
    std::unique_ptr<FakeKeywordServer> keywordServer;
};
