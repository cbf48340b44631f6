#pragma once

#include <QObject>

// The one-time result of a queued download: true when the file was saved.
class DownloadJobResult : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Only the first call counts.
    void complete(bool saved);
    bool isDone() const { return done_; }
    bool value() const { return value_; }

signals:
    void completed(bool saved);

private:
    bool done_ = false;
    bool value_ = false;
};
