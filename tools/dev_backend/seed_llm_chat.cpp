/*
 * Registers the /llm routes on a FakeBackend and answers them from one in-memory LlmDevWorld,
 * which the handlers and the running answer timers share through a shared_ptr. Each handler first
 * resolves the user through userOf, which also seeds that user's chats, so the session lists are
 * not touched before seeding. Reads build their JSON from the structs, while the check and sync
 * routes compare updatedAt with the client's "since" cursor and so depend on the rising times from
 * LlmDevWorld::stamp. The ask route stores the question at once, streams the answer from a timer,
 * and stores the answer only after its last piece has been written.
 */
#include "dev_accounts.h"
#include "dev_console.h"
#include "dev_world.h"
#include "fake_backend.h"
#include "fake_http_responder.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QTimer>
#include <QUrlQuery>

#include <memory>

// The personal AI chats: per user, 45 ChatGPT sessions and 3 Gemini sessions with a few
// messages each, their check-then-sync (one session and one message flagged deleted), and
// POST /llm/ask streaming a long answer 30 ms a piece. A prompt holding "/error", "/stall"
// or "/drop" gets an error event, 40 s of silence or a cut connection.
namespace {

const QString kLlmUserChannelPrefix = QStringLiteral("private-App.Models.User.");
constexpr int kLlmPageSize = 30;
constexpr int kLlmSyncPageSize = 20;
constexpr int kLlmDeltaMs = 30;
// Bytes per write: events, emoji and Myanmar characters are cut across writes on purpose.
constexpr int kLlmWriteBytes = 19;

struct LlmDevMessage {
    QString id;
    QString role;
    QString content;
    QDateTime createdAt;
    // The check and sync routes look at this time and not at createdAt, so a change to a message
    // must renew it or clients will not pick it up.
    QDateTime updatedAt;
    // A flagged message stays in its session so that sync can report it; opening the session
    // leaves it out.
    bool deleted = false;
};

struct LlmDevSession {
    QString id;
    QString provider;
    QString configId;
    QString title;
    QDateTime createdAt;
    QDateTime updatedAt;
    // A flagged session is left out of the list and answers 404 when opened, but it still counts
    // in the list's check.
    bool deleted = false;
    QList<LlmDevMessage> messages;
};

struct LlmDevWorld {
    // Per user id, newest first.
    QHash<QString, QList<LlmDevSession>> sessions;
    // One counter serves sessions and messages of all users, so no number is used twice. The first
    // seeded session is llms-1 and its messages are llmm-2 to llmm-5.
    int nextId = 1;
    QDateTime clock = QDateTime::currentDateTimeUtc().addDays(-3);

