#pragma once

#include "tolvik_http_transport.h"

#include <memory>

class HttpClient;

// The uploader's requests on an HttpClient of the app: JSON bodies as given, the file as
// a multipart part streamed from its path.
class HttpClientTolvikTransport final : public TolvikHttpTransport {
public:
    explicit HttpClientTolvikTransport(std::shared_ptr<HttpClient> client);

    QCoro::Task<TolvikHttpReply> post(TolvikHttpRequest request) override;

    HttpClient& client() const { return *client_; }

private:
    std::shared_ptr<HttpClient> client_;
};
