/*
 * Prepares an event in fixed steps and passes it to the transport: scope data is merged in, option
 * defaults fill the gaps, stack frames are marked, and then the ignore patterns decide whether it
 * is dropped. The steps take the event by const reference and return a new one, so the incoming
 * event stays unchanged. An exception in any step, or from the transport, is logged and gives an
 * empty result.
 */
#include "client/error_report_client_impl.h"

#include "api/scope.h"
#include "client/caught_error.h"
#include "client/stack_trace.h"
#include "client/stack_trace_parser.h"
#include "options/error_report_options.h"
#include "transport/report_transport.h"

namespace faultwick {

namespace {

// The event's value wins as a whole; fields of the two contexts are never mixed.
template <class Context>
std::optional<Context> eventOrScope(const std::optional<Context>& event,
                                    const std::optional<Context>& scope) {
    return event ? event : scope;
}

} // namespace

ErrorReportClientImpl::ErrorReportClientImpl(std::shared_ptr<const ErrorReportOptions> options,
                                             std::shared_ptr<ReportTransport> transport)
    : options_(std::move(options)), transport_(std::move(transport)) {
}

QCoro::Task<std::optional<ReportId>>
ErrorReportClientImpl::captureEvent(ReportEvent event, const Scope& scope, CaptureMarker marker) {
    Q_UNUSED(marker);
    // Taken before the work starts, so the failure log can name the event wherever the exception
    // arises.
    const QString incomingId = event.eventId.value();
    try {
        // All reading of `scope` happens in this call, ahead of the co_await below, so nothing
        // touches the reference after a suspension.
        ReportEvent prepared = prepare(event, scope);
        if (shouldIgnore(prepared)) {
            logger_.fine(QStringLiteral("report.capture.dropped event_id=%1 reason=ignored")
                             .arg(prepared.eventId.value()));
            co_return std::nullopt;
        }
        // Stays empty when the library or upload de-duplication is off, and the transport then
        // gets no window.
        std::optional<std::chrono::milliseconds> window;
        if (options_->enabled && options_->uploadDedup) {
            window = options_->uploadDedupWindow;
        }
        co_return co_await transport_->sendEvent(std::move(prepared), window);
    } catch (...) {
        const QString reason = CaughtError::currentText();
        logger_.severe(
            QStringLiteral("report.client.fail event_id=%1 reason=%2").arg(incomingId, reason),
            reason, StackTrace::current().text());
    }
    co_return std::nullopt;
}

// Runs from the inside out. Scope values therefore take precedence over option defaults, because a
// default is applied only to a field still unset after the merge.
ReportEvent ErrorReportClientImpl::prepare(const ReportEvent& event, const Scope& scope) const {
    return markInAppFrames(applyDefaults(mergeScope(event, scope)));
}

ReportEvent ErrorReportClientImpl::mergeScope(const ReportEvent& event, const Scope& scope) const {
    ReportEvent merged = event;
    // Scope entries go in first so that the event's entries overwrite them. With scope tags a=1,
    // b=2 and event tag b=3, the result is a=1, b=3.
    merged.tags = scope.tags();
    merged.tags.insert(event.tags);
    merged.structuredTags = scope.structuredTags();
    merged.structuredTags.insert(event.structuredTags);
    // Breadcrumbs are not combined: an event that brings its own keeps exactly those, and the
    // scope's are left out.
    if (event.breadcrumbs.isEmpty()) {
        merged.breadcrumbs = scope.breadcrumbs();
    }
    merged.contexts = mergeContexts(event.contexts, scope.contexts);
    if (!event.user) {
        merged.user = scope.user;
    }
    if (!event.transaction) {
        merged.transaction = scope.transaction;
    }
    return merged;
}

ReportContexts ErrorReportClientImpl::mergeContexts(const ReportContexts& eventContexts,
                                                    const ReportContexts& scopeContexts) {
    ReportContexts merged;
    merged.contexts = scopeContexts.contexts;
    merged.contexts.insert(eventContexts.contexts);
    merged.device = eventOrScope(eventContexts.device, scopeContexts.device);
    merged.app = eventOrScope(eventContexts.app, scopeContexts.app);
    merged.os = eventOrScope(eventContexts.os, scopeContexts.os);
    merged.runtime = eventOrScope(eventContexts.runtime, scopeContexts.runtime);
    merged.culture = eventOrScope(eventContexts.culture, scopeContexts.culture);
    return merged;
}

ReportEvent ErrorReportClientImpl::applyDefaults(const ReportEvent& event) const {
    ReportEvent completed = event;
    // Only absence is tested, so a release that is set but empty is kept.
    if (!completed.release) {
        completed.release = options_->release;
    }
    if (!completed.dist) {
        completed.dist = options_->dist;
    }
    if (!completed.environment) {
        completed.environment = options_->environment;
    }
    return completed;
}

ReportEvent ErrorReportClientImpl::markInAppFrames(const ReportEvent& event) const {
    // Without include or exclude rules the frames keep the flags they arrived with.
    if (options_->inAppIncludes.isEmpty() && options_->inAppExcludes.isEmpty()) {
        return event;
    }
    ReportEvent marked = event;
    for (ReportException& exception : marked.exceptions) {
        if (!exception.stacktrace) {
            continue;
        }
        for (ReportStackFrame& frame : exception.stacktrace->frames) {
            frame.inApp = frameInApp(frame);
        }
    }
    return marked;
}

bool ErrorReportClientImpl::frameInApp(const ReportStackFrame& frame) const {
    const QString path = frame.absPath.value_or(QString());
    // A module "chat/page" is matched as "package:chat/page"; without a module the plain path
    // serves for both arguments. The frame's present flag goes along as the last argument.
    const QString packagePath = frame.module ? QStringLiteral("package:") + *frame.module : path;
    return StackTraceParser::inApp(path, packagePath, options_->inAppExcludes,
                                   options_->inAppIncludes, frame.inApp);
}

bool ErrorReportClientImpl::shouldIgnore(const ReportEvent& event) const {
    if (options_->ignoreErrors.isEmpty()) {
        return false;
    }
    // One match on any exception's value drops the whole event. Type names are not compared, and
    // an event without exceptions is never ignored.
    for (const ReportException& exception : event.exceptions) {
        if (!exception.value) {
            continue;
        }
        for (const ReportPattern& pattern : options_->ignoreErrors) {
            if (pattern.matches(*exception.value)) {
                return true;
            }
        }
    }
    return false;
}

} // namespace faultwick
