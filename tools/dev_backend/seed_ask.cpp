/*
 * Plays a company assistant with canned answers: a signed-in member creates or reopens one
 * conversation per company, and each question is stored, announced and answered over an event
 * stream. The whole answer is prepared up front as a list of small steps that one timer runs in
 * order, and the reply is stored only when the last step is reached. Conversations and messages
 * live in the shared chat world, while retention and picture support sit in a table by slug that
 * the create and retention handlers share. The conversation must be created before a question can
 * be asked. The remaining routes list scan areas with their icons and clear messages by time.
 */
#include "dev_accounts.h"
#include "dev_chat_world.h"
#include "dev_console.h"
#include "dev_files.h"
#include "dev_world.h"
#include "fake_backend.h"
#include "fake_http_responder.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

// The company assistant: one "ask" conversation per user and company, served by the common
// message routes; POST /message/ask streams the answer as server-sent events and announces
// both messages on the conversation's presence channel. A question holding "/error",
// "/stall" or "/drop" gets an error event, 40 s of silence or a cut connection.
namespace {

using AskConversation = DevChatWorld::Conversation;
using AskMessage = DevChatWorld::Message;

// Used as a participant, as a message sender and as a key in seenAt, so it must stay the same in
// all three.
const QString kAssistantId = QStringLiteral("velmora-ai");
// The nominal tick by which pauses are converted into steps. The timer itself runs at
// world.streamTickMs.
constexpr int kAskDeltaMs = 30;
// The wait before each progress event and before the first piece of the answer, and the delay of
// the "/error" reply.
constexpr int kAskProgressMs = 250;
// Bytes per write: events and Myanmar characters are cut across writes on purpose.
constexpr int kAskWriteBytes = 23;

// Settings of one assistant conversation, kept by slug outside the chat world. The defaults also
// apply to a slug that has no entry.
struct AskSettings {
    int retentionDays = 0; // 0: none
    bool supportsVision = false;
};

// Everyone who has this conversation open listens here, so a second client can follow a question
// asked on the first.
QString askChannel(const QString& slug) {
    return QStringLiteral("presence-chat.") + slug;
}

// Frames one server-sent event; the blank line ends it. Compact JSON escapes line breaks inside
// strings, so the payload always fits on a single data line.
QByteArray askEvent(const QByteArray& name, const QJsonObject& data) {
    return "event: " + name + "\ndata: " + QJsonDocument(data).toJson(QJsonDocument::Compact) +
           "\n\n";
}

// The scan areas of GET /message/ask-types: "all", five with an icon served here, and one
// without label or icon.
struct AskScanArea {
    // The identifier sent in ask_types; it also names the icon file.
    const char* value;
    // Empty, never null, when there is no label: the code reads its first character without a null
    // check.
    const char* label;
    const char* colour; // icon colour; none: no icon
};
// The order here is the order in which the route lists the areas.
constexpr AskScanArea kAskScanAreas[] = {
    {"all", "All Areas", nullptr},          {"conversation", "Conversations", "#1D2AA6"},
    {"note", "Notes", "#F59E0B"},           {"meeting_minute", "Meeting Minutes", "#10B981"},
    {"memory", "Core Memories", "#7B00E6"}, {"task", "Tasks", "#EF4444"},
    {"knowledge_base", "", nullptr},
};

QByteArray askScanIcon(const QString& colour) {
    return QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"24\" height=\"24\" "
                          "viewBox=\"0 0 24 24\"><rect x=\"2\" y=\"2\" width=\"20\" height=\"20\" "
                          "rx=\"6\" fill=\"%1\"/><path d=\"M7 12.5l3 3 7-7\" fill=\"none\" "
                          "stroke=\"#FFFFFF\" stroke-width=\"2.4\" stroke-linecap=\"round\" "
                          "stroke-linejoin=\"round\"/></svg>")
        .arg(colour)
        .toUtf8();
}

