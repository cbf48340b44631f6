#pragma once

#include "channels_export.h"
#include "method_call.h"
#include "method_call_outcome.h"
#include "method_result.h"

#include <QPointer>

#include <memory>

#include <qcoro/qcorofwd.h>

class BinaryMessenger;

// Named method calls over a BinaryMessenger, encoded with StandardMethodCodec.
// A cheap value: copies address the same channel. Used on the UI thread;
// only the MethodResult given to a handler may travel to other threads.
class CHANNELS_EXPORT MethodChannel {
public:
    using ResultCallback = std::function<void(const MethodCallOutcome& outcome)>;
    using MethodCallHandler =
        std::function<void(const MethodCall& call, std::unique_ptr<MethodResult> result)>;

    MethodChannel(BinaryMessenger* messenger, QString name);

    const QString& name() const { return name_; }

    // The callback runs later on the UI thread, with MissingPlugin when nobody
    // handles the channel. With a context it runs only while the context lives.
    // Nothing runs when the messenger is already gone.
    void invokeMethod(const QString& method, const EncodableValue& arguments = {},
                      ResultCallback callback = {}, QObject* context = nullptr) const;
    // The same as a coroutine, resuming on the UI thread. MissingPlugin at once
    // when the messenger is already gone; it never resumes if the handler drops
    // its result or the messenger goes away while the call is pending.
    QCoro::Task<MethodCallOutcome> invoke(QString method, EncodableValue arguments = {}) const;

    // Replaces the channel's handler; an empty handler unregisters it. Calls
    // that do not decode are answered with a "malformed_call" error.
    void setMethodCallHandler(MethodCallHandler handler) const;

private:
    QPointer<BinaryMessenger> messenger_;
    QString name_;
};
