#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QUrl>

#include <memory>
#include <optional>

class BinaryMessenger;
class QCoreApplication;
class EventSink;
class QLocalServer;
class QLocalSocket;

// The app-links facility of the program: links of the "velmora" scheme from the command
// line and from later starts of the program reach the application on the event channel
// "com.velmora/app_links". One program runs per user: a later start hands its link (or a
// request to come to the front) to the running one over a local socket and exits.
//
// Wire format on the socket: the starting program sends one UTF-8 line, the link or an
// empty line to bring the window to the front; the running one answers "ok" or "ignored".
// Both ends first check that the peer runs as the same user (links can carry
// authorisation codes), and the socket lives in the user's own runtime folder.
class AppLinksHost : public QObject {
    Q_OBJECT
public:
    static QString channelName() { return QStringLiteral("com.velmora/app_links"); }
    // The socket in runtimeFolder(); empty when there is no folder of this user to put it in.
    static QString defaultServerName();
    // XDG_RUNTIME_DIR, or where it is unset "velmora-<uid>" in the temporary folder made
    // 0700; empty when the folder is a symbolic link or belongs to another user.
    static QString runtimeFolder();
    // The first argument after the program that is a link of the "velmora" scheme.
    static std::optional<QUrl> linkFromArguments(const QStringList& arguments);
    static bool isAppLink(const QUrl& link);
    // Scheme and host only: the rest of a link may carry one-time codes.
    static QString loggable(const QUrl& link);

    explicit AppLinksHost(QString serverName, QObject* parent = nullptr);
    ~AppLinksHost() override;

    // The user id a peer must run as: this process's by default.
    void setPeerUserId(uint uid) { peerUid_ = uid; }

    // Blocking, for use before the event loop runs: true when a running program took
    // `link` (or, without one, the request to come to the front).
    bool handOff(const std::optional<QUrl>& link, int timeoutMs = 2000);
    // Becomes the running program: a socket left by one that ended is removed first.
    bool listen();
    bool isListening() const;

    // Serves the event channel on `messenger`; links wait until the application listens.
    void attach(BinaryMessenger* messenger);
    // Hands a link to the application; other schemes are dropped.
    void deliver(const QUrl& link);
    // Links the system opens with this program while it runs (QFileOpenEvent).
    void watchOpenEvents(QCoreApplication* application);

signals:
    // A later start asks for the window.
    void activationRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void acceptConnections();
    void readLine(QLocalSocket* socket);
    void flush();
    bool isSameUser(const QLocalSocket& socket) const;

    QString serverName_;
    uint peerUid_;
    QLocalServer* server_ = nullptr;
    QPointer<BinaryMessenger> messenger_;
    std::unique_ptr<EventSink> sink_;
    QStringList pending_;
};
