#pragma once

#include <QObject>
#include <QString>

// Announces that a conversation's member directory was rebuilt, so open conversations
// re-hydrate what they show. Owned by the message repository.
class MemberDirectoryRefreshes : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Emits unless closed.
    void announce(const QString& slug) {
        if (!closed_) {
            emit refreshed(slug);
        }
    }
    void close() { closed_ = true; }
    bool isClosed() const { return closed_; }

signals:
    void refreshed(const QString& slug);

private:
    bool closed_ = false;
};
