/*
 * Runs remoteCall against a fake HTTP backend and checks what it yields: the Result, the log lines
 * and whether the caught exception stays in the failure. A call gets its log patterns, a request,
 * a test on the status, a refusal and a reader for the body; settleRemoteCall drives the task to
 * its end and remoteCallOutcome turns the Result into one string a table row can hold. Where lines
 * are checked, DevLogCapture is built before the call starts. The last test needs no server and
 * checks how a Result hands out its data or throws.
 */
#include "api_harness.h"

#include "base_repositories/api/http_request_error.h"
#include "base_repositories/api/remote_call.h"
#include "core/network/exception_handler.h"
#include "core/types/api_message_exception.h"
#include "dev_log_capture.h"

#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// Gives devLoggerOf a name of its own, so the lines of these calls start with "RemoteCallProbe: "
// and can be picked out of everything else that is captured.
struct RemoteCallProbe {
    static constexpr char logName[] = "RemoteCallProbe";
};

// Only the success line is set here. The "Error probe: ..." texts expected below come from the
// defaults of RemoteCallLog, so a change to those defaults shows up in the first test.
constexpr RemoteCallLog kProbeLog{.log = devLoggerOf<RemoteCallProbe>(),
                                  .succeeded = "{call} succeeded"};

// The "count" of an object reply; anything else is a malformed body.
int readProbeCount(const HttpResponse& response) {
    // toObject() turns an array or a null into an empty object, and a missing key gives an
    // undefined value. The 204 reply and the array [1, 2] thus end in the same "count is not a
    // number" as the text "three".
    const QJsonValue count = response.data.toObject().value(QLatin1String("count"));
    if (!count.isDouble()) {
        throw std::runtime_error("count is not a number");
    }
    if (count.toInt() < 0) {
        // RefusedReply counts as a refusal and not as an error: its text becomes the failure's
        // message, no exception is kept, and the log shows "status 200" although that status was
        // accepted.
        throw RefusedReply{QStringLiteral("probe_negative")};
    }
    return count.toInt();
}

// Runs the call to its end. A refused connection is retried on the virtual clock; a call the
// server answers waits in real time only, since moving the clock while a slow machine is still
// delivering the reply would end the request by its timeout.
Result<int> settleRemoteCall(ApiHarness& h, QCoro::Task<Result<int>> call,
                             bool retriesOnTheClock = false) {
    TaskResult<Result<int>> result(std::move(call));
    if (!retriesOnTheClock) {
        spinUntil([&] { return result.isDone(); }, 20000);
    }
    // Each turn first waits in real time, giving the call the chance to reach its next delay, and
    // then moves the virtual clock by 60000. After 20 turns the call counts as stuck.
    for (int turn = 0; turn < 20 && !result.isDone(); ++turn) {
        spinUntil([&] { return result.isDone(); }, 100);
        h.time.advance(60000);
    }
    EXPECT_TRUE(result.isDone());
    return result.get();
}

QString remoteCallOutcome(const Result<int>& result) {
    return result.isSuccess() ? QStringLiteral("value %1").arg(*result.data())
                              : QStringLiteral("failure ") + result.failure()->message;
}

} // namespace

