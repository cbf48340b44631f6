#pragma once

#include "base_repositories/api/http_interceptor.h"

#include "http/http_request_info.h"
#include "http/http_response_info.h"
#include "http/interceptor/http_error_info.h"
#include "http/interceptor/report_dio_interceptor.h"

#include <cstddef>
#include <cstdint>
#include <map>

class TimeSource;

// The error-reporting library's HTTP recorder in the client's chain: each attempt of a
// request is handed over as a call of its own (a retry runs the chain again and starts a
// new one), then its response or error. It only reads: requests, responses and errors pass
// on unchanged, and nothing the recording does can fail the call.
class ReportRecorderInterceptor final : public HttpInterceptor {
public:
    // `timeSource` gives the recorded times and must outlive the interceptor.
    explicit ReportRecorderInterceptor(const TimeSource& timeSource);
    ~ReportRecorderInterceptor() override;

    QCoro::Task<std::optional<HttpOutcome>> onRequest(HttpRequestOptions& options) override;
    QCoro::Task<void> onResponse(const HttpResponse& response) override;
    QCoro::Task<std::optional<HttpResponse>> onError(HttpRequestError& error) override;

    // Requests handed to the recorder whose response or error has not come yet.
    std::size_t pendingCount() const { return tickets_.size(); }

    // The request as it goes out: full address, final headers (with the content type the
    // client sets for the body), the body as data or form metadata (never file contents).
    static faultwick::HttpRequestInfo requestInfo(const HttpRequestOptions& options);
    static faultwick::HttpResponseInfo responseInfo(const HttpResponse& response);
    // The message (the kind's name when there is none), the kind and the refused response.
    static faultwick::HttpErrorInfo errorInfo(const HttpRequestError& error);

private:
    using Ticket = faultwick::ReportDioInterceptor::Ticket;

    // The ticket of `requestId`'s attempt in flight, no longer kept (0 when none).
    Ticket takeTicket(std::uint64_t requestId);

    faultwick::ReportDioInterceptor link_;
    // Request id to the ticket of its latest attempt.
    std::map<std::uint64_t, Ticket> tickets_;
};