// "Scanned areas: …" with the labels of the areas a question was limited to.
QString askScannedLine(const QStringList& askTypes) {
    // An area without a label, or a value not in the table, is shown as sent: "note" and
    // "knowledge_base" give "Scanned areas: Notes, knowledge_base".
    QStringList labels;
    for (const QString& value : askTypes) {
        QString label = value;
        for (const AskScanArea& area : kAskScanAreas) {
            if (value == QLatin1String(area.value) && area.label[0] != '\0') {
                label = QString::fromUtf8(area.label);
            }
        }
        labels.append(label);
    }
    return QStringLiteral("Scanned areas: ") + labels.join(QStringLiteral(", ")) +
           QStringLiteral("\n\n");
}

// The text mixes headings, lists, code and Myanmar script to give the client's rendering varied
// input. arg() applies to the literal alone, so a "%1" in the scanned-areas line stays untouched,
// and the question is quoted up to 80 characters.
QString askAnswerText(const QString& question, const QStringList& askTypes) {
    return (askTypes.isEmpty() ? QString() : askScannedLine(askTypes)) +
           QStringLiteral("## Today's summary\n\n"
                          "You asked: *%1*\n\n"
                          "- Three notes were updated this morning.\n"
                          "- The design review moved to **2 pm**.\n\n"
                          "မင်္ဂလာပါ။ ဒီနေ့ အစည်းအဝေး နှစ်ခု ရှိပါတယ်။ မှတ်စုများကို ပြန်လည်စစ်ဆေးပြီးပါပြီ။\n\n"
                          "```python\n"
                          "def due_today(tasks):\n"
                          "    return [t for t in tasks if t.due == today()]\n"
                          "```\n\n"
                          "ကျေးဇူးတင်ပါတယ်။ နောက်ထပ် မေးခွန်းများ ရှိရင် မေးနိုင်ပါတယ်။ "
                          "Ask me again whenever the plan changes; I keep the context of this "
                          "conversation and can compare it with the notes of last week.\n\n"
                          "### Next steps\n\n"
                          "1. Confirm the review room with the design team before noon.\n"
                          "2. Send the updated delivery plan to Golden Land.\n"
                          "3. Close the three open tickets that wait for your answer.")
               .arg(question.left(80));
}

// The slug is the lookup key: user 1 in company 2 has "ask-1-2". Returns null until the create
// route has made the conversation, and must build the slug in the same way as that route.
AskConversation* askConversationOf(DevChatWorld& world, const QString& userId,
                                   const QString& companyId) {
    return world.conversation(QStringLiteral("ask-%1-%2").arg(userId, companyId));
}

// Sets or removes both keys whatever the base row holds, so a setting that is off shows as a
// missing key, not as 0 or false.
QJsonObject askConversationJson(DevChatWorld& world, AskConversation& c, const QString& userId,
                                const AskSettings& settings) {
    QJsonObject json = world.conversationJson(c, userId);
    if (settings.retentionDays > 0) {
        json.insert("retention_days", settings.retentionDays);
    } else {
        json.remove("retention_days");
    }
    if (settings.supportsVision) {
        json.insert("supports_vision", true);
    } else {
        json.remove("supports_vision");
    }
    return json;
}

// Stores one message and marks it seen by the other side at the moment it was created: the
// assistant for a question, the conversation's creator for an answer. Announcing it is left to the
// caller.
AskMessage& askAddMessage(DevChatWorld& world, AskConversation& c, const QString& sender,
                          const QString& text) {
    AskMessage m;
    m.senderId = sender;
    m.content = text;
    AskMessage& added = world.addMessage(c, m);
    // The assistant's side reads everything at once.
    added.seenAt.insert(sender == kAssistantId ? c.creatorId : kAssistantId, added.createdAt);
    return added;
}

