#pragma once

#include "channels_export.h"
#include "encodable_value.h"
#include "messenger_handle.h"

// The answer side of a method call. It may be moved to any thread and
// answered there, once; the caller receives the answer on the UI thread. A
// second answer is ignored with a warning; dropping it unanswered delivers
// nothing to the caller (see BinaryMessenger).
class CHANNELS_EXPORT MethodResult {
public:
    explicit MethodResult(BinaryReply reply) : reply_(std::move(reply)) {}
    MethodResult(const MethodResult&) = delete;
    MethodResult& operator=(const MethodResult&) = delete;

    void success(const EncodableValue& result = {});
    void error(const QString& code, const QString& message = {},
               const EncodableValue& details = {});
    void notImplemented();

private:
    BinaryReply reply_;
};