    // Each time is at least 1250 ms after the one before and not earlier than now, so no two
    // stamps are equal. Calls in a quick burst therefore run ahead of the real clock: four of them
    // span 3.75 s. Sync cursors use a strict "later than", which would skip a change that shared
    // its time with another.
    QDateTime stamp() {
        clock = std::max(clock.addMSecs(1250), QDateTime::currentDateTimeUtc());
        return clock;
    }
    QString id(const char* prefix) { return QLatin1String(prefix) + QString::number(nextId++); }
    // Returns a pointer into the stored list, valid only until a session is added to or removed
    // from it. Flagged sessions are found too, so callers that must hide them test the flag.
    // Looking up an unknown user inserts an empty list, which llmDevSeedUser would then take for a
    // seeded one; seed first.
    LlmDevSession* find(const QString& userId, const QString& sessionId) {
        for (LlmDevSession& s : sessions[userId]) {
            if (s.id == sessionId) {
                return &s;
            }
        }
        return nullptr;
    }
};

QString llmDevTime(const QDateTime& time) {
    // Milliseconds are kept because clients send these times back as cursors: with whole seconds,
    // a change would look later than its own cursor and be sent again.
    return time.toUTC().toString(Qt::ISODateWithMs);
}

QJsonObject llmDevSessionJson(const LlmDevSession& s) {
    QJsonObject json{{"id", s.id},
                     {"llm_config_id", s.configId},
                     {"provider", s.provider},
                     {"title", s.title},
                     {"created_at", llmDevTime(s.createdAt)},
                     {"updated_at", llmDevTime(s.updatedAt)}};
    // Live sessions carry no is_deleted key at all, rather than one set to false.
    if (s.deleted) {
        json.insert("is_deleted", true);
    }
    return json;
}

// The session is passed along because a message does not store which session it belongs to.
QJsonObject llmDevMessageJson(const LlmDevSession& s, const LlmDevMessage& m) {
    QJsonObject json{{"id", m.id},
                     {"session_id", s.id},
                     {"role", m.role},
                     {"content", m.content},
                     {"attachments", QJsonArray{}},
                     {"created_at", llmDevTime(m.createdAt)},
                     {"updated_at", llmDevTime(m.updatedAt)}};
    if (m.deleted) {
        json.insert("is_deleted", true);
    }
    return json;
}

QString llmDevAnswer(const QString& prompt) {
    return QStringLiteral("Here is a short plan for \"%1\" 🚀\n\n"
                          "1. Gather the notes of this week 📝 and sort them by project.\n"
                          "2. မင်္ဂလာပါ။ ဒီနေ့ အစည်းအဝေး နှစ်ခု ရှိပါတယ်။ မှတ်စုများကို "
                          "ပြန်လည်စစ်ဆေးပြီးပါပြီ။\n"
                          "3. Send the summary to the team before noon 👍🏽.\n\n"
                          "```\nsummary = notes.filter(week=current).group_by('project')\n```\n\n"
                          "ကျေးဇူးတင်ပါတယ်။ Ask again whenever the plan changes; I keep the "
                          "context of this session. 😀")
        .arg(prompt.left(60));
}

void llmDevSeedUser(LlmDevWorld& world, const QString& userId) {
    // The presence of the key marks a user as seeded, not the number of sessions. A user who has
    // deleted every chat keeps an empty list and does not get the seeded ones back.
    if (world.sessions.contains(userId)) {
        return;
    }
    // This reference holds only while nothing is inserted into the hash; id() and stamp(), called
    // below, leave the hash alone.
    QList<LlmDevSession>& list = world.sessions[userId];
    const auto add = [&](const QString& provider, int count) {
        for (int i = 0; i < count; ++i) {
            LlmDevSession s;
            s.id = world.id("llms-");
            s.provider = provider;
            s.configId = QStringLiteral("cfg-1");
            // Counts down while the times go up, so the newest session has the lowest number: of
            // 45, the first one made is "chatgpt chat 45" and the last "chatgpt chat 1".
            s.title = QStringLiteral("%1 chat %2").arg(provider).arg(count - i);
            s.createdAt = world.stamp();
            for (int j = 0; j < 2; ++j) {
                LlmDevMessage q{world.id("llmm-"),
                                "user",
                                QStringLiteral("Question %1 of %2").arg(j + 1).arg(s.title),
                                world.stamp(),
                                {},
                                false};
                // Copied instead of stamped again, since a second stamp() would return a later
                // time and make a new message look edited.
                q.updatedAt = q.createdAt;
                LlmDevMessage a{world.id("llmm-"),
                                "assistant",
                                QStringLiteral("Answer %1 — ကျေးဇူးတင်ပါတယ် 😀").arg(j + 1),
                                world.stamp(),
                                {},
                                false};
                a.updatedAt = a.createdAt;
                s.messages << q << a;
            }
            s.updatedAt = s.messages.last().createdAt;
            // Sessions are made oldest first, so prepending gives the newest-first order.
            list.prepend(s);
        }
    };
    // The fixed indexes below rest on this order and these counts. Gemini is added last and takes
    // indexes 0 to 2, so ChatGPT starts at 3 with "chatgpt chat 1", and index 7 is "chatgpt chat
    // 5".
    add(QStringLiteral("chatgpt"), 45);
    add(QStringLiteral("gemini"), 3);
    // Changed after the rest, so a catch-up meets them: a deleted session (listed nowhere but
    // in the list's check) and a deleted message of the newest ChatGPT session.
    LlmDevSession& gone = list[7];
    gone.deleted = true;
    gone.updatedAt = world.stamp();
    LlmDevSession& newest = list[3];
    // Index 1 is the session's first answer, as questions and answers alternate.
    newest.messages[1].deleted = true;
    newest.messages[1].updatedAt = world.stamp();
    // The session takes over the time of its changed message, so the list's check sees the change
    // as well as the session's own check.
    newest.updatedAt = newest.messages[1].updatedAt;
}

// Returns copies, so changes to them do not reach the world. A provider that no session has, the
// empty one included, gives an empty list.
QList<LlmDevSession> llmDevProviderSessions(LlmDevWorld& world, const QString& userId,
                                            const QString& provider, bool withDeleted) {
    QList<LlmDevSession> out;
    for (const LlmDevSession& s : world.sessions[userId]) {
        if (s.provider == provider && (withDeleted || !s.deleted)) {
            out << s;
        }
    }
    // The stored order cannot be relied on here: a new question in an old session renews its
    // updatedAt but does not move it to the front.
    std::sort(out.begin(), out.end(), [](const LlmDevSession& a, const LlmDevSession& b) {
        return a.updatedAt > b.updatedAt;
    });
    return out;
}

// Builds one server-sent event, which the blank line ends. The JSON has to be compact, because a
// raw line break would cut the data line; line breaks inside the answer are escaped by the JSON
// writer.
QByteArray llmDevEvent(const QByteArray& name, const QJsonObject& data) {
    return "event: " + name + "\ndata: " + QJsonDocument(data).toJson(QJsonDocument::Compact) +
           "\n\n";
}

// Stores the question, sends the meta event, announces the question on the user's channel, and
// then either plays one of the failure cases or starts the timer that writes the answer. It
// returns long before the stream ends, so the responder is held in a QPointer that turns null if
// the object is destroyed.
void llmDevStream(FakeBackend& backend, std::shared_ptr<LlmDevWorld> world,
                  QPointer<FakeHttpResponder> responder, QString userId, QJsonObject body) {
    const QString channel = kLlmUserChannelPrefix + userId;
    const QString prompt = body.value("prompt").toString();
    QString sessionId = body.value("session_id").toString();
    LlmDevSession* session = sessionId.isEmpty() ? nullptr : world->find(userId, sessionId);
    bool created = false;
    // An unknown session_id is treated like an empty one and starts a new session, whose id the
    // client learns from the meta event.
    if (!session) {
        LlmDevSession s;
        s.id = world->id("llms-");
        s.provider = QStringLiteral("chatgpt");
        s.configId = body.value("llm_config_id").toString();
        s.title = prompt.left(40).trimmed();
        s.createdAt = world->stamp();
        s.updatedAt = s.createdAt;
        world->sessions[userId].prepend(s);
        // The list holds a copy of s, so the pointer is taken from the list; writing to s from
        // here on would be lost.
        session = &world->sessions[userId].first();
        created = true;
    }
    sessionId = session->id;
    LlmDevMessage question{world->id("llmm-"), "user", prompt, world->stamp(), {}, false};
    question.updatedAt = question.createdAt;
    // Stored before any streaming, so the question stays in the history even when the answer
    // fails, stalls or is cut off.
    session->messages << question;
    session->updatedAt = question.createdAt;

    responder->beginEventStream();
    QJsonObject meta{{"session", QJsonObject{{"id", sessionId}, {"title", session->title}}},
                     {"user_message", QJsonObject{{"id", question.id}}}};
    // Sent ahead of the failure cases, so the client knows the ids of the session and of its
    // question in each of them.
    responder->writeEvent(QJsonDocument(meta).toJson(QJsonDocument::Compact), "meta");
    // The session is announced before its first question, so that a listener knows the session the
    // question refers to.
    if (created) {
        backend.pushEvent(channel, "NewLLMChatSession", llmDevSessionJson(*session));
    }
    backend.pushEvent(channel, "NewLLMAskQuestion", llmDevMessageJson(*session, question));
    printLine(QStringLiteral("LLM    question %1 in %2 (%3 chars)")
                  .arg(question.id, sessionId)
                  .arg(prompt.size()));

    // Tested first, so a prompt with several of the markers stalls. After the silence the stream
    // ends without a "done" or "error" event.
    if (prompt.contains(QLatin1String("/stall"))) {
        QTimer::singleShot(40000, responder, [responder] {
            if (responder) {
                responder->end();
            }
        });
        return;
    }
    if (prompt.contains(QLatin1String("/error"))) {
        // With the responder as context, Qt drops the call if the responder is destroyed before
        // the delay is over.
        QTimer::singleShot(250, responder, [responder] {
            if (responder) {
                responder->writeEvent(R"({"message":"The provider is busy. Please try again."})",
                                      "error");
                responder->end();
            }
        });
        return;
    }
    const QString answer = llmDevAnswer(prompt);
    // All delta events are encoded into one buffer up front, and the timer then cuts it by byte
    // count without regard to where an event ends.
    auto bytes = std::make_shared<QByteArray>();
    // Steps by nine UTF-16 units, not by visible characters, so a letter and its marks may arrive
    // in different events. The first piece is "Here is a".
    for (qsizetype at = 0; at < answer.size(); at += 9) {
        *bytes += llmDevEvent("delta", QJsonObject{{"text", answer.mid(at, 9)}});
    }
    const bool drop = prompt.contains(QLatin1String("/drop"));
    // Rounds up so that a short rest gets its own write. The first event is 41 bytes long: by
    // itself it would need (41 + 18) / 19 = 3 writes, and in the stream its last 3 bytes share the
    // third write with the start of the next event.
    const int writes = int((bytes->size() + kLlmWriteBytes - 1) / kLlmWriteBytes);
    auto next = std::make_shared<int>(0);
    // The timer is a child of the responder and the responder is also the context of the
    // connection. Both end with it, which is why the callback uses the responder without a null
    // test.
    auto* timer = new QTimer(responder);
    timer->setTimerType(Qt::PreciseTimer);
    QObject::connect(
        timer, &QTimer::timeout, responder,
        [&backend, world, responder, timer, bytes, next, writes, drop, userId, sessionId, channel,
         answer] {
            // Once the connection has closed, the answer is given up and not stored; the session
            // then ends with an unanswered question.
            if (!responder->isOpen()) {
                timer->stop();
                return;
            }
            // Tested before the write, so exactly the first third of the writes goes out; with 90
            // writes, numbers 0 to 29 are sent and then the connection is cut.
            if (drop && *next == writes / 3) {
                timer->stop();
                responder->abort();
                return;
            }
            if (*next < writes) {
                responder->write(bytes->mid(qsizetype(*next) * kLlmWriteBytes, kLlmWriteBytes));
                ++*next;
                return;
            }
            timer->stop();
            // Looked up again by id, because the session may have been deleted, or the list
            // rearranged by a new one, while the answer was streaming. A pointer kept from the
            // start could dangle.
            LlmDevSession* s = world->find(userId, sessionId);
            if (!s) {
                responder->end();
                return;
            }
            LlmDevMessage reply{world->id("llmm-"), "assistant", answer, world->stamp(), {}, false};
            reply.updatedAt = reply.createdAt;
            // Stored before "done" and the pushes go out, so a client that reacts to them by
            // fetching the message finds it.
            s->messages << reply;
            s->updatedAt = reply.createdAt;
            const QJsonObject stored = llmDevMessageJson(*s, reply);
            responder->writeEvent(
                QJsonDocument(QJsonObject{{"message", stored}}).toJson(QJsonDocument::Compact),
                "done");
            responder->end();
            QJsonObject announced = stored;
            // The pushed event leaves the text out; a listener can get it by id from
            // /llm/chat-messages/{id}.
            announced.remove("content");
            backend.pushEvent(channel, "NewLLMAskAnswer", announced);
            backend.pushEvent(channel, "GemProviderQuotaUpdated",
                              QJsonObject{{"provider", s->provider}});
            printLine(QStringLiteral("LLM    answer %1 in %2 (%3 chars)")
                          .arg(reply.id, sessionId)
                          .arg(answer.size()));
        });
    timer->start(kLlmDeltaMs);
}

// Builds the reply of both check routes. need_to_sync is present only if the cursor parses and
// there is something to compare it with; otherwise the client gets just latest_updated_at, null
// when there are no entries. The comparison is strict: a cursor equal to the latest time gives
// false, one 1250 ms older gives true.
QJsonObject llmDevCheck(const QDateTime& latest, const QString& since) {
    const QDateTime cursor = QDateTime::fromString(since, Qt::ISODateWithMs);
    QJsonObject data{{"latest_updated_at", latest.isValid() ? QJsonValue(llmDevTime(latest))
                                                            : QJsonValue(QJsonValue::Null)},
                     {"reset", false}};
    if (cursor.isValid() && latest.isValid()) {
        data.insert("need_to_sync", latest > cursor);
    }
    return QJsonObject{{"data", data}};
}

} // namespace

