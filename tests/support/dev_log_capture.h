#pragma once

#include "core/logging/dev_log.h"

#include <QStringList>

// Collects developer log lines as "name: message" (or the message alone when
// it has no log name) while it lives.
class DevLogCapture {
public:
    DevLogCapture()
        : id_(addDevLogSink([this](const QString& name, const QString& message) {
              lines.append(name.isEmpty() ? message : name + QStringLiteral(": ") + message);
          })) {}
    ~DevLogCapture() { removeDevLogSink(id_); }
    DevLogCapture(const DevLogCapture&) = delete;
    DevLogCapture& operator=(const DevLogCapture&) = delete;

    QStringList lines;

private:
    int id_;
};
