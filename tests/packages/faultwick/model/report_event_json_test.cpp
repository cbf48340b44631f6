/*
 * Pins the JSON form of a report event. A fully filled event and a minimal one are compared with
 * recorded fixture files, and small events built on a bare one check single rules: which of two
 * equal names wins, and which absent fields are left out. A change to the encoding or to the
 * sample event therefore needs the matching fixture changed too.
 */
#include "fixture.h"
#include "model/report_event.h"

#include <QJsonArray>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace faultwick {
namespace {

using test::loadJsonFixture;
using test::prettyJson;

// Fixes the day to 5 March 2024, the day of the full event, so breadcrumbs give only their time.
QDateTime utc(int h, int m, int s, int ms) {
    return QDateTime(QDate(2024, 3, 5), QTime(h, m, s, ms), Qt::UTC);
}

// Fills every part of an event at least once; event_full.json holds its exact encoding, so the
// values here and there must change together.
ReportEvent fullEvent() {
    ReportStackFrame appFrame;
    appFrame.absPath = QStringLiteral("/opt/velmora/lib/libApp.so");
    appFrame.filename = QStringLiteral("libApp.so");
    appFrame.function = QStringLiteral("ChatPage::send()");
    appFrame.module = QStringLiteral("App");
    appFrame.lineno = 42;
    appFrame.colno = 7;
    appFrame.inApp = true;
    appFrame.raw =
        QStringLiteral("/opt/velmora/lib/libApp.so(_ZN8ChatPage4sendEv+0x1c) [0x7f12a4c3e21c]");

    ReportException thrown;
    thrown.type = QStringLiteral("std::runtime_error");
    thrown.value = QStringLiteral("socket closed");
    // An empty frame stands beside the full one, so the fixture covers both a frame with nothing
    // set and one with everything.
    thrown.stacktrace = ReportStackTrace{{ReportStackFrame{}, appFrame}};
    thrown.mechanism = ReportMechanism{QStringLiteral("manual"), true, false, {}, {}};

    // The opposite of the first exception: it has a module but no value or stack, and its
    // mechanism is unhandled, synthetic and carries a description and data.
    ReportException crash;
    crash.type = QStringLiteral("SIGSEGV");
    crash.module = QStringLiteral("libc.so.6");
    crash.mechanism =
        ReportMechanism{QStringLiteral("native_crash"), false, true, QStringLiteral("signal"),
                        QJsonObject{{"signal", "SIGSEGV"}, {"code", 1}}};

    // Yangon time, +06:30: the wire form must be UTC.
    const QDateTime local(QDate(2024, 3, 5), QTime(14, 7, 9, 42), QTimeZone(6 * 3600 + 30 * 60));
    // The offset is 23400 seconds, so 14:07:09.042 local time has to be encoded as 07:37:09.042
    // UTC. Both breadcrumbs, at 07:36:00.005 and 07:37:08.000 UTC, lie before it.
    ReportEvent event(ReportId(QStringLiteral("6f1c1f0e-1f7a-4c35-9a43-8f0d2a7b9c11")), local,
                      ReportLevel::Fatal, {thrown, crash});
    event.logger = QStringLiteral("faultwick.test");
    event.release = QStringLiteral("velmora@1.4.0+88");
    event.dist = QStringLiteral("88");
    event.environment = QStringLiteral("staging");
    event.transaction = QStringLiteral("/chat");
    event.message =
        ReportMessage{QStringLiteral("Upload failed for chat"),
                      QStringLiteral("Upload failed for %s"), QJsonValue(QJsonArray{"chat"})};
    // The first breadcrumb has all its fields, the second leaves the last three before the time
    // empty.
    event.breadcrumbs = {
        ReportBreadcrumb{QStringLiteral("navigation"), ReportLevel::Info,
                         QStringLiteral("navigation"), QStringLiteral("push /chat"),
                         QJsonObject{{"from", "/"}, {"to", "/chat"}, {"op", "push"}},
                         utc(7, 36, 0, 5)},
        ReportBreadcrumb{QStringLiteral("http"), ReportLevel::Error, {}, {}, {}, utc(7, 37, 8, 0)},
    };
    event.user =
        ReportUser{QStringLiteral("u-17"), QStringLiteral("aye"), QStringLiteral("aye@example.com"),
                   QStringLiteral("10.0.0.5"), QJsonObject{{"company_id", 3}}};
    event.tags = {{QStringLiteral("role"), QStringLiteral("member")},
                  {QStringLiteral("user_info"), QStringLiteral("replaced by the structured tag")}};
    // The same name as a plain tag above. Both maps end up in one "tags" object, where the
    // structured value replaces the plain text and "role" stays.
    event.structuredTags = {
        {QStringLiteral("user_info"), QJsonObject{{"plan", "pro"}, {"seats", 12}}}};
    event.fingerprint = QStringList{QStringLiteral("{{ default }}"), QStringLiteral("upload")};
    event.contexts.device =
        DeviceContext{QJsonObject{{"name", "ws-01"}, {"family", "Linux"}, {"arch", "x86_64"}}};
    event.contexts.app = AppContext{QJsonObject{{"app_name", "Velmora"}, {"app_version", "1.4.0"}}};
    event.contexts.os = OsContext{QJsonObject{{"name", "Linux"}, {"version", "6.1.0"}}};
    event.contexts.runtime = RuntimeContext{QJsonObject{{"name", "Qt"}, {"version", "6.4.2"}}};
    event.contexts.culture =
        CultureContext{QJsonObject{{"locale", "my_MM"}, {"timezone", "Asia/Yangon"}}};
    // Free-form contexts share one JSON object with the typed ones; "http" is no typed name, so it
    // is simply added.
    event.contexts.contexts.insert(QStringLiteral("http"),
                                   QJsonObject{{"method", "POST"}, {"status_code", 500}});
    return event;
}

TEST(ReportEventJson, EveryPartEncodesAsRecorded) {
    const QJsonObject expected = loadJsonFixture(QStringLiteral("event_full.json"));
    const QJsonObject actual = fullEvent().toJson();
    // QJsonObject compares by keys and values, so the key order in the fixture file does not
    // matter. On a mismatch the actual JSON is printed in full.
    EXPECT_EQ(actual, expected) << prettyJson(actual);
}

TEST(ReportEventJson, EventWithNothingOptionalHasOnlyTheFixedKeys) {
    ReportEvent event(ReportId(QStringLiteral("0b7e4a52-8c1d-4f3e-b2a9-5d6c7e8f9a01")),
                      QDateTime(QDate(2024, 1, 1), QTime(0, 0), Qt::UTC), ReportLevel::Error, {});
    const QJsonObject actual = event.toJson();
    EXPECT_EQ(actual, loadJsonFixture(QStringLiteral("event_minimal.json"))) << prettyJson(actual);
}

// The base for tests of a single rule: nothing optional is set, so whatever a test adds is the
// only source of the key it looks at. The id need not have the form of a UUID.
ReportEvent bareEvent() {
    return ReportEvent(ReportId(QStringLiteral("id-1")),
                       QDateTime(QDate(2024, 1, 1), QTime(0, 0), Qt::UTC), ReportLevel::Error, {});
}

TEST(ReportEventJson, TagsMergeStructuredOverPlain) {
    ReportEvent onlyStructured = bareEvent();
    // No plain tag is set: structured tags alone are enough to produce the "tags" key. With both
    // maps empty, as in the second event, the key is absent and not an empty object.
    onlyStructured.structuredTags.insert(QStringLiteral("user_info"), QJsonObject{{"id", 7}});
    EXPECT_EQ(onlyStructured.toJson().value("tags").toObject(),
              (QJsonObject{{"user_info", QJsonObject{{"id", 7}}}}));

    ReportEvent none = bareEvent();
    EXPECT_FALSE(none.toJson().contains("tags"));
}

TEST(ReportEventJson, FreeFormContextOfATypedNameReplacesTheTypedOne) {
    ReportEvent event = bareEvent();
    event.contexts.device = DeviceContext{QJsonObject{{"name", "typed"}}};
    event.contexts.os = OsContext{QJsonObject{{"name", "Linux"}}};
    // Takes the name of the typed device context. The free-form object replaces the typed one
    // whole, without merging fields, and the typed "os" is not affected.
    event.contexts.contexts.insert(QStringLiteral("device"), QJsonObject{{"name", "free"}});
    EXPECT_EQ(event.toJson().value("contexts").toObject(),
              (QJsonObject{{"device", QJsonObject{{"name", "free"}}},
                           {"os", QJsonObject{{"name", "Linux"}}}}));
}

TEST(ReportEventJson, MessageWithTemplateStillEncodesItsFormattedTextOnly) {
    ReportEvent event = bareEvent();
    event.message = ReportMessage{QStringLiteral("Hello Aye"), QStringLiteral("Hello %s"),
                                  QJsonValue(QJsonArray{"Aye"})};
    // Inside an event the message shrinks to its formatted string; the template and parameters
    // appear only when the message part is encoded by itself.
    EXPECT_EQ(event.toJson().value("message"), QJsonValue("Hello Aye"));
    EXPECT_EQ(event.message->toJson(), (QJsonObject{{"formatted", "Hello Aye"},
                                                    {"template", "Hello %s"},
                                                    {"params", QJsonArray{"Aye"}}}));
}

TEST(ReportEventJson, PartsOmitAbsentFields) {
    // Booleans have no absent state, so they are written even at their defaults: a frame keeps
    // "in_app", a mechanism "handled" and "synthetic". A user has only optional fields and becomes
    // an empty object.
    EXPECT_EQ(ReportStackFrame{}.toJson(), (QJsonObject{{"in_app", false}}));
    EXPECT_EQ(ReportUser{}.toJson(), QJsonObject{});
    EXPECT_EQ((ReportMechanism{QStringLiteral("http"), true, false, {}, {}}.toJson()),
              (QJsonObject{{"type", "http"}, {"handled", true}, {"synthetic", false}}));
    // An exception always carries a mechanism: one created without it still encodes the default,
    // which counts as handled, while value, module and stack trace are left out.
    EXPECT_EQ((ReportException{QStringLiteral("HttpError"), {}, {}, {}, {}}.toJson()),
              (QJsonObject{{"type", "HttpError"},
                           {"mechanism",
                            QJsonObject{{"type", ""}, {"handled", true}, {"synthetic", false}}}}));
}

} // namespace
} // namespace faultwick
