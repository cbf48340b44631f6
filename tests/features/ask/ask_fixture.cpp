/*
 * Builds and takes down the surroundings an assistant test runs in: a database file in the test's
 * directory, an API service pointed at the harness's backend, and a provider container whose
 * overrides join the two. SetUp creates them in order of dependency, and TearDown lets running
 * work finish before it drops the container. Between those, the helpers make server rows, serve or
 * hold replies, and write or read the cached window. Rows and clock share one day, so a minute
 * number alone places a row before or after the present.
 */
#include "ask_fixture.h"

#include "features/ask/data/datasources/ask_message_local_data_source.h"
#include "features/ask/data/datasources/message_remote_data_source.h"
#include "features/ask/data/models/chat_message_model.h"
#include "features/auth/presentation/session_providers.h"
#include "features/conversation/data/db/cached_messages_dao.h"

#include <QCoreApplication>
#include <QThreadPool>

#include <SQLiteCpp/Database.h>

namespace {

// Hands out the state it was constructed with, so a test is signed in from the first read, without
// a login.
class AskFixedSession final : public SessionNotifier {
public:
    explicit AskFixedSession(SessionState state) : state_(std::move(state)) {}

protected:
    SessionState build(Ref&) override { return state_; }

private:
    SessionState state_;
};

} // namespace

void AskTest::SetUp() {
    ASSERT_TRUE(dirs.isValid());
    // Between the seeded rows of minute 1 and the answers of minutes 5 and 6.
    h.time.setNow(QDateTime(QDate(2024, 3, 1), QTime(9, 3), Qt::UTC));
    db = std::make_shared<AppDatabase>(openAppDatabaseConnectionAt(dirs.filePath("app.sqlite")));
    BaseAPIService::Config config;
    config.apiKey = QString::fromLatin1(SocketHarness::apiKey);
    config.versionName = QStringLiteral("1.0.0");
    config.links = h.links;
    config.timeSource = &h.time;
    // Each draw returns its upper bound, which keeps whatever the service randomises repeatable.
    config.randomDraw = [](std::int64_t max) { return max; };
    api = std::make_unique<BaseAPIService>(h.backend.httpBaseUrl(), config);

    SessionState session;
    session.token = QStringLiteral("t");
    // `user` is read once here and copied into the override, so changing it after SetUp does not
    // change the session.
    session.user = user;
    // A plain pointer goes into the override, so `api` must outlive the container. The database is
    // captured as a shared pointer and stays alive with it.
    BaseAPIService* service = api.get();
    std::shared_ptr<AppDatabase> database = db;
    std::vector<ProviderOverride> overrides{
        sessionProvider.overrideWith(
            [session] { return std::make_unique<AskFixedSession>(session); }),
        ask::messageRemoteDataSourceProvider.overrideWith(
            [service](Ref&) -> std::shared_ptr<ask::MessageRemoteDataSource> {
                return std::make_shared<ask::MessageRemoteDataSourceImpl>(*service);
            }),
        ask::askMessageLocalDataSourceProvider.overrideWith([database](Ref&) {
            return std::make_shared<ask::AskMessageLocalDataSource>(database->cachedMessagesDao());
        }),
    };
    // Subclasses must fill extraOverrides before calling this SetUp; the container is built from
    // the list right after.
    overrides.insert(overrides.end(), extraOverrides.begin(), extraOverrides.end());
    container = std::make_unique<ProviderContainer>(std::move(overrides), &h.time);
}

void AskTest::TearDown() {
    // What the notifiers started must land while the database is still there.
    const auto drain = [] {
        for (int i = 0; i < 20; ++i) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
    };
    // Starting at -1 makes the first round run even with no requests. The loop ends when a round
    // brings no new request, or after 50 rounds.
    qsizetype seen = -1;
    for (int round = 0; round < 50 && h.backend.requests().size() != seen; ++round) {
        seen = h.backend.requests().size();
        drain();
        for (int pass = 0; pass < 3; ++pass) {
            // Awaiting an empty database job between drains lets database work and the events it
            // leads to take turns.
            runTask(db->run([](SQLite::Database&) { return 0; }), 10000);
            drain();
        }
    }
    container.reset();
    drainEvents();
}

