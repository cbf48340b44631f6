/*
 * Turns the outcome of a backend call into log lines and a Failure. The status predicates are
 * handed to remoteCall as function pointers and decide whether a reply is read or refused. A
 * refusal goes through refusedFailure, an exception through caughtFailure, and both fill their log
 * patterns with fillLine.
 */
#include "base_repositories/api/remote_call.h"

#include "client/stack_trace.h"
#include "core/logging/exception_text.h"
#include "core/network/exception_handler.h"

#include <exception>

namespace {

// `call` is a reference, so a value of this type must not outlive the string it was built from.
struct LineValues {
    const QString& call;
    QString status;
    QString message;
    QString error;
    QString trace = {};
};

// Fills the {…} names in one pass, so a name inside a value (an id, a server message) stays.
QString fillLine(const char* pattern, const LineValues& values) {
    // Patterns may carry punctuation beyond ASCII ("—", "→").
    const QString text = QString::fromUtf8(pattern);
    QString line;
    qsizetype at = 0;
    while (at < text.size()) {
        const qsizetype open = text.indexOf(QLatin1Char('{'), at);
        const qsizetype close = open < 0 ? -1 : text.indexOf(QLatin1Char('}'), open);
        // Without a complete {name} ahead, the rest is copied as it stands, an unclosed brace
        // included.
        if (close < 0) {
            line += text.mid(at);
            break;
        }
        line += text.mid(at, open - at);
        const QStringView name = QStringView(text).mid(open + 1, close - open - 1);
        if (name == QLatin1String("call")) {
            line += values.call;
        } else if (name == QLatin1String("status")) {
            line += values.status;
        } else if (name == QLatin1String("message")) {
            line += values.message;
        } else if (name == QLatin1String("error")) {
            line += values.error;
        } else if (name == QLatin1String("trace")) {
            line += values.trace;
        } else {
            // An unknown name stays in the line with its braces.
            line += text.mid(open, close - open + 1);
        }
        // The scan goes on in the pattern, never in the inserted value: "Error {call}: status
        // {status}" with "load" and 404 gives "Error load: status 404".
        at = close + 1;
    }
    return line;
}

} // namespace

bool statusOk(int status) {
    return status == 200;
}

bool statusOkOrCreated(int status) {
    return status == 200 || status == 201;
}

bool statusOkCreatedOrNoContent(int status) {
    return status == 200 || status == 201 || status == 204;
}

bool statusSuccessful(int status) {
    return status >= 200 && status < 300;
}

bool anyStatus(int) {
    return true;
}

// Must run inside a catch block: elsewhere current_exception() is null and there is no error to
// describe.
Failure caughtFailure(const RemoteCallLog& log, const QString& what) {
    const std::exception_ptr error = std::current_exception();
    const QString message = ExceptionHandler::handleException(error);
    for (const char* pattern : {log.caught, log.caughtDetail}) {
        if (!pattern) {
            continue;
        }
        LineValues values{what, QString(), message, exceptionText(error)};
        // Taking the stack costs; only a line that shows it does.
        if (QLatin1String(pattern).contains(QLatin1String("{trace}"))) {
            values.trace = faultwick::StackTrace::current().text();
        }
        log.log(fillLine(pattern, values));
    }
    return Failure{message, log.keepsError ? error : nullptr};
}

Failure refusedFailure(const RemoteCallLog& log, const QString& what, int status, QString text,
                       const char* line) {
    // A given `line` replaces log.refused; with both null nothing is written, but the Failure is
    // returned all the same.
    if (const char* pattern = line ? line : log.refused) {
        log.log(fillLine(pattern, {what, QString::number(status), text, QString()}));
    }
    // Moving is fine only here, after the log line has taken its copy of the text.
    return Failure{std::move(text)};
}

void logSucceeded(const RemoteCallLog& log, const QString& what) {
    if (log.succeeded) {
        log.log(fillLine(log.succeeded, {what, QString(), QString(), QString()}));
    }
}
