#pragma once

#include "framework/channels/binary_messenger.h"
#include "framework/channels/encodable_value.h"
#include "framework/channels/method_call_outcome.h"

#include <QCoreApplication>
#include <QDebug>
#include <QTest>
#include <QThread>

#include <memory>
#include <ostream>

inline void PrintTo(const EncodableValue& value, std::ostream* out) {
    QString text;
    QDebug(&text) << value;
    *out << text.toStdString();
}

inline void PrintTo(const MethodCallOutcome& outcome, std::ostream* out) {
    QString text;
    QDebug(&text) << outcome;
    *out << text.toStdString();
}

inline bool onUiThread() {
    return QThread::currentThread() == QCoreApplication::instance()->thread();
}

// Waits until `predicate` holds, running the event loop; false on timeout.
template <typename Predicate> bool waitUntil(Predicate predicate) {
    return QTest::qWaitFor(predicate, 5000);
}

// Runs the event loop until everything queued on the messenger before the
// call has run, including work that re-queues itself once or twice (a reply
// posted by a handler, an event hopping through the sink and then the channel):
// each round trip to a channel nobody handles lands behind what came before.
inline bool drain(BinaryMessenger& messenger, int rounds = 3) {
    for (int i = 0; i < rounds; ++i) {
        auto done = std::make_shared<bool>(false);
        messenger.send(QStringLiteral("test/drain"), QByteArray(),
                       [done](std::optional<QByteArray>) { *done = true; });
        if (!waitUntil([done] { return *done; })) {
            return false;
        }
    }
    return true;
}
