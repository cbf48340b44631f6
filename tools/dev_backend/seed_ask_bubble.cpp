/*
 * Puts assistant content on screen on demand, without a question being asked. One route stores a
 * fixed set of messages in an existing assistant conversation and announces them in order; the
 * other only pushes an event built from the request body and stores nothing. Neither asks for a
 * sign-in: both turn away callers that are not on loopback before doing anything else. The first
 * needs the slug of a conversation that already exists with the "ask" filter.
 */
#include "dev_chat_world.h"
#include "dev_console.h"
#include "dev_world.h"
#include "fake_backend.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>

// The assistant's bubbles at work: POST /debug/ask/showcase?slug=<ask slug> adds answers of
// every content kind to a company assistant conversation and announces each with NewMessage;
// POST /debug/ask/llm pushes the personal chats' user-channel events one by one. Both over
// loopback only.
namespace {

// Has to equal the assistant id used when the conversation is created, or these messages would
// come from a sender who is not a participant.
const QString kShowcaseAssistant = QStringLiteral("velmora-ai");

// Covers headings, nested lists, a table with an aligned column, a quote, and code blocks with and
// without a language. Everything up to the closing delimiter is sent as it stands, so notes cannot
// go inside it.
const char* const kShowcaseMarkdown = R"(# Stock check plan

## This week

- Count the **cold room** first
- Then the dry store
  1. rice and oil
  2. spare parts

| Store | Items | Owner |
|-------|------:|-------|
| Cold room | 120 | Khin Thida |
| Dry store | 48 | Ye Yint |

> Counts close at 5 pm on Friday.

```python
def total(rows):
    return sum(row.count for row in rows)
```

```html
<h2>Stock summary</h2>
<p>All <b>168</b> items counted.</p>
```

```
no language here
second line
```

Inline `SELECT 1` and a link `https://shwepyi.example/stock/report_2026-q4?view=full&lang=en`.)";

// One entry of the showcase, turned into a chat world message by the route.
struct ShowcaseMessage {
    const char* sender; // "user" or "assistant"
    QString content;
    // Becomes the message's messageType, which tells text, image, audio, file and system entries
    // apart.
    const char* type;
    // Defaults to empty so that only the file entry has to give one.
    QList<DevChatWorld::Attachment> attachments = {};
};

// Builds a new list on each call; its order is the order in which the messages appear in the
// conversation.
QList<ShowcaseMessage> showcaseMessages() {
    return {
        {"user", QStringLiteral("Show me everything you can draw"), "text"},
        {"assistant", QString::fromUtf8(kShowcaseMarkdown), "text"},
        {"assistant",
         QStringLiteral("<html><body><h3>Whole HTML answer</h3><p>With a <a "
                        "href=\"https://shwepyi.example\">link</a>, a <a "
                        "href=\"javascript:alert(1)\">script link</a> and an image that never "
                        "loads: <img src=\"https://tracker.example/p.png\"/></p>"
                        "<script>alert(1)</script></body></html>"),
         "text"},
        {"assistant", QStringLiteral("Please ask @[Khin Thida Win](11) about the cold room."),
         "text"},
        {"assistant", QStringLiteral("/dev-files/ask-showcase.png"), "image"},
        {"user", QStringLiteral("/dev-files/ask-voice.wav"), "audio"},
        {"assistant",
         QStringLiteral("stock_count_2026_q4_final.xlsx"),
         "file",
         {DevChatWorld::Attachment{QStringLiteral("ask-f1"), QStringLiteral("file"),
                                   QStringLiteral("stock_count_2026_q4_final.xlsx"), 18432}}},
        {"assistant", QStringLiteral("Messages older than 7 days are deleted"), "system"},
    };
}

} // namespace

