#pragma once

#include <QHash>
#include <QHostAddress>
#include <QObject>
#include <QSet>
#include <QString>
#include <QTemporaryDir>

#include <optional>

class FakeBackend;
class FakeHttpReply;
class QTcpServer;

// A debug switch of the writes that name an upload: while on, each upload is refused once with
// "upload_not_completed", as by a server that has not registered it yet.
struct DevUploadSettling {
    bool on = false;
    QSet<QString> refused;

    // Turns the switch on or off; every upload may be refused once again.
    void set(bool enabled) {
        on = enabled;
        refused.clear();
    }
    // Whether a write naming `uploadId` (empty: none) is refused now.
    bool refuses(const QString& uploadId);
    // The refusal: 422 "upload_not_completed".
    static FakeHttpReply notCompleted();
};

// The dev backend's upload server: POST "/api/uploads/init" on the API host opens a
// session whose token is good for one POST "/upload" on a port of its own. The body is
// streamed to disk (a 200 MiB file never sits in memory); the stored file is served at
// the session's url and signed url. One lives per backend, created by the first caller.
class DevUploads : public QObject {
    Q_OBJECT
public:
    struct Stored {
        QString id;
        QString name;
        QString type;
        qint64 size = 0;
        QString path; // on disk
        QString url;
        QString signedUrl;
        // The signed-in user who opened the upload's session.
        QString ownerId;
    };

    static DevUploads& of(FakeBackend& backend);

    // Port 0 picks a free port. False when the server cannot listen.
    bool listen(const QHostAddress& host = QHostAddress::LocalHost, quint16 port = 0);
    QString baseUrl() const; // "http://127.0.0.1:PORT"
    quint16 port() const;

    // Extensions (lower case, no dot) the upload server refuses with 422 extension_blocked.
    void setBlockedExtensions(const QSet<QString>& extensions) { blocked_ = extensions; }
    const Stored* stored(const QString& uploadId) const;
    int storedCount() const { return stored_.size(); }

private:
    struct Pending {
        QString id;
        QString jti;
        QString name;
        QString type;
        qint64 fileSize = 0;
        QString ownerId;
    };
    friend class DevUploadConnection;

    explicit DevUploads(FakeBackend& backend);
    void registerRoutes();
    void accept();
    // The session a token opens, once; nothing and the failure code when it cannot.
    std::optional<Pending> claim(const QByteArray& jwt, QString* failure);
    QString signatureFor(const QString& id) const;

    FakeBackend& backend_;
    QTcpServer* server_;
    QTemporaryDir storage_;
    QHash<QString, Pending> pending_; // by jwt
    QSet<QString> consumed_;          // jwts already used
    QHash<QString, Stored> stored_;   // by upload id
    QSet<QString> blocked_{QStringLiteral("exe")};
    int nextId_ = 1;
};
