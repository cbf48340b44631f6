#pragma once

#include "http/http_call.h"
#include "model/report_event.h"

#include <QCoroTask>
#include <QString>
#include <QUrl>

namespace faultwick {

// The text of a call's address in breadcrumbs, events and log lines: encoded, without any
// user name or password.
QString httpUrlText(const QUrl& url);

// The report event of a call that failed or did not answer with a 2xx status: level warning
// for a 4xx status, error otherwise; type "HttpClientError" for a transport failure,
// "HttpError" for a status; message "HTTP <method> <status or failed> <url>".
ReportEvent buildHttpErrorEvent(const HttpCall& call);

// The capture function of the HTTP error events: hands buildHttpErrorEvent(call) to the
// started library's hub and waits; does nothing before the start.
QCoro::Task<void> captureHttpError(HttpCall call);

} // namespace faultwick