void seedLlmChat(FakeBackend& backend) {
    DevAccounts& accounts = DevAccounts::of(backend);
    auto world = std::make_shared<LlmDevWorld>();
    // Who is the user, with the seeded chats made on first sight.
    const auto userOf = [&accounts, world](const FakeHttpRequest& r) -> QString {
        DevAccounts::User* user = accounts.signedInUser(r);
        if (!user) {
            return {};
        }
        llmDevSeedUser(*world, user->id);
        return user->id;
    };

    backend.on(
        "GET", QStringLiteral("/llm/chat-histories"), [userOf, world](const FakeHttpRequest& r) {
            const QString userId = userOf(r);
            if (userId.isEmpty()) {
                return DevAccounts::unauthenticated();
            }
            const QString provider = r.query.queryItemValue("provider");
            // A missing or unreadable page parses as 0 and becomes page 1, as do negative numbers.
            const int page = std::max(1, r.query.queryItemValue("page").toInt());
            const QList<LlmDevSession> all =
                llmDevProviderSessions(*world, userId, provider, false);
            // Rounds up, with at least one page even for an empty list. The 44 visible seeded
            // ChatGPT sessions give (44 + 29) / 30 = 2 pages, of 30 and 14 entries.
            const int lastPage = std::max(1, int((all.size() + kLlmPageSize - 1) / kLlmPageSize));
            QJsonArray items;
            // A page past the last one runs no turn of the loop and returns an empty list. The
            // widening to qsizetype comes before the multiplication, so that a huge page number
            // does not overflow an int.
            for (qsizetype i = qsizetype(page - 1) * kLlmPageSize;
                 i < all.size() && i < qsizetype(page) * kLlmPageSize; ++i) {
                items << llmDevSessionJson(all[i]);
            }
            return FakeHttpReply::json(
                200, QJsonObject{{"data", items},
                                 {"meta", QJsonObject{{"current_page", page},
                                                      {"last_page", lastPage},
                                                      {"per_page", kLlmPageSize},
                                                      {"total", int(all.size())}}}});
        });

    backend.on(
        "GET", QStringLiteral("/llm/chat-histories/{id}"),
        [userOf, world](const FakeHttpRequest& r) {
            const QString userId = userOf(r);
            if (userId.isEmpty()) {
                return DevAccounts::unauthenticated();
            }
            const QString id = r.param("id");
            // The list's check arrives through this route with "check" in the place of the id. It
            // cannot clash with a session, whose id starts with "llms-".
            if (id == QLatin1String("check")) {
                QDateTime latest;
                // Flagged sessions are included, as otherwise a deletion would not move the latest
                // time and clients would not notice it.
                for (const LlmDevSession& s : llmDevProviderSessions(
                         *world, userId, r.query.queryItemValue("provider"), true)) {
                    latest = latest.isValid() ? std::max(latest, s.updatedAt) : s.updatedAt;
                }
                // The cursor is fully decoded because its colons may arrive percent-encoded, and
                // the date would not parse that way.
                return FakeHttpReply::json(
                    200, llmDevCheck(latest, r.query.queryItemValue("since", QUrl::FullyDecoded)));
            }
            const LlmDevSession* s = world->find(userId, id);
            // Only this route hides a flagged session; its own check and sync routes below still
            // answer for it.
            if (!s || s->deleted) {
                return FakeHttpReply::json(404, QJsonObject{{"message", "Session not found."}});
            }
            QJsonArray messages;
            for (const LlmDevMessage& m : s->messages) {
                if (!m.deleted) {
                    messages << llmDevMessageJson(*s, m);
                }
            }
            QJsonObject data = llmDevSessionJson(*s);
            data.insert("messages", messages);
            return FakeHttpReply::json(200, QJsonObject{{"data", data}});
        });

    backend.on(
        "GET", QStringLiteral("/llm/chat-histories/{id}/check"),
        [userOf, world](const FakeHttpRequest& r) {
            const QString userId = userOf(r);
            if (userId.isEmpty()) {
                return DevAccounts::unauthenticated();
            }
            const LlmDevSession* s = world->find(userId, r.param("id"));
            if (!s) {
                return FakeHttpReply::json(404, QJsonObject{{"message", "Session not found."}});
            }
            QDateTime latest;
            // Flagged messages count as well, so deleting a message is enough to make the check
            // ask for a sync.
            for (const LlmDevMessage& m : s->messages) {
                latest = latest.isValid() ? std::max(latest, m.updatedAt) : m.updatedAt;
            }
            return FakeHttpReply::json(
                200, llmDevCheck(latest, r.query.queryItemValue("since", QUrl::FullyDecoded)));
        });

    backend.on(
        "GET", QStringLiteral("/llm/chat-histories/{id}/sync"),
        [userOf, world](const FakeHttpRequest& r) {
            const QString userId = userOf(r);
            if (userId.isEmpty()) {
                return DevAccounts::unauthenticated();
            }
            const LlmDevSession* s = world->find(userId, r.param("id"));
            if (!s) {
                return FakeHttpReply::json(404, QJsonObject{{"message", "Session not found."}});
            }
            const QDateTime since = QDateTime::fromString(
                r.query.queryItemValue("since", QUrl::FullyDecoded), Qt::ISODateWithMs);
            QList<LlmDevMessage> changed;
            for (const LlmDevMessage& m : s->messages) {
                // Without a readable cursor all messages are sent. With one, a message stamped
                // exactly at the cursor is left out, since the client already has it.
                if (!since.isValid() || m.updatedAt > since) {
                    changed << m;
                }
            }
            // Oldest change first, which the paging needs: the cut below must leave only later
            // changes for the next request.
            std::sort(changed.begin(), changed.end(),
                      [](const LlmDevMessage& a, const LlmDevMessage& b) {
                          return a.updatedAt < b.updatedAt;
                      });
            QJsonArray data;
            for (qsizetype i = 0; i < changed.size() && i < kLlmSyncPageSize; ++i) {
                data << llmDevMessageJson(*s, changed[i]);
            }
            const bool hasNext = changed.size() > kLlmSyncPageSize;
            QJsonObject reply{{"data", data}, {"has_next", hasNext}, {"reset", false}};
            if (hasNext) {
                // The time of the last message sent becomes the next cursor. With 45 changes the
                // client gets 20, 20 and 5, and the last reply has no next_since.
                reply.insert("next_since", llmDevTime(changed[kLlmSyncPageSize - 1].updatedAt));
            }
            return FakeHttpReply::json(200, QJsonObject{{"data", reply}});
        });

    backend.on("GET", QStringLiteral("/llm/chat-messages/{id}"),
               [userOf, world](const FakeHttpRequest& r) {
                   const QString userId = userOf(r);
                   if (userId.isEmpty()) {
                       return DevAccounts::unauthenticated();
                   }
                   // Searches all of the user's sessions, as the request names only the message.
                   // Flagged messages are returned too, marked is_deleted.
                   for (const LlmDevSession& s : world->sessions[userId]) {
                       for (const LlmDevMessage& m : s.messages) {
                           if (m.id == r.param("id")) {
                               return FakeHttpReply::json(
                                   200, QJsonObject{{"data", llmDevMessageJson(s, m)}});
                           }
                       }
                   }
                   return FakeHttpReply::json(404, QJsonObject{{"message", "Message not found."}});
               });

    backend.on(
        "DELETE", QStringLiteral("/llm/delete-session/{id}"),
        [&backend, userOf, world](const FakeHttpRequest& r) {
            const QString userId = userOf(r);
            if (userId.isEmpty()) {
                return DevAccounts::unauthenticated();
            }
            const QString id = r.param("id");
            // Erases the session outright instead of flagging it, so later checks have no trace of
            // it and the pushed event is what tells other clients. An answer still streaming into
            // it ends without a "done" event.
            const qsizetype removed = world->sessions[userId].removeIf(
                [&id](const LlmDevSession& s) { return s.id == id; });
            if (removed == 0) {
                return FakeHttpReply::json(404, QJsonObject{{"message", "Session not found."}});
            }
            backend.pushEvent(kLlmUserChannelPrefix + userId, "DeleteLLMChatSession",
                              QJsonObject{{"id", id}});
            printLine(QStringLiteral("LLM    session %1 deleted").arg(id));
            return FakeHttpReply::json(200, QJsonObject{{"success", true}});
        });

    backend.on("DELETE", QStringLiteral("/llm/sessions/by-provider"),
               [userOf, world](const FakeHttpRequest& r) {
                   const QString userId = userOf(r);
                   if (userId.isEmpty()) {
                       return DevAccounts::unauthenticated();
                   }
                   const QString provider = r.query.queryItemValue("provider");
                   // Takes flagged sessions along with the live ones. Finding none still counts as
                   // success, unlike the single delete, which answers 404.
                   const qsizetype removed = world->sessions[userId].removeIf(
                       [&provider](const LlmDevSession& s) { return s.provider == provider; });
                   printLine(
                       QStringLiteral("LLM    %1 %2 sessions deleted").arg(removed).arg(provider));
                   return FakeHttpReply::json(200, QJsonObject{{"success", true}});
               });

    // Registered as deferred because the reply goes on after the handler returns; the handler gets
    // the responder and must finish it on each path, here with a single send() when nobody is
    // signed in.
    backend.onDeferred(
        "POST", QStringLiteral("/llm/ask"),
        [&backend, userOf, world](const FakeHttpRequest& r, FakeHttpResponder* responder) {
            const QString userId = userOf(r);
            if (userId.isEmpty()) {
                responder->send(DevAccounts::unauthenticated());
                return;
            }
            llmDevStream(backend, world, responder, userId, r.jsonObject());
        });
}