// Registers both routes. The handlers keep references to the backend and, for the showcase, to the
// world, so these must outlive them.
void seedAskBubble(FakeBackend& backend) {
    DevChatWorld& world = DevChatWorld::of(backend);

    backend.on(
        "POST", QStringLiteral("/debug/ask/showcase"),
        [&backend, &world](const FakeHttpRequest& request) {
            if (!request.peerAddress.isLoopback()) {
                return FakeHttpReply::json(
                    403, QJsonObject{{"message", "Only over loopback (127.0.0.1 or ::1)."}});
            }
            const QString slug = request.query.queryItemValue(QStringLiteral("slug"));
            DevChatWorld::Conversation* c = world.conversation(slug);
            // Unknown slugs and ordinary chats get the same 404, which keeps the showcase out of
            // people's normal conversations.
            if (!c || c->aiAction != QLatin1String("ask")) {
                return FakeHttpReply::json(404,
                                           QJsonObject{{"message", "No assistant conversation."}});
            }
            QJsonArray added;
            // Each request adds all eight entries again; earlier ones are not replaced.
            for (const ShowcaseMessage& item : showcaseMessages()) {
                DevChatWorld::Message m;
                // With no signed-in user to go by, "user" entries are attributed to the
                // conversation's creator.
                m.senderId = QLatin1String(item.sender) == QLatin1String("user")
                                 ? c->creatorId
                                 : kShowcaseAssistant;
                m.content = item.content;
                m.messageType = QString::fromLatin1(item.type);
                m.attachments = item.attachments;
                DevChatWorld::Message& stored = world.addMessage(*c, m);
                // Made from the stored message and not from m, so that the event and the reply
                // below carry the id of the message in the conversation.
                const QJsonObject json = world.messageJson(stored, QString(), QString());
                backend.pushEvent(QStringLiteral("presence-chat.") + slug, "NewMessage",
                                  QJsonObject{{"data", json}});
                added.append(stored.id);
            }
            printLine(
                QStringLiteral("ASK    showcase of %1 messages in %2").arg(added.size()).arg(slug));
            return FakeHttpReply::json(200, QJsonObject{{"added", added}});
        });

    // Body: {"user_id", "event" (question, answer, answer-by-id, session, delete),
    // "session_id", "message_id", "content", "provider", "llm_config_id", "title"}.
    backend.on(
        "POST", QStringLiteral("/debug/ask/llm"), [&backend](const FakeHttpRequest& request) {
            if (!request.peerAddress.isLoopback()) {
                return FakeHttpReply::json(
                    403, QJsonObject{{"message", "Only over loopback (127.0.0.1 or ::1)."}});
            }
            // A body that is not a JSON object reads as an empty one; its event is then empty and
            // the request ends in the 422 below.
            const QJsonObject body = QJsonDocument::fromJson(request.body).object();
            // user_id has to be a JSON string: toString() gives an empty text for a number, and
            // the channel would then name no user.
            const QString channel =
                QStringLiteral("private-App.Models.User.") + body.value("user_id").toString();
            const QString kind = body.value("event").toString();
            const QString now = QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs);
            // The base for questions and answers; session and delete replace it entirely. A field
            // missing from the body is left out of the event, because QJsonObject drops undefined
            // values.
            QJsonObject data{{"session_id", body.value("session_id")},
                             {"message_id", body.value("message_id")},
                             {"created_at", now}};
            QString event;
            if (kind == QLatin1String("question")) {
                event = QStringLiteral("NewLLMAskQuestion");
                data.insert("role", "user");
                data.insert("content", body.value("content"));
            } else if (kind == QLatin1String("answer") || kind == QLatin1String("answer-by-id")) {
                event = QStringLiteral("NewLLMAskAnswer");
                data.insert("role", "assistant");
                // "answer-by-id" sends the same event without the content, so the client has only
                // message_id to go by.
                if (kind == QLatin1String("answer")) {
                    data.insert("content", body.value("content"));
                }
            } else if (kind == QLatin1String("session")) {
                event = QStringLiteral("NewLLMChatSession");
                // Assigning a new object drops session_id and message_id: a session event names
                // the session as id.
                data = {{"id", body.value("session_id")},
                        {"provider", body.value("provider")},
                        {"llm_config_id", body.value("llm_config_id")},
                        {"title", body.value("title")},
                        {"created_at", now},
                        {"updated_at", now}};
            } else if (kind == QLatin1String("delete")) {
                event = QStringLiteral("DeleteLLMChatSession");
                data = {{"id", body.value("session_id")}};
            } else {
                // Returns before the push, so an unknown kind sends nothing.
                return FakeHttpReply::json(422, QJsonObject{{"message", "Unknown event."}});
            }
            // The count goes back to the caller as sockets, which shows whether the event reached
            // a connected client.
            const int sent = backend.pushEvent(channel, event, data);
            printLine(QStringLiteral("ASK    %1 pushed to %2 (%3 sockets)")
                          .arg(event, channel)
                          .arg(sent));
            return FakeHttpReply::json(200, QJsonObject{{"event", event}, {"sockets", sent}});
        });
}
