#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

// Where the device identifier is kept between runs. A store answers on the UI
// thread, at once or later, exactly once per call.
class UdidStore {
public:
    struct Read {
        // The stored bytes; nothing when no identifier is stored.
        std::optional<QByteArray> data;
        // Set when the store could not be read: its description of the cause.
        std::optional<QString> failure;
    };
    using ReadDone = std::function<void(const Read& read)>;
    // Nothing on success, else the description of the failure.
    using WriteDone = std::function<void(const std::optional<QString>& failure)>;

    virtual ~UdidStore() = default;
    virtual void read(ReadDone done) = 0;
    virtual void write(const QString& value, WriteDone done) = 0;
};
