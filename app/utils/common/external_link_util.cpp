/*
 * Opens links through a replaceable launcher, by default the desktop's own handler. openSafe()
 * lets through only four schemes and then hands over to open(), which checks validity but not the
 * scheme. open() records the link as in flight while the launcher works, and a launcher's standard
 * exception is logged and becomes false.
 */
#include "utils/common/external_link_util.h"

#include "core/logging/dev_log.h"

#include <QDesktopServices>
#include <QSet>

#include <exception>

namespace {

class DesktopLinkLauncher final : public ExternalLinkLauncher {
public:
    QCoro::Task<bool> launch(QUrl url) override { co_return QDesktopServices::openUrl(url); }
};

std::shared_ptr<ExternalLinkLauncher>& launcherSlot() {
    static std::shared_ptr<ExternalLinkLauncher> launcher = std::make_shared<DesktopLinkLauncher>();
    return launcher;
}

// Links being opened right now; process-wide.
QSet<QString>& inFlight() {
    // Keyed by the exact link text, so two spellings of one address count as different links.
    static QSet<QString> links;
    return links;
}

// Addresses, phone numbers and query tokens stay out of the log: only the
// scheme, and for web links the host and path.
QString loggable(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https")) {
        return url.toString(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment);
    }
    // A mail link is logged as just "mailto:", without the recipient.
    return scheme + u':';
}

} // namespace

QString ExternalLinkUtil::loggableLink(const QString& link) {
    return loggable(QUrl(link));
}

void ExternalLinkUtil::setLauncher(std::shared_ptr<ExternalLinkLauncher> launcher) {
    // Null brings the desktop launcher back, so the slot is not left empty.
    launcherSlot() = launcher ? std::move(launcher) : std::make_shared<DesktopLinkLauncher>();
}

QCoro::Task<bool> ExternalLinkUtil::openSafe(QString link) {
    const QUrl url(link);
    if (!url.isValid()) {
        co_return false;
    }
    const QString scheme = url.scheme().toLower();
    // A link without a scheme, such as a relative path, is turned down here too.
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https") &&
        scheme != QLatin1String("mailto") && scheme != QLatin1String("tel")) {
        co_return false;
    }
    co_return co_await open(std::move(link));
}

QCoro::Task<bool> ExternalLinkUtil::open(QString link) {
    const QUrl url(link);
    if (!url.isValid()) {
        co_return false;
    }
    // A repeated call, such as a double click, reports success without launching the link twice.
    if (inFlight().contains(link)) {
        co_return true;
    }
    inFlight().insert(link);
    // Held here so that replacing the launcher meanwhile cannot free it.
    const std::shared_ptr<ExternalLinkLauncher> launcher = launcherSlot();
    bool opened = false;
    try {
        opened = co_await launcher->launch(url);
    } catch (const std::exception& error) {
        devLog(QStringLiteral("Failed to launch external link: %1 (%2)")
                   .arg(::loggable(url), QString::fromUtf8(error.what())),
               QStringLiteral("ExternalLinkUtil"));
    }
    inFlight().remove(link);
    co_return opened;
}
