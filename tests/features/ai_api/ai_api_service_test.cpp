/*
 * Checks what AiApiService sends and how it reads the reply, one operation at a time, against a
 * fake backend. A table gives each case a canned reply, the request text expected and the result
 * text expected; small helpers flatten results and recorded requests into one-line strings so that
 * a row can be compared with plain equality. Each case runs on its own harness: the route is
 * registered first, then the service is called, then the recorded requests are read. Two shorter
 * tests cover the lenient value parsers and the log line written when malformed options are
 * dropped.
 */
#include "api_harness.h"
#include "dev_log_capture.h"
#include "qt_printers.h"

#include "core/network/exception_handler.h"
#include "features/ai_api/data/datasources/ai_api_service.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <functional>

namespace {

// The text must hold an object or an array. Text that does not parse gives a null document, whose
// array() is empty, so a typo in a literal reads as [] instead of stopping the test.
QJsonValue serviceJson(const char* text) {
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray(text));
    return document.isObject() ? QJsonValue(document.object()) : QJsonValue(document.array());
}

// Callers spell out T, as in outcome<bool>(...), because the compiler cannot deduce it through
// std::function from a lambda or a plain function.
template <class T>
QString outcome(const Result<T>& result, std::function<QString(const T&)> describe) {
    // A failure keeps its message behind the "failure: " prefix, so an expected text can tell an
    // error from a success; success() is dereferenced only once failure() has come back null.
    if (const Failure* failure = result.failure()) {
        return QStringLiteral("failure: ") + failure->message;
    }
    return describe(result.success()->data);
}

// "no" stands for a call that succeeded but carried false, which stays distinct from a failure
// text.
QString okText(const bool& value) {
    return value ? QStringLiteral("ok") : QStringLiteral("no");
}

// Eleven fields in fixed order, parted by "|". An absent optional prints "-", while one that holds
// an empty string prints nothing, so the two stay apart. Flags print 1 or 0. In
// "c1|chatgpt|ChatGPT|sk-1234567890|main|1|0|1|7|-|pdf,docx" the key is set up, vision is off, the
// provider is enabled, the file count limit is 7 and there is no size limit.
QString providerText(const AiProvider& p) {
    return QStringList{p.id.value_or("-"),
                       p.provider,
                       p.name,
                       p.apiKey.value_or("-"),
                       p.keyAlias.value_or("-"),
                       QString::number(p.isSetup),
                       QString::number(p.supportsVision),
                       QString::number(p.enabled),
                       p.maxFiles ? QString::number(*p.maxFiles) : "-",
                       p.maxFileSize ? QString::number(*p.maxFileSize) : "-",
                       p.allowedExtensions ? p.allowedExtensions->join(',') : "-"}
        .join('|');
}

// QJsonObject keeps its keys sorted, so the text has them in alphabetical order whatever order the
// reply used; expected texts must be written that way.
QString compact(const QJsonObject& object) {
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

// What the fake backend saw: method, raw path, query and body (JSON compact, or the form's
// fields in order).
QString requestText(const FakeHttpRequest& r) {
    QString body;
    // A multipart body is rebuilt from its parts because the raw bytes also hold boundaries and
    // part headers, which would swamp the comparison.
    if (r.header("Content-Type").startsWith("multipart/")) {
        QStringList fields;
        // Repeated names are kept, which is how two tone[] fields show up one after the other.
        for (const FakeHttpPart& part : r.multipartParts()) {
            fields << part.name + "=" + QString::fromUtf8(part.body);
        }
        body = fields.join('&');
    } else if (!r.body.isEmpty()) {
        body = QString::fromUtf8(r.body);
    }
    // All four values go into one arg() call, which fills the markers in a single pass. Chained
    // calls would rescan the path, and an escape such as %20 or %2F in it would be taken for a
    // marker. The path stays percent-encoded while the query is decoded. The "?" is printed even
    // without a query, and trimming removes the space left by an empty body.
    return QStringLiteral("%1 %2?%3 %4")
        .arg(QString::fromLatin1(r.method), r.rawPath, r.query.toString(QUrl::FullyDecoded), body)
        .trimmed();
}

} // namespace