QString AskTest::askTime(int minute) {
    // Minute 6 gives 2024-03-01T09:06:00Z.
    return QDateTime(QDate(2024, 3, 1), QTime(9, 0), Qt::UTC)
        .addSecs(qint64(minute) * 60)
        .toString(Qt::ISODate);
}

QJsonObject AskTest::askRow(const QString& id, int minute, const QString& text, bool own) {
    return QJsonObject{
        {"id", id},
        {"conversation_id", "c-ask"},
        {"sender_id", own ? "u1" : "bot"},
        {"sender_name", own ? "Aye" : "Velmora AI"},
        {"message", text.isEmpty() ? "text of " + id : text},
        {"message_type", "text"},
        {"type", own ? "send" : "receive"},
        {"created_at", askTime(minute)},
        {"updated_at", askTime(minute)},
        {"seen", QJsonArray()},
        {"see_more", false},
    };
}

QJsonArray AskTest::askRows(int first, int last) {
    QJsonArray rows;
    // Both ends count: askRows(3, 5) gives m3, m4 and m5, and a first above last gives an empty
    // array.
    for (int i = first; i <= last; ++i) {
        rows.append(askRow(QStringLiteral("m%1").arg(i), i));
    }
    return rows;
}

void AskTest::servePages(const QList<QJsonArray>& pages) {
    h.backend.on("GET", "/message/list", [pages](const FakeHttpRequest& r) {
        // A missing or non-numeric page becomes 0 and gets the empty list; page 2 reads pages[1].
        const int page = r.query.queryItemValue("page").toInt();
        const QJsonArray rows = page >= 1 && page <= pages.size() ? pages[page - 1] : QJsonArray();
        return FakeHttpReply::json(200, QJsonObject{{"data", rows}});
    });
}

void AskTest::hold(const QByteArray& method, const QString& path) {
    h.backend.onDeferred(method, path,
                         [this](const FakeHttpRequest& request, FakeHttpResponder* r) {
                             // Both lists grow together, so one index names a request and its
                             // responder.
                             held_.append(r);
                             heldRequests_.append(request);
                         });
}

QList<int> AskTest::heldPages(const QString& page) const {
    QList<int> at;
    for (int i = 0; i < heldRequests_.size(); ++i) {
        if (heldRequests_[i].query.queryItemValue(QStringLiteral("page")) == page) {
            at.append(i);
        }
    }
    return at;
}

void AskTest::release(int index, int status, const QJsonValue& body) {
    ASSERT_LT(index, held_.size());
    // The pointer is null once the responder is gone. A failed assertion leaves only this helper,
    // and the calling test goes on.
    ASSERT_TRUE(held_[index]);
    held_[index]->send(FakeHttpReply::json(status, body));
}

void AskTest::seedCache(const QJsonArray& rows) {
    QList<ask::ChatMessage> messages;
    for (const QJsonValue& row : rows) {
        messages.append(ask::ChatMessageModel::fromJson(row.toObject()));
    }
    ask::AskMessageLocalDataSource local(db->cachedMessagesDao());
    awaitVoid(local.cacheMessages(h.time.now(), messages, QString::fromLatin1(slug)));
}

QStringList AskTest::cachedIds() {
    const QList<CachedMessageRow> rows =
        await(db->cachedMessagesDao().messagesForSlug(100, QString::fromLatin1(slug)));
    QStringList ids;
    for (const CachedMessageRow& row : rows) {
        ids.append(row.messageId);
    }
    return ids;
}

ask::MessageNotifier& AskTest::open(const QString& conversation) {
    return container->read(ask::messageListProvider(conversation)).notifier();
}

ask::MessageNotifier& AskTest::openSettled(const QString& conversation) {
    ask::MessageNotifier& n = open(conversation);
    // An EXPECT, because gtest's ASSERT macros cannot be used in a function that returns a value.
    EXPECT_TRUE(until([&] { return n.state().hasLoadedOnce && !n.state().isLoading; }));
    drainEvents();
    return n;
}

void AskTest::drainEvents() {
    for (int i = 0; i < 30; ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        h.time.advance(0);
    }
}

QStringList askIds(const ask::MessageList& messages) {
    QStringList ids;
    for (const ask::ChatMessage& message : messages) {
        ids.append(message.id);
    }
    return ids;
}