// Streams the answer of one question on `responder`.
void askStream(FakeBackend& backend, DevChatWorld& world, QPointer<FakeHttpResponder> responder,
               QString slug, QString userId, QString question, QStringList askTypes) {
    // Not checked for null: the route has already found this slug before calling.
    AskConversation* c = world.conversation(slug);
    AskMessage& asked = askAddMessage(world, *c, userId, question);
    // Copied because the last steps run from the timer, long after this function has returned,
    // when the reference to the message may no longer hold.
    const QString questionId = asked.id;
    // The stream has to be opened before the first event is written.
    responder->beginEventStream();
    // The first event gives the asking client the ids of the conversation and its stored question,
    // before any progress or text. The "/stall" and "/error" cases get it as well.
    responder->writeEvent(
        QJsonDocument(QJsonObject{{"session", QJsonObject{{"id", c->id}}},
                                  {"user_message", QJsonObject{{"id", questionId}}}})
            .toJson(QJsonDocument::Compact),
        "meta");
    backend.pushEvent(askChannel(slug), "NewMessage",
                      QJsonObject{{"data", world.messageJson(asked, QString(), QString())}});
    backend.pushEvent(askChannel(slug), "NewAskQuestion",
                      QJsonObject{{"question_message_id", questionId}});
    printLine(QStringLiteral("ASK    question %1 in %2 (%3 chars, areas: %4)")
                  .arg(questionId, slug)
                  .arg(question.size())
                  .arg(askTypes.isEmpty() ? QStringLiteral("all") : askTypes.join(',')));

    // Tested first, so a question with both "/stall" and "/error" stalls. The stream stays open
    // and silent after the meta event, then ends with no answer.
    if (question.contains(QLatin1String("/stall"))) {
        // The responder is the timer's context object, so the call is dropped if the responder is
        // destroyed before the 40 seconds are over.
        QTimer::singleShot(40000, responder, [responder] {
            if (responder) {
                responder->end();
            }
        });
        return;
    }
    // Sends the error event after 250 ms and ends the stream. The question stays in the
    // conversation without an answer.
    if (question.contains(QLatin1String("/error"))) {
        QTimer::singleShot(kAskProgressMs, responder, [responder] {
            if (responder) {
                responder->writeEvent(R"({"message":"The assistant is busy. Please try again."})",
                                      "error");
                responder->end();
            }
        });
        return;
    }

    // One step per tick of one timer, so the writes go out in order; pauses are counted in
    // ticks, so a faster tick keeps their proportions.
    auto steps = std::make_shared<QList<std::function<void()>>>();
    // Adds empty steps that use up ticks. 250 ms gives 250 / 30 = 8 steps, about 240 ms at a 30 ms
    // tick; less than 30 ms gives none.
    const auto pause = [steps](int ms) {
        for (int i = 0; i < ms / kAskDeltaMs; ++i) {
            steps->append([] {});
        }
    };
    const QStringList keys{"searching_conversation", "searching_note", "generating_response"};
    // Three progress events, numbered 1 to 3 of 3, each after a pause of its own.
    for (int i = 0; i < keys.size(); ++i) {
        pause(kAskProgressMs);
        const QJsonObject progress{
            {"step", i + 1}, {"total", int(keys.size())}, {"message", keys[i]}};
        // The step runs later, so it captures its data by value. The same progress goes to the
        // asking client and to the channel.
        steps->append([&backend, responder, progress, slug] {
            responder->writeEvent(QJsonDocument(progress).toJson(QJsonDocument::Compact),
                                  "progress");
            backend.pushEvent(askChannel(slug), "AiThinkingProgress", progress);
        });
    }
    pause(kAskProgressMs);

    // Built once and reused by the final step, so the stored reply is exactly the text that was
    // streamed.
    const QString answer = askAnswerText(question, askTypes);
    // Pieces of about a dozen characters, framed and then cut into fixed-size writes.
    auto bytes = std::make_shared<QByteArray>();
    // mid() shortens the last piece by itself: 30 characters become 12, 12 and 6.
    for (qsizetype at = 0; at < answer.size(); at += 12) {
        *bytes += askEvent("delta", QJsonObject{{"text", answer.mid(at, 12)}});
    }
    const bool drop = question.contains(QLatin1String("/drop"));
    // Rounds up so the tail is sent too: 100 bytes need (100 + 22) / 23 = 5 writes, the last of 8
    // bytes.
    const int writes = int((bytes->size() + kAskWriteBytes - 1) / kAskWriteBytes);
    for (int i = 0; i < writes; ++i) {
        // Cuts the connection after a third of the writes: of 90, numbers 0 to 29 go out and the
        // next step aborts. Nothing is queued after it, so there is no done event and no stored
        // reply.
        if (drop && i == writes / 3) {
            steps->append([responder] { responder->abort(); });
            break;
        }
        // All write steps share one buffer through the shared pointer and differ only in their
        // offset.
        steps->append([responder, bytes, i] {
            responder->write(bytes->mid(qsizetype(i) * kAskWriteBytes, kAskWriteBytes));
        });
    }
    if (!drop) {
        steps->append([&backend, &world, responder, slug, userId, questionId, answer] {
            // Looked up again by slug, because a pointer taken when the question arrived would
            // have to survive many ticks.
            AskConversation* conversation = world.conversation(slug);
            // The reply is stored only here. If the client leaves before this step the timer
            // stops, and the conversation keeps just the question.
            AskMessage& reply = askAddMessage(world, *conversation, kAssistantId, answer);
            // The asking client gets the finished message on its own stream first; the channel
            // hears of it after the stream has ended.
            responder->writeEvent(
                QJsonDocument(QJsonObject{{"message", world.messageJson(reply, userId, QString(),
                                                                        true, true)}})
                    .toJson(QJsonDocument::Compact),
                "done");
            responder->end();
            backend.pushEvent(
                askChannel(slug), "NewMessage",
                QJsonObject{{"data", world.messageJson(reply, QString(), QString())}});
            // Ties the answer to its question by id, for clients that follow the channel and not
            // the stream.
            backend.pushEvent(
                askChannel(slug), "NewAskAnswer",
                QJsonObject{{"question_message_id", questionId}, {"message_id", reply.id}});
            printLine(QStringLiteral("ASK    answer %1 in %2 (%3 chars)")
                          .arg(reply.id, slug)
                          .arg(answer.size()));
        });
    }
    // The responder owns the timer, so destroying the responder also discards the steps that have
    // not run.
    auto* timer = new QTimer(responder);
    // Qt's default coarse timer may stray by about five percent; the short ticks here need better.
    timer->setTimerType(Qt::PreciseTimer);
    // Index of the next step, shared so that it keeps its value from one tick to the next.
    auto next = std::make_shared<qsizetype>(0);
    QObject::connect(timer, &QTimer::timeout, responder, [responder, timer, steps, next] {
        // The steps use the responder without checking it, so this test must come before each of
        // them. A closed connection stops the timer even when steps remain.
        if (!responder->isOpen() || *next >= steps->size()) {
            timer->stop();
            return;
        }
        (*steps)[(*next)++]();
    });
    // Sets the pace of the whole answer: a smaller tick shortens pauses and text alike.
    timer->start(world.streamTickMs);
}

} // namespace