TEST(RemoteCall, StatusAndBodyShapeDecideTheOutcomeAndItsLogLine) {
    struct Case {
        const char* name;
        int status; // 0: the server refuses the connection
        QJsonValue body;
        bool (*accepts)(int);
        const char* outcome;
        const char* logLine; // of the probe's log; empty: none
        // True where an exception ended the call and the failure still holds it; false for
        // successes and for refusals by status or by RefusedReply.
        bool keepsError;
    };
    const QString offline = QString::fromLatin1(ExceptionHandler::checkInternet);
    const QJsonObject good{{"count", 3}};
    // The status is judged before the body is read: 201 with a good body fails under statusOk with
    // "probe_refused", and readProbeCount has no say. The 500 takes another way, since the request
    // itself throws, so the server's own "Server is busy." reaches the failure instead of
    // "probe_refused".
    const Case cases[] = {
        {"accepted, good body", 200, good, statusOk, "value 3", "probe succeeded", false},
        {"created, good body", 201, good, statusOkOrCreated, "value 3", "probe succeeded", false},
        {"no content among the accepted", 204, QJsonValue(), statusOkCreatedOrNoContent,
         "failure Something went wrong. Please try again.", "Error probe: count is not a number",
         true},
        {"any 2xx", 202, good, statusSuccessful, "value 3", "probe succeeded", false},
        {"accepted, malformed body", 200, QJsonObject{{"count", "three"}}, statusOk,
         "failure Something went wrong. Please try again.", "Error probe: count is not a number",
         true},
        {"accepted, body not an object", 200, QJsonArray{1, 2}, statusOk,
         "failure Something went wrong. Please try again.", "Error probe: count is not a number",
         true},
        {"accepted, body refused by the read", 200, QJsonObject{{"count", -1}}, statusOk,
         "failure probe_negative", "Error probe: status 200", false},
        {"created where only ok is accepted", 201, good, statusOk, "failure probe_refused",
         "Error probe: status 201", false},
        {"no content where ok or created is", 204, QJsonValue(), statusOkOrCreated,
         "failure probe_refused", "Error probe: status 204", false},
        {"server error with a message", 500, QJsonObject{{"message", "Server is busy."}}, statusOk,
         "failure Server is busy.", "Error probe: The server answered with status 500", true},
        {"no server: a transport error", 0, QJsonValue(), anyStatus, "", "", true},
    };
    for (const Case& c : cases) {
        ApiHarness h;
        if (c.status == 0) {
            h.refuseConnections();
        } else {
            h.backend.onJson("GET", "/probe", c.status, c.body);
        }
        DevLogCapture log;
        const Result<int> result =
            settleRemoteCall(h,
                             remoteCall<int>(
                                 kProbeLog, QStringLiteral("probe"),
                                 [&h] { return h.repo->get(QStringLiteral("/probe")); }, c.accepts,
                                 "probe_refused", readProbeCount),
                             c.status == 0);
        const QStringList ours = log.lines.filter(QStringLiteral("RemoteCallProbe: "));
        if (c.status == 0) {
            EXPECT_EQ(remoteCallOutcome(result), QStringLiteral("failure ") + offline) << c.name;
            // One line for the whole call, however often the connection was retried. The check
            // must be fatal, as ours[0] on an empty list is out of range.
            ASSERT_EQ(ours.size(), 1) << c.name;
            EXPECT_TRUE(ours[0].startsWith(QStringLiteral("RemoteCallProbe: Error probe: ")))
                << c.name;
        } else {
            EXPECT_EQ(remoteCallOutcome(result), QString::fromUtf8(c.outcome)) << c.name;
            EXPECT_EQ(ours, *c.logLine ? QStringList{QStringLiteral("RemoteCallProbe: ") +
                                                     QString::fromUtf8(c.logLine)}
                                       : QStringList())
                << c.name;
        }
        EXPECT_EQ(result.isFailure() && result.failure()->exception != nullptr, c.keepsError)
            << c.name;
    }
}

TEST(RemoteCall, ARefusalTextCanBeReadFromTheReplyAndAThrownRequestErrorIsKept) {
    ApiHarness h;
    h.backend.onJson("GET", "/probe", 202, QJsonObject{{"message", "Not yet."}});
    h.backend.onJson("GET", "/gone", 404, QJsonObject{{"message", "No such probe."}});
    // Builds the refusal text from the reply, where the other tests pass a fixed string. It
    // applies to a reply whose status is not accepted: 202 under statusOk gives "Not yet."
    const Refusal fromReply = [](const HttpResponse& response) {
        return response.data.toObject().value(QLatin1String("message")).toString();
    };

    const Result<int> refused =
        settleRemoteCall(h, remoteCall<int>(
                                kProbeLog, QStringLiteral("probe"),
                                [&h] { return h.repo->get(QStringLiteral("/probe")); }, statusOk,
                                fromReply, readProbeCount));
    EXPECT_EQ(remoteCallOutcome(refused), QStringLiteral("failure Not yet."));
    EXPECT_EQ(refused.failure()->exception, nullptr);

    // A 404 makes the request throw, so the text comes by way of the exception and not from
    // fromReply. Both ways would read "No such probe." from the same body; the kept exception is
    // what tells them apart.
    const Result<int> gone =
        settleRemoteCall(h, remoteCall<int>(
                                kProbeLog, QStringLiteral("gone"),
                                [&h] { return h.repo->get(QStringLiteral("/gone")); }, statusOk,
                                fromReply, readProbeCount));
    ASSERT_TRUE(gone.isFailure());
    EXPECT_EQ(gone.failure()->message, QStringLiteral("No such probe."));
    try {
        // An exception_ptr can only be examined by rethrowing it. Catching HttpRequestError shows
        // that the type and its response survived the way into the failure.
        std::rethrow_exception(gone.failure()->exception);
    } catch (const HttpRequestError& error) {
        EXPECT_EQ(error.response()->statusCode, 404);
    } catch (...) {
        ADD_FAILURE() << "the kept error is not the request error";
    }
}

