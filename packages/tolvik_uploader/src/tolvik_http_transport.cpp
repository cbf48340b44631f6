/*
 * Builds the transport error with its own UTF-8 copy of the message, so the pointer from what()
 * stays valid as long as the error lives.
 */
#include "tolvik_http_transport.h"

TolvikHttpError::TolvikHttpError(QString message, std::optional<TolvikHttpReply> reply)
    : message_(std::move(message)), reply_(std::move(reply)), utf8_(message_.toUtf8()) {
}

TolvikHttpTransport::~TolvikHttpTransport() = default;
