#pragma once

#include <QCoroTask>
#include <QString>
#include <QUrl>

#include <memory>

// Hands a link to the application that opens it outside the app (browser, mail,
// phone). The desktop's own launcher by default; tests put a recording one in.
class ExternalLinkLauncher {
public:
    virtual ~ExternalLinkLauncher() = default;
    // True when the platform accepted the link.
    virtual QCoro::Task<bool> launch(QUrl url) = 0;
};

// Opens links from messages, notifications and the server in external
// applications.
class ExternalLinkUtil {
public:
    // Opens only http, https, mailto and tel links; anything else (javascript:,
    // file:, an unparsable link) gives false without opening anything.
    static QCoro::Task<bool> openSafe(QString link);
    // Opens the link; a link already being opened gives true at once, so a
    // double click opens it once. False when it cannot be parsed or opened.
    static QCoro::Task<bool> open(QString link);

    // The link as log lines show it: a web address without user information, query and
    // fragment, anything else as its scheme alone.
    static QString loggableLink(const QString& link);

    // Replaces the launcher for the whole process; null restores the desktop's.
    static void setLauncher(std::shared_ptr<ExternalLinkLauncher> launcher);
};