void seedAsk(FakeBackend& backend) {
    DevAccounts& accounts = DevAccounts::of(backend);
    DevChatWorld& world = DevChatWorld::of(backend);
    // Registers the assistant as a person before any conversation names it as a participant or
    // sender.
    world.addPerson({kAssistantId, QStringLiteral("Velmora AI"), QString()});
    // Held by a shared pointer because the handlers go on using it after this function returns.
    auto settings = std::make_shared<QHash<QString, AskSettings>>();

    backend.on(
        "POST", QStringLiteral("/conversation/create/ask"),
        [&accounts, &world, settings](const FakeHttpRequest& request) {
            DevAccounts::User* user = accounts.signedInUser(request);
            if (!user) {
                return DevAccounts::unauthenticated();
            }
            // Going through QVariant accepts the id as a JSON number or as a string: 3 and "3"
            // both give "3".
            const QString companyId =
                request.jsonObject().value("company_id").toVariant().toString();
            const DevAccounts::Membership* membership = accounts.membership(user->id, companyId);
            // An invitation that is still pending does not count as membership.
            if (!membership || membership->pending) {
                return FakeHttpReply::json(
                    403, QJsonObject{{"message", "You are not a member of this company."}});
            }
            // Asking again returns the existing conversation, so the client can call this each
            // time it opens the assistant.
            AskConversation* c = askConversationOf(world, user->id, companyId);
            if (!c) {
                AskConversation made;
                made.slug = QStringLiteral("ask-%1-%2").arg(user->id, companyId);
                made.name = QStringLiteral("Personal Chat Room");
                made.companyId = companyId;
                made.creatorId = user->id;
                made.type = QStringLiteral("private");
                // POST /message/ask accepts only conversations with this value.
                made.aiAction = QStringLiteral("ask");
                made.participantIds = {user->id, kAssistantId};
                made.createdAt = world.stamp();
                c = &world.addConversation(made);
                // The first company of the user keeps a weekly clean-up and takes
                // pictures; the others have neither.
                const QList<DevAccounts::Membership> all = accounts.memberships(user->id);
                // First means first in the order accounts.memberships returns them.
                const bool first = !all.isEmpty() && all.first().companyId == companyId;
                settings->insert(c->slug, AskSettings{first ? 7 : 0, first});
                // A new conversation starts with one question and one answer. They are stored
                // without being announced on the channel.
                askAddMessage(world, *c, user->id, QStringLiteral("What changed this week?"));
                askAddMessage(world, *c, kAssistantId,
                              QStringLiteral("Two notes were updated and the review moved "
                                             "to Thursday. ပြင်ဆင်ချက် နှစ်ခု ရှိပါတယ်။"));
                printLine(QStringLiteral("ASK    conversation %1 for %2").arg(c->slug, user->name));
            }
            return FakeHttpReply::json(
                200, QJsonObject{{"data", askConversationJson(world, *c, user->id,
                                                              settings->value(c->slug))}});
        });

    // A deferred route returns nothing, so every path has to answer through r: the refusals with
    // send(), an accepted question with the event stream.
    backend.onDeferred(
        "POST", QStringLiteral("/message/ask"),
        [&backend, &accounts, &world](const FakeHttpRequest& request, FakeHttpResponder* r) {
            DevAccounts::User* user = accounts.signedInUser(request);
            if (!user) {
                r->send(DevAccounts::unauthenticated());
                return;
            }
            const QJsonObject body = request.jsonObject();
            const QString slug = body.value("slug").toString();
            AskConversation* c = world.conversation(slug);
            // Ordinary chats are refused like unknown slugs. askStream relies on this check, as it
            // uses the conversation without testing it.
            if (!c || c->aiAction != QLatin1String("ask") || !world.canAccess(user->id, *c)) {
                r->send(FakeHttpReply::json(
                    404, QJsonObject{{"message", "We couldn't find this conversation."}}));
                return;
            }
            QStringList askTypes;
            // A missing or non-array ask_types gives an empty list, which means no limit on the
            // areas.
            for (const QJsonValue& value : body.value("ask_types").toArray()) {
                askTypes.append(value.toString());
            }
            askStream(backend, world, r, slug, user->id, body.value("message").toString(),
                      askTypes);
        });

    // The scan areas a question can be limited to, with their icons served here.
    backend.on("GET", QStringLiteral("/message/ask-types"), [&accounts](const FakeHttpRequest& r) {
        if (!accounts.signedInUser(r)) {
            return DevAccounts::unauthenticated();
        }
        QJsonArray areas;
        for (const AskScanArea& area : kAskScanAreas) {
            QJsonObject json{{"value", area.value}};
            // A missing label or icon is left out of the JSON altogether, so clients meet an area
            // that has only a value.
            if (area.label[0] != '\0') {
                json.insert("label", area.label);
            }
            if (area.colour) {
                json.insert("url", QStringLiteral("http://%1/dev-scan-icons/%2.svg")
                                       .arg(devRequestHost(r), QString::fromUtf8(area.value)));
            }
            areas.append(json);
        }
        return FakeHttpReply::json(200, QJsonObject{{"data", areas}});
    });
    backend.on("GET", QStringLiteral("/dev-scan-icons/{name}"), [](const FakeHttpRequest& r) {
        QString value = r.param(QStringLiteral("name"));
        // Drops the four characters of ".svg": "note.svg" becomes "note". A name of four
        // characters or fewer becomes empty and ends in the 404 below.
        value.chop(4);
        for (const AskScanArea& area : kAskScanAreas) {
            // Areas without a colour, such as "all", have no icon and get 404 too.
            if (area.colour && value == QLatin1String(area.value)) {
                return FakeHttpReply::bytes(200, askScanIcon(QString::fromLatin1(area.colour)),
                                            "image/svg+xml");
            }
        }
        return FakeHttpReply::json(404, QJsonObject{{"message", "Not found."}});
    });

    // Clear-by-time removes the conversation's messages in the range: lists no longer serve
    // them (the app empties its own copy after a successful clearing).
    backend.on(
        "POST", QStringLiteral("/conversation/{slug}/messages/clear-by-time"),
        [&accounts, &world](const FakeHttpRequest& request) {
            DevAccounts::User* user = accounts.signedInUser(request);
            if (!user) {
                return DevAccounts::unauthenticated();
            }
            AskConversation* c = world.conversation(request.param("slug"));
            if (!c || !world.canAccess(user->id, *c)) {
                return FakeHttpReply::json(404, QJsonObject{{"message", "Not found."}});
            }
            const QJsonObject body = request.jsonObject();
            // Text without a zone is read as local time, which is why the message times are
            // converted to local time below. Text in another format gives an invalid date and a
            // 422.
            const QDateTime from =
                QDateTime::fromString(body.value("from").toString(), "yyyy-MM-dd HH:mm:ss");
            const QDateTime to =
                QDateTime::fromString(body.value("to").toString(), "yyyy-MM-dd HH:mm:ss");
            if (!from.isValid() || !to.isValid()) {
                return FakeHttpReply::json(
                    422, QJsonObject{{"message", "The from and to fields must be dates."}});
            }
            // Local wall times, to the second.
            const qsizetype cleared = c->messages.removeIf([&](const AskMessage& m) {
                const QDateTime at = m.createdAt.toLocalTime();
                return at >= from && at < to.addSecs(1);
            });
            c->updatedAt = world.stamp();
            printLine(QStringLiteral("ASK    cleared %1 messages of %2").arg(cleared).arg(c->slug));
            return FakeHttpReply::json(
                200, QJsonObject{{"message", "Messages cleared."}, {"count", cleared}});
        });

    backend.on(
        "POST", QStringLiteral("/conversation/{slug}/retention"),
        [&accounts, &world, settings](const FakeHttpRequest& request) {
            DevAccounts::User* user = accounts.signedInUser(request);
            if (!user) {
                return DevAccounts::unauthenticated();
            }
            AskConversation* c = world.conversation(request.param("slug"));
            if (!c || !world.canAccess(user->id, *c)) {
                return FakeHttpReply::json(404, QJsonObject{{"message", "Not found."}});
            }
            const QJsonValue days = request.jsonObject().value("retention_days");
            // Accepts the JSON numbers 7 and 30 only. The string "7" is not a double, and 7.5
            // fails because toInt() gives 0 for a number that is not whole.
            if (!days.isDouble() || (days.toInt() != 7 && days.toInt() != 30)) {
                return FakeHttpReply::json(
                    422, QJsonObject{{"message", "The retention days field is invalid."}});
            }
            // Read, changed and written back whole, so the picture support chosen at creation is
            // kept. A slug without an entry starts from the defaults.
            AskSettings next = settings->value(c->slug);
            next.retentionDays = days.toInt();
            settings->insert(c->slug, next);
            printLine(
                QStringLiteral("ASK    retention of %1 is %2 days").arg(c->slug).arg(days.toInt()));
            return FakeHttpReply::json(
                200, QJsonObject{{"message", "Retention updated."},
                                 {"data", QJsonObject{{"retention_days", days.toInt()}}}});
        });
}
