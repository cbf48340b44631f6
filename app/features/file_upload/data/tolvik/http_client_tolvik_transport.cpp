/*
 * Carries an uploader request over the app's HttpClient and translates both directions. post
 * copies address, headers, body, time-outs and progress callback into the client's options, waits,
 * and returns status and data. A request error of the client leaves as TolvikHttpError, with the
 * server's reply if there was one, or as a plain runtime_error when the local file has vanished.
 */
#include "features/file_upload/data/tolvik/http_client_tolvik_transport.h"

#include "base_repositories/api/http_client.h"
#include "base_repositories/api/http_form_data.h"

#include <QFileInfo>

#include <stdexcept>

namespace {

TolvikHttpReply replyOf(const HttpResponse& response) {
    return TolvikHttpReply{response.statusCode, response.data};
}

} // namespace

HttpClientTolvikTransport::HttpClientTolvikTransport(std::shared_ptr<HttpClient> client)
    : client_(std::move(client)) {
}

QCoro::Task<TolvikHttpReply> HttpClientTolvikTransport::post(TolvikHttpRequest request) {
    HttpRequestOptions options;
    options.method = "POST";
    options.path = request.url;
    for (const auto& [name, value] : request.headers) {
        options.setHeader(name, value);
    }
    // JSON wins if a request carries both; with neither, no body is set.
    if (request.json) {
        options.body = HttpBody::fromBytes(*request.json, "application/json");
    } else if (request.file) {
        HttpFormData form;
        const TolvikHttpRequest::FilePart& part = *request.file;
        if (part.contentType.isEmpty()) {
            form.setFile(part.field, part.path, part.fileName);
        } else {
            form.setFile(part.field, part.path, part.fileName, part.contentType);
        }
        options.body = HttpBody::fromForm(std::move(form));
    }
    options.connectTimeoutMs = request.connectTimeoutMs;
    options.sendTimeoutMs = request.sendTimeoutMs;
    options.receiveTimeoutMs = request.receiveTimeoutMs;
    options.onSendProgress = request.onSendProgress;
    // Stays empty for a request without a file, which switches off the check for a vanished file
    // below.
    const QString filePath = request.file ? request.file->path : QString();

    HttpResponse response;
    try {
        auto sent = client_->fetch(std::move(options));
        response = co_await std::move(sent);
    } catch (const HttpRequestError& error) {
        // A file that vanished before it could be encoded is no exchange that failed.
        if (!filePath.isEmpty() && !error.response() && !QFileInfo::exists(filePath)) {
            // Reached only for a file request that got no reply and whose path is now gone. The
            // different exception type keeps this local fault apart from a connection error.
            throw std::runtime_error("The file to upload no longer exists");
        }
        std::optional<TolvikHttpReply> reply;
        // A response with status 0 counts as no reply, so the error then carries an empty
        // optional.
        if (error.response() && error.response()->statusCode > 0) {
            reply = replyOf(*error.response());
        }
        throw TolvikHttpError(error.message(), reply);
    }
    co_return replyOf(response);
}
