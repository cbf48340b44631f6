#pragma once

#include <QObject>
#include <QString>

#include <optional>

// A one-shot outcome that coroutines of the socket service wait for: completed, or failed
// with a reason. Settles once; later calls do nothing.
class SocketCompletion : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    bool isPending() const { return !settled_; }
    // The failure reason once failed.
    const std::optional<QString>& error() const { return error_; }

    void complete();
    void fail(const QString& error);

signals:
    void settled();

private:
    bool settled_ = false;
    std::optional<QString> error_;
};
