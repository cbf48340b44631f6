#pragma once

#include <QObject>

// Cancels the requests that carry it. Once cancelled it stays cancelled.
class CancelToken : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    void cancel();
    bool isCancelled() const { return cancelled_; }

signals:
    void cancelled();

private:
    bool cancelled_ = false;
};
