#include "base_repositories/api/report_recorder_interceptor.h"

#include "base_repositories/api/http_body.h"
#include "base_repositories/api/http_form_data.h"

#include <QFileInfo>
#include <QStringList>

#include <optional>
#include <utility>

namespace {

using faultwick::ReportDioInterceptor;

// The library keeps at most this many calls pending; the map of tickets follows suit.
constexpr std::size_t maxTickets = ReportDioInterceptor::kMaxPending;

std::optional<QString> contentTypeOf(const HttpHeaderList& headers) {
    for (const auto& [name, value] : headers) {
        if (QByteArrayView(name).compare("Content-Type", Qt::CaseInsensitive) == 0) {
            return QString::fromLatin1(value);
        }
    }
    return std::nullopt;
}

// The headers HttpClient::start puts on the wire for this body.
HttpHeaderList sentHeaders(const HttpRequestOptions& options) {
    HttpRequestOptions shaped;
    shaped.headers = options.headers;
    const HttpBody& body = options.body;
    if (body.type == HttpBody::Type::Form) {
        // Qt adds the boundary when it builds the body; the type alone is known here.
        shaped.removeHeader("Content-Type");
        shaped.setHeader("Content-Type", "multipart/form-data");
    } else if (!body.contentType.isEmpty()) {
        shaped.setHeader("Content-Type", body.contentType);
    }
    return shaped.headers;
}

// Names, values, file names, types and sizes; a file on disk is only measured, never read.
faultwick::HttpFormData formMetadata(const HttpFormData& form) {
    faultwick::HttpFormData metadata;
    for (const HttpFormData::Part& part : form.parts()) {
        if (!part.isFile) {
            metadata.fields.append({part.name, part.value});
            continue;
        }
        faultwick::HttpFormFile file;
        file.name = part.name;
        file.filename = part.fileName;
        // The client sends this type for a file part without one.
        file.contentType = part.contentType.isEmpty() ? QStringLiteral("application/octet-stream")
                                                      : QString::fromLatin1(part.contentType);
        file.size = part.filePath.isEmpty() ? part.bytes.size() : QFileInfo(part.filePath).size();
        metadata.files.append(std::move(file));
    }
    return metadata;
}

} // namespace

ReportRecorderInterceptor::ReportRecorderInterceptor(const TimeSource& timeSource)
    : link_(timeSource) {
}

ReportRecorderInterceptor::~ReportRecorderInterceptor() = default;

QCoro::Task<std::optional<HttpOutcome>>
ReportRecorderInterceptor::onRequest(HttpRequestOptions& options) {
    try {
        // A retry is a new attempt: the earlier one got its outcome already, or never will.
        link_.forget(takeTicket(options.id));
        const Ticket ticket = link_.onRequest(requestInfo(options));
        if (ticket != 0) {
            if (tickets_.size() >= maxTickets) {
                // Ids grow with each request: the first entry is the oldest.
                link_.forget(tickets_.begin()->second);
                tickets_.erase(tickets_.begin());
            }
            tickets_[options.id] = ticket;
        }
    } catch (...) {
        // Recording is best effort; the request goes out regardless.
    }
    co_return std::nullopt;
}

QCoro::Task<void> ReportRecorderInterceptor::onResponse(const HttpResponse& response) {
    try {
        const Ticket ticket = takeTicket(response.request.id);
        if (ticket != 0) {
            link_.onResponse(ticket, responseInfo(response));
        }
    } catch (...) {
        // Recording is best effort; the response passes on regardless.
    }
    co_return;
}

QCoro::Task<std::optional<HttpResponse>>
ReportRecorderInterceptor::onError(HttpRequestError& error) {
    try {
        const Ticket ticket = takeTicket(error.request().id);
        if (ticket != 0) {
            link_.onError(ticket, errorInfo(error));
        }
    } catch (...) {
        // Recording is best effort; the error passes on regardless.
    }
    co_return std::nullopt;
}

ReportRecorderInterceptor::Ticket ReportRecorderInterceptor::takeTicket(std::uint64_t requestId) {
    const auto found = tickets_.find(requestId);
    if (found == tickets_.end()) {
        return 0;
    }
    const Ticket ticket = found->second;
    tickets_.erase(found);
    return ticket;
}

faultwick::HttpRequestInfo
ReportRecorderInterceptor::requestInfo(const HttpRequestOptions& options) {
    faultwick::HttpRequestInfo info;
    info.method = QString::fromLatin1(options.method.toUpper());
    info.url = options.url();
    const HttpHeaderList headers = sentHeaders(options);
    for (const auto& [name, value] : headers) {
        info.headers.append({QString::fromLatin1(name), QVariant(QString::fromUtf8(value))});
    }
    if (options.suppressesBodyLog()) {
        info.omitBodies = true;
        return info;
    }
    const HttpBody& body = options.body;
    switch (body.type) {
    case HttpBody::Type::Json:
        if (contentTypeOf(headers)) {
            // The text as sent, labelled with the request's own content type.
            info.data = QString::fromUtf8(body.encoded());
        } else {
            // The library writes a JSON value as text labelled application/json.
            info.data = QVariant(body.json);
        }
        break;
    case HttpBody::Type::Bytes:
        // Textual types become UTF-8 text (as the library's own helper does), so the body
        // masker can read them; anything else stays raw bytes.
        info.data = ReportDioInterceptor::bodyData(body.bytes, contentTypeOf(headers));
        break;
    case HttpBody::Type::Form:
        if (body.form) {
            info.formData = formMetadata(*body.form);
        }
        break;
    case HttpBody::Type::None:
    case HttpBody::Type::Stream:
        // A stream is read once, by the transfer: its bytes are not available here.
        break;
    }
    return info;
}

faultwick::HttpResponseInfo ReportRecorderInterceptor::responseInfo(const HttpResponse& response) {
    faultwick::HttpResponseInfo info;
    for (const auto& [name, value] : response.headers) {
        // Qt joins repeated Set-Cookie headers with a line break; each is a value of its own.
        QStringList values;
        for (const QByteArray& part : value.split('\n')) {
            values << QString::fromUtf8(part);
        }
        info.headers.append({QString::fromLatin1(name), values});
    }
    // The raw body (a streamed one is read by its consumer and has none here).
    if (!response.request.suppressesBodyLog()) {
        info.data = ReportDioInterceptor::bodyData(response.body, contentTypeOf(response.headers));
    }
    if (response.statusCode != 0) {
        info.statusCode = response.statusCode;
    }
    return info;
}

faultwick::HttpErrorInfo ReportRecorderInterceptor::errorInfo(const HttpRequestError& error) {
    faultwick::HttpErrorInfo info;
    info.kind = httpErrorKindName(error.kind());
    info.message = error.message().isEmpty() ? info.kind : error.message();
    if (error.response()) {
        info.response = responseInfo(*error.response());
    }
    return info;
}