// To cover a new operation, add a row to the table; the loop at the end does the registering,
// calling and comparing for all of them.
TEST(AiApiServiceRequestsTest, EachOperationSendsItsRequestAndReadsItsReply) {
    using Call = std::function<QString(AiApiService&)>;
    // Rows are filled by position, so the order of these members must match the order of the
    // values in the table.
    struct Case {
        const char* name;
        QByteArray method;
        QString route; // a {name} segment matches anything
        int status;
        const char* reply;
        Call call;
        const char* request; // "" when nothing may be sent
        const char* result;
    };
    const QString generic = QString::fromLatin1(ExceptionHandler::somethingWentWrong);
    // Rows keep bare pointers into this array through constData(), so it has to outlive the table
    // and must not be changed after the table is built.
    const QByteArray fail = ("failure: " + generic).toUtf8();
    // Rows are joined in list order, so a change in the order of providers fails the comparison
    // too.
    const auto providers = [](const QList<AiProvider>& list) {
        QStringList rows;
        for (const AiProvider& p : list) {
            rows << providerText(p);
        }
        return rows.join(" ; ");
    };
    const Case cases[] = {
        {"configs", "GET", "/llm/configs", 200,
         R"({"data":[{"provider":"chatgpt","id":"c1","api_key":"sk-1234567890","key_alias":"main","is_setup":true,
             "max_files":"7.8","max_file_size":-1,"allowed_extensions":[" .PDF","..Docx","","."]},
             {"provider":"mystery","max_files":true,"allowed_extensions":"pdf","enabled":false}]})",
         [&](AiApiService& s) {
             // The first entry shows the clean-up: "7.8" becomes 7, -1 becomes no limit, and of
             // the four extensions only pdf and docx remain. The second has a provider key with no
             // display name of its own, so the key serves as the name; true is no limit and a
             // plain string is no extension list. A missing "enabled" reads as 1, a missing
             // "is_setup" as 0.
             return outcome<QList<AiProvider>>(runTask(s.getLlmConfigs()).value(), providers);
         },
         "GET /llm/configs?",
         "c1|chatgpt|ChatGPT|sk-1234567890|main|1|0|1|7|-|pdf,docx ; "
         "-|mystery|mystery|-|-|0|0|0|-|-|-"},
        {"configs, data null", "GET", "/llm/configs", 200, R"({"data":null})",
         [&](AiApiService& s) {
             // Null data counts as an empty list and a success, hence the empty result text rather
             // than a failure.
             return outcome<QList<AiProvider>>(runTask(s.getLlmConfigs()).value(), providers);
         },
         "GET /llm/configs?", ""},
        {"configs, one without provider", "GET", "/llm/configs", 200,
         R"({"data":[{"provider":"claude"},{"id":"x"}]})",
         [&](AiApiService& s) {
             // One entry without a provider fails the whole call; the valid "claude" entry before
             // it is not returned.
             return outcome<QList<AiProvider>>(runTask(s.getLlmConfigs()).value(), providers);
         },
         "GET /llm/configs?", fail.constData()},
        {"company key test", "POST", "/llm/company-config/provider", 200,
         R"({"data":{"id":"c9","api_key":"sk-abc","is_setup":false,"supports_vision":true,"enabled":false}})",
         [&](AiApiService& s) {
             // The reply names no provider, so the row's "claude" comes from the argument. The
             // flags expected are 1|0|1 although the reply says is_setup false, supports_vision
             // true and enabled false: those reply values do not reach the result. The key is sent
             // with its spaces untouched.
             return outcome<AiProvider>(runTask(s.testApiKey(" sk-abc ", "claude")).value(),
                                        providerText);
         },
         R"(POST /llm/company-config/provider? {"api_key":" sk-abc ","provider":"claude"})",
         "c9|claude|Claude|sk-abc|-|1|0|1|-|-|-"},
        {"individual key test, data without id", "POST", "/llm/individual-configs/provider", 200,
         R"({"data":{"provider":"gemini"}})",
         [&](AiApiService& s) {
             // Data that is an object but lacks an id gets its own message, unlike the next case,
             // where data of the wrong type gives the generic one.
             return outcome<AiProvider>(runTask(s.testIndividualApiKey("k", "gemini")).value(),
                                        providerText);
         },
         R"(POST /llm/individual-configs/provider? {"api_key":"k","provider":"gemini"})",
         "failure: Failed to save API key"},
        {"key test, data not an object", "POST", "/llm/company-config/provider", 200,
         R"({"data":[1]})",
         [&](AiApiService& s) {
             return outcome<AiProvider>(runTask(s.testApiKey("k", "gemini")).value(), providerText);
         },
         R"(POST /llm/company-config/provider? {"api_key":"k","provider":"gemini"})",
         fail.constData()},
        {"key test refused with a message", "POST", "/llm/company-config/provider", 422,
         R"({"message":"The API key is invalid."})",
         [&](AiApiService& s) {
             // The server's own message reaches the caller in place of the generic text.
             return outcome<AiProvider>(runTask(s.testApiKey("k", "gemini")).value(), providerText);
         },
         R"(POST /llm/company-config/provider? {"api_key":"k","provider":"gemini"})",
         "failure: The API key is invalid."},
        {"company disconnect", "POST", "/llm/company-config/provider/{id}", 200, "{}",
         [&](AiApiService& s) {
             // The space and the slash must be escaped as %20 and %2F. A bare slash would split
             // the id into two path segments, and the request would go to another path.
             return outcome<bool>(runTask(s.disconnectProvider("c 1/2")).value(), okText);
         },
         "POST /llm/company-config/provider/c%201%2F2?", "ok"},
        {"individual disconnect by key", "POST", "/llm/individual-configs/provider/{id}", 200, "{}",
         [&](AiApiService& s) {
             // The individual route takes the provider key in the place where the company route
             // takes a configuration id.
             return outcome<bool>(runTask(s.disconnectIndividualProvider("claude")).value(),
                                  okText);
         },
         "POST /llm/individual-configs/provider/claude?", "ok"},
        {"disconnect with an empty id", "POST", "/llm/company-config/provider/{id}", 200, "{}",
         [&](AiApiService& s) {
             // An empty id fails before anything is sent. The route is still registered with a 200
             // reply, so a request that did go out would show up as "ok" and as a recorded
             // request.
             return outcome<bool>(runTask(s.disconnectProvider("")).value(), okText);
         },
         "", fail.constData()},
        {"models", "GET", "/llm/models", 200, R"({"data":["gpt-4o","gpt-4.1"]})",
         [&](AiApiService& s) {
             return outcome<QStringList>(runTask(s.getLlmModels("chatgpt")).value(),
                                         [](const QStringList& l) { return l.join(','); });
         },
         "GET /llm/models?provider=chatgpt", "gpt-4o,gpt-4.1"},
        {"models, a number among them", "GET", "/llm/models", 200, R"({"data":["a",1]})",
         [&](AiApiService& s) {
             // A single entry that is not a string fails the list; it is neither skipped nor
             // converted to text.
             return outcome<QStringList>(runTask(s.getLlmModels("chatgpt")).value(),
                                         [](const QStringList& l) { return l.join(','); });
         },
         "GET /llm/models?provider=chatgpt", fail.constData()},
        {"quota options", "GET", "/llm/quota-options", 200,
         R"({"data":[{"key":"unlimited","value":null},{"key":"100k","value":100000},{}]})",
         [&](AiApiService& s) {
             // A null value means no number, printed as "none". The empty object is kept as an
             // option with an empty key, not dropped, which gives the last "=none".
             return outcome<QList<QuotaOption>>(
                 runTask(s.getQuotaOptions()).value(), [](const QList<QuotaOption>& l) {
                     QStringList rows;
                     for (const QuotaOption& o : l) {
                         rows << o.key + "=" + (o.value ? QString::number(*o.value) : "none");
                     }
                     return rows.join(',');
                 });
         },
         "GET /llm/quota-options?", "unlimited=none,100k=100000,=none"},
        {"behaviours page", "GET", "/gems", 200,
         R"({"data":[{"id":"g1"},{"id":"g2"}],"meta":{"current_page":2,"last_page":3}})",
         [&](AiApiService& s) {
             // The false argument becomes status=inactive. Page 2 of 3 leaves one more page, so
             // hasMore() prints as 1.
             return outcome<AiBehaviorsPage>(
                 runTask(s.getAiBehaviors(2, false)).value(), [](const AiBehaviorsPage& p) {
                     return QStringLiteral("%1 more=%2").arg(p.items.size()).arg(p.hasMore());
                 });
         },
         "GET /gems?page=2&per_page=15&status=inactive", "2 more=1"},
        {"behaviour create", "POST", "/gems", 200, R"({"data":{"id":"g7","name":"Tutor"}})",
         [&](AiApiService& s) {
             // Optionals left unset are sent as explicit nulls, not omitted: the nullopt in second
             // place becomes "instruction":null.
             AiBehaviorBody body{"Tutor",   std::nullopt, {"friendly"},
                                 "concise", 500,          {{"claude", "opus", 500, false}}};
             return outcome<AiBehavior>(runTask(s.createAiBehavior(body)).value(),
                                        [](const AiBehavior& b) { return b.id + "/" + b.name; });
         },
         R"(POST /gems? {"description":null,"extra":null,"instruction":null,"name":"Tutor","providers":[{"enabled":false,"model":"opus","provider":"claude","quota":500}],"quota":500,"tone":["friendly"],"working_style":"concise"})",
         "g7/Tutor"},
        {"behaviour update", "POST", "/gems/{id}", 200, R"({"data":{"id":"g7"}})",
         [&](AiApiService& s) {
             // An update is a POST to the item's path. Unset text and numbers go out as null, but
             // empty lists go out as [], so the body has the same set of keys as on creation.
             return outcome<AiBehavior>(
                 runTask(s.updateAiBehavior("g7", AiBehaviorBody{"T", "Do", {}, {}, {}, {}}))
                     .value(),
                 [](const AiBehavior& b) { return b.id; });
         },
         R"(POST /gems/g7? {"description":null,"extra":null,"instruction":"Do","name":"T","providers":[],"quota":null,"tone":[],"working_style":null})",
         "g7"},
        {"behaviour detail, data without id", "GET", "/gems/{id}", 200, R"({"data":{"name":"x"}})",
         [&](AiApiService& s) {
             // A name alone is not enough: without an id the reply is refused.
             return outcome<AiBehavior>(runTask(s.getAiBehaviorDetail("g1")).value(),
                                        [](const AiBehavior& b) { return b.id; });
         },
         "GET /gems/g1?", fail.constData()},
        {"behaviour delete", "DELETE", "/gems/{id}", 200, "{}",
         [&](AiApiService& s) {
             return outcome<bool>(runTask(s.deleteAiBehavior("g1")).value(), okText);
         },
         "DELETE /gems/g1?", "ok"},
        {"assign members", "POST", "/gems/{id}/users", 200, "{}",
         [&](AiApiService& s) {
             // Member ids stay JSON strings in the body; they are not turned into numbers.
             return outcome<bool>(runTask(s.assignAiBehaviorUsers("g1", {"7", "9"})).value(),
                                  okText);
         },
         R"(POST /gems/g1/users? {"user_ids":["7","9"]})", "ok"},
        {"detach a member", "DELETE", "/gems/{id}/users/{user}", 200, "{}",
         [&](AiApiService& s) {
             return outcome<bool>(runTask(s.detachAiBehaviorUser("g1", "7")).value(), okText);
         },
         "DELETE /gems/g1/users/7?", "ok"},
        {"avatars", "GET", "/avatars", 200, R"({"data":[{"id":"a1","url":"x.svg"}]})",
         [&](AiApiService& s) {
             // value(0) gives a default avatar for an empty list, so an empty reply shows as a
             // text mismatch instead of an out-of-range access.
             return outcome<QList<AiAvatar>>(
                 runTask(s.getAvatars()).value(),
                 [](const QList<AiAvatar>& l) { return l.value(0).url; });
         },
         "GET /avatars?", "x.svg"},
        {"bot behaviour from data", "GET", "/bot-behaviors", 200,
         R"({"data":{"bot_behavior":{"id":"b1"},"providers":[{"provider":"claude","used":3}]}})",
         [&](AiApiService& s) {
             // Both the behaviour and the provider list are read from inside "data".
             return outcome<BotBehaviorResponse>(
                 runTask(s.getBotBehavior()).value(), [](const BotBehaviorResponse& r) {
                     return r.botBehavior.id + "/" + QString::number(r.providers.size());
                 });
         },
         "GET /bot-behaviors?", "b1/1"},
        {"bot behaviour save, empty fields left out", "POST", "/bot-behaviors", 200,
         R"({"data":{"id":"b1"}})",
         [&](AiApiService& s) {
             // Empty strings and an empty list are treated like unset optionals, so no form field
             // is sent and the request text ends at the "?".
             BotBehaviorForm form{std::nullopt, "", "", std::nullopt, QStringList{}, std::nullopt};
             return outcome<BotBehavior>(runTask(s.saveBotBehavior(form)).value(),
                                         [](const BotBehavior& b) { return b.id; });
         },
         "POST /bot-behaviors?", "b1"},
        {"bot behaviour save, every field", "POST", "/bot-behaviors", 200, R"({"id":"b2"})",
         [&](AiApiService& s) {
             // With every field set, each tone travels as its own tone[] field. This reply has no
             // "data" wrapper, so the id is taken from the body itself, while the case above reads
             // it from "data".
             BotBehaviorForm form{
                 "female", "Mya", "a1", BotProfileType::avatar, QStringList{"friendly", "formal"},
                 "concise"};
             return outcome<BotBehavior>(runTask(s.saveBotBehavior(form)).value(),
                                         [](const BotBehavior& b) { return b.id; });
         },
         "POST /bot-behaviors? "
         "name=Mya&profile_type=avatar&profile_id=a1&gender=female&working_style=concise&tone[]="
         "friendly&tone[]=formal",
         "b2"},
        {"option catalogue keeps the reply's member order", "GET", "/llm/bot-behavior-options", 200,
         R"({"working_style":[{"value":"concise","label":"Concise"}],"data":null,"gender":[{"value":"male","label":"Male"}]})",
         [&](AiApiService& s) {
             // The expected order is that of the reply text. Reading the keys from a QJsonObject
             // would sort them and put gender before working_style. The null "data" member yields
             // no category.
             return outcome<BotBehaviorOptionsResponse>(runTask(s.getBotBehaviorOptions()).value(),
                                                        [](const BotBehaviorOptionsResponse& r) {
                                                            QStringList keys;
                                                            for (const BotBehaviorCategory& c :
                                                                 r.categories) {
                                                                keys << c.key;
                                                            }
                                                            return keys.join(',');
                                                        });
         },
         "GET /llm/bot-behavior-options?", "working_style,gender"},
        {"histories", "GET", "/llm/chat-histories", 200,
         R"({"data":[{"id":"s1","title":"Hi"}],"meta":{"current_page":1,"last_page":1}})",
         [&](AiApiService& s) {
             // Page 1 of 1 has no next page, so the flag prints as 0.
             return outcome<ChatHistoryPage>(
                 runTask(s.getChatHistories(1, "claude")).value(), [](const ChatHistoryPage& p) {
                     return p.items.value(0).title +
                            QStringLiteral(" more=%1").arg(p.meta.hasNextPage());
                 });
         },
         "GET /llm/chat-histories?page=1&per_page=30&provider=claude", "Hi more=0"},
        {"histories whose data is an object", "GET", "/llm/chat-histories", 200,
         R"({"data":{"id":"s1"}})",
         [&](AiApiService& s) {
             // A lone object is not accepted as a one-item list. The describer returns "read" so
             // that a wrong success is plain in the failure output.
             return outcome<ChatHistoryPage>(
                 runTask(s.getChatHistories(1, "claude")).value(),
                 [](const ChatHistoryPage&) { return QStringLiteral("read"); });
         },
         "GET /llm/chat-histories?page=1&per_page=30&provider=claude", fail.constData()},
        {"history detail from the body", "GET", "/llm/chat-histories/{id}", 200,
         R"({"id":"s1","messages":[]})",
         [&](AiApiService& s) {
             // Without a "data" member the whole body is the detail; the next case has one and
             // gets only its content.
             return outcome<QJsonObject>(runTask(s.getChatHistoryDetail("s1")).value(), compact);
         },
         "GET /llm/chat-histories/s1?", R"({"id":"s1","messages":[]})"},
        {"one message from data", "GET", "/llm/chat-messages/{id}", 200, R"({"data":{"id":"m1"}})",
         [&](AiApiService& s) {
             return outcome<QJsonObject>(runTask(s.getChatMessage("m1")).value(), compact);
         },
         "GET /llm/chat-messages/m1?", R"({"id":"m1"})"},
        {"session delete", "DELETE", "/llm/delete-session/{id}", 200, "{}",
         [&](AiApiService& s) {
             return outcome<bool>(runTask(s.deleteSession("s1")).value(), okText);
         },
         "DELETE /llm/delete-session/s1?", "ok"},
        {"sessions of a provider", "DELETE", "/llm/sessions/by-provider", 200, "{}",
         [&](AiApiService& s) {
             return outcome<bool>(runTask(s.deleteSessionsByProvider("claude")).value(), okText);
         },
         "DELETE /llm/sessions/by-provider?provider=claude", "ok"},
        {"sessions check without since", "GET", "/llm/chat-histories/check", 200, R"([1])",
         [&](AiApiService& s) {
             // An array reply is wrapped under "data" so that the caller still gets an object.
             // With no time given, the since parameter is left out altogether.
             return outcome<QJsonObject>(
                 runTask(s.checkLlmSessions("claude", std::nullopt)).value(), compact);
         },
         "GET /llm/chat-histories/check?provider=claude", R"({"data":[1]})"},
        {"sessions check with since", "GET", "/llm/chat-histories/check", 200, R"({"reset":false})",
         [&](AiApiService& s) {
             // The non-zero milliseconds matter: they prove that since is written with three
             // decimals and the Z suffix.
             const QDateTime since(QDate(2025, 1, 2), QTime(3, 4, 5, 6), Qt::UTC);
             return outcome<QJsonObject>(runTask(s.checkLlmSessions("claude", since)).value(),
                                         compact);
         },
         "GET /llm/chat-histories/check?provider=claude&since=2025-01-02T03:04:05.006Z",
         R"({"reset":false})"},
        {"messages check without since", "GET", "/llm/chat-histories/{id}/check", 200, R"("text")",
         [&](AiApiService& s) {
             // A bare string cannot be turned into an object, so the result is empty yet still a
             // success.
             return outcome<QJsonObject>(runTask(s.checkLlmMessages("s1", std::nullopt)).value(),
                                         compact);
         },
         "GET /llm/chat-histories/s1/check?", "{}"},
        {"sync without since", "GET", "/llm/chat-histories/{id}/sync", 200, R"({"data":[]})",
         [&](AiApiService& s) {
             // Here the "data" member stays in the result, unlike in the detail and single message
             // calls, which unwrap it.
             return outcome<QJsonObject>(runTask(s.syncLlmMessages("s1", std::nullopt)).value(),
                                         compact);
         },
         "GET /llm/chat-histories/s1/sync?", R"({"data":[]})"},
        {"sync with a cursor as given", "GET", "/llm/chat-histories/{id}/sync", 200, "{}",
         [&](AiApiService& s) {
             // The cursor is free text, not a time. Its plus sign and space must reach the server
             // unchanged, and the decoded query shows both.
             return outcome<QJsonObject>(runTask(s.syncLlmMessages("s1", QString("c+1 x"))).value(),
                                         compact);
         },
         "GET /llm/chat-histories/s1/sync?since=c+1 x", "{}"},
    };
    for (const Case& c : cases) {
        // A new harness for each row keeps routes and recorded requests apart; with a shared one,
        // the check for exactly one request would fail from the second sending row on.
        ApiHarness h;
        const QByteArray reply(c.reply);
        const int status = c.status;
        h.backend.on(c.method, c.route, [reply, status](const FakeHttpRequest&) {
            // The reply goes out as raw bytes because building it from a QJsonObject would sort
            // the members and defeat the option catalogue case. The bare "text" reply could not be
            // written as an object either.
            return FakeHttpReply::bytes(status, reply, "application/json");
        });
        AiApiService service(*h.service);
        EXPECT_EQ(c.call(service), QString::fromUtf8(c.result)) << c.name;
        const QList<FakeHttpRequest> sent = h.backend.requests();
        // An empty expected request means that the service must fail without touching the network.
        if (QByteArray(c.request).isEmpty()) {
            EXPECT_TRUE(sent.isEmpty()) << c.name;
        } else {
            // This has to be an ASSERT because first() on an empty list is invalid. It leaves the
            // whole test, so the rows after a failing one are not run.
            ASSERT_EQ(sent.size(), 1) << c.name;
            EXPECT_EQ(requestText(sent.first()), QString::fromUtf8(c.request)) << c.name;
        }
    }
}