TEST(RemoteCall, LogLinesFollowTheCallersPatterns) {
    struct Case {
        const char* name;
        // nullptr switches a line off, while a pattern that is left out keeps its default.
        RemoteCallLog log;
        const char* what;
        int status;
        QJsonValue body;
        QStringList lines;
        bool keepsError;
    };
    constexpr DevLogger probe = devLoggerOf<RemoteCallProbe>();
    // All rows end in a failure: 201 is refused by statusOk, and 200 with an empty object makes
    // readProbeCount throw. {message} is the text for the user, {error} the exception's own.
    // Placeholders are filled in the pattern only, so a call named "id {status}" is logged as "id
    // {status}: HTTP 201" and not as "id 201: HTTP 201".
    const Case cases[] = {
        {"quiet",
         {.log = probe, .refused = nullptr, .caught = nullptr},
         "probe",
         201,
         QJsonObject{{"count", 1}},
         {},
         false},
        {"refused with its status and text",
         {.log = probe, .refused = "{call} answered {status}: {message}"},
         "Fetch probe",
         201,
         QJsonObject{{"count", 1}},
         {"Fetch probe answered 201: probe_refused"},
         false},
        {"caught with both texts",
         {.log = probe, .caught = "{call} error: {message} ({error})"},
         "Fetch probe",
         200,
         QJsonObject{},
         {"Fetch probe error: Something went wrong. Please try again. (count is "
          "not a number)"},
         true},
        {"a name inside the call's name stays",
         {.log = probe, .refused = "{call}: HTTP {status}"},
         "id {status}",
         201,
         QJsonObject{{"count", 1}},
         {"id {status}: HTTP 201"},
         false},
        {"a detail line after the caught one, without the error",
         {.log = probe,
          .caught = "{call}: {message}",
          .caughtDetail = "detail of {call}",
          .keepsError = false},
         "probe",
         200,
         QJsonObject{},
         {"probe: Something went wrong. Please try again.", "detail of probe"},
         false},
    };
    for (const Case& c : cases) {
        ApiHarness h;
        h.backend.onJson("GET", "/probe", c.status, c.body);
        DevLogCapture log;
        const Result<int> result =
            settleRemoteCall(h, remoteCall<int>(
                                    c.log, QString::fromUtf8(c.what),
                                    [&h] { return h.repo->get(QStringLiteral("/probe")); },
                                    statusOk, "probe_refused", readProbeCount));
        ASSERT_TRUE(result.isFailure()) << c.name;
        QStringList expected;
        for (const QString& line : c.lines) {
            expected.append(QStringLiteral("RemoteCallProbe: ") + line);
        }
        // Comparing the whole lists also fixes number and order, so the detail line has to follow
        // the caught one.
        EXPECT_EQ(log.lines.filter(QStringLiteral("RemoteCallProbe: ")), expected) << c.name;
        EXPECT_EQ(result.failure()->exception != nullptr, c.keepsError) << c.name;
    }
}

TEST(ResultValueOrThrow, GivesTheDataOrThrowsTheFailureMessage) {
    EXPECT_EQ(Result<int>(Success<int>{7}).valueOrThrow(), 7);
    EXPECT_EQ(Result<QString>(Success<QString>{QStringLiteral("a")}).valueOrThrow(),
              QStringLiteral("a"));
    // One message with the permission_denied prefix and one without, so isPermissionDenied() is
    // seen to give both answers.
    for (const QString& message :
         {QStringLiteral("permission_denied_view"), QStringLiteral("Server is busy.")}) {
        const Result<int> failed(Failure{message});
        try {
            failed.valueOrThrow();
            ADD_FAILURE() << "no throw for " << message.toStdString();
        } catch (const ApiMessageException& error) {
            EXPECT_EQ(error.message(), message);
            EXPECT_EQ(error.isPermissionDenied(), message.startsWith("permission_denied"));
        }
    }
}