TEST(AiApiServiceRequestsTest, LimitsExtensionsAndMapsReadLeniently) {
    struct LimitCase {
        QJsonValue value;
        std::optional<qint64> expected;
    };
    // Numbers and numeric strings are cut toward zero, and negative results mean no limit. The cut
    // comes before the sign check: -0.5 becomes 0 and is kept, while -1 is dropped. Zero is a real
    // limit, distinct from none, and a boolean is not read as a number.
    const LimitCase limits[] = {
        {12, 12},
        {12.9, 12},
        {" 7 ", 7},
        {"7.8", 7},
        {0, 0},
        {-1, std::nullopt},
        {"-3", std::nullopt},
        {"abc", std::nullopt},
        {true, std::nullopt},
        {QJsonValue::Null, std::nullopt},
        {-0.5, 0},
    };
    for (const LimitCase& c : limits) {
        // The value is wrapped in an array for printing because a QJsonDocument holds only an
        // object or an array at its top level.
        EXPECT_EQ(AiApiService::parseLimit(c.value), c.expected)
            << QJsonDocument(QJsonArray{c.value}).toJson().toStdString();
    }
    // Each entry is trimmed, stripped of its leading dots and lower-cased; what ends up empty is
    // dropped. Duplicates stay, so " .PDF" and "pdf" give pdf twice.
    EXPECT_EQ(
        AiApiService::parseAllowedExtensions(serviceJson(R"([" .PDF","..Docx","",".","pdf"])")),
        (QStringList{"pdf", "docx", "pdf"}));
    // An empty list reads the same as no list at all, so callers never see a list that allows
    // nothing.
    EXPECT_EQ(AiApiService::parseAllowedExtensions(serviceJson("[]")), std::nullopt);
    EXPECT_EQ(AiApiService::parseAllowedExtensions(QJsonValue("pdf")), std::nullopt);
    EXPECT_EQ(AiApiService::parseAllowedExtensions(QJsonValue::Null), std::nullopt);
    // An array is placed under "data"; a plain number has no object form and gives an empty
    // object.
    EXPECT_EQ(AiApiService::asMap(serviceJson("[1]")), (QJsonObject{{"data", QJsonArray{1}}}));
    EXPECT_EQ(AiApiService::asMap(QJsonValue(3)), QJsonObject());
}

// Unlike the provider and model lists, where one bad entry fails the call, options are filtered
// one by one and the loss is only logged.
TEST(AiApiServiceRequestsTest, BehaviourOptionsDroppedAreCountedInTheLog) {
    ApiHarness h;
    h.backend.onJson("GET", "/gems/options", 200,
                     serviceJson(R"({"data":[{"id":"a","name":"A"},{"id":""},3]})"));
    AiApiService service(*h.service);
    // The capture must exist before the call, since the line is written while the reply is being
    // read.
    DevLogCapture log;
    const auto result = runTask(service.getAiBehaviorOptions());
    // Stops the test on a missing or failed result, because the next check dereferences it.
    ASSERT_TRUE(result && result->isSuccess());
    EXPECT_EQ(result->data()->size(), 1);
    // Of the three entries, the one with an empty id and the bare number 3 are dropped, which
    // gives 2 of 3.
    EXPECT_TRUE(log.lines.contains(
        "AiApiService: getAiBehaviorOptions: dropped 2 of 3 malformed option(s)"));
}
