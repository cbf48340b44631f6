/*
 * Checks the options in a fixed order and throws at the first one refused, so a single call
 * reports a single problem. The breadcrumb limit is checked every time, the URL and then the
 * project key only when a URL is set.
 */
#include "options/error_report_options.h"

#include "options/invalid_option_error.h"

#include <QHostAddress>
#include <QUrl>

namespace faultwick {

namespace {

bool isLoopbackHost(const QString& host) {
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0) {
        return true;
    }
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

} // namespace

void ErrorReportOptions::validate() const {
    if (maxBreadcrumbs < 0) {
        throw InvalidOptionError(QStringLiteral("maxBreadcrumbs"),
                                 QStringLiteral("must be non-negative"),
                                 QString::number(maxBreadcrumbs));
    }
    if (!remoteServerUrl) {
        return;
    }
    const QUrl url(*remoteServerUrl, QUrl::StrictMode);
    // Absolute: a scheme and no fragment.
    if (!url.isValid() || url.scheme().isEmpty() || !url.fragment().isEmpty()) {
        throw InvalidOptionError(QStringLiteral("remoteServerUrl"),
                                 QStringLiteral("must be an absolute URL when set"),
                                 *remoteServerUrl);
    }
    // The project key travels with every post, so only TLS may carry it off the machine.
    const QString scheme = url.scheme().toLower();
    // The host test matters because "https:report" is a valid URL with a scheme but no host.
    const bool secure = scheme == QLatin1String("https") && !url.host().isEmpty();
    const bool loopback = scheme == QLatin1String("http") && isLoopbackHost(url.host());
    if (!secure && !loopback) {
        throw InvalidOptionError(QStringLiteral("remoteServerUrl"),
                                 QStringLiteral("must be an https URL (http only for loopback)"),
                                 *remoteServerUrl);
    }
    // An unset key and an empty one are refused alike; the exception shows the unset one as
    // "null".
    if (!remoteProjectKey || remoteProjectKey->isEmpty()) {
        throw InvalidOptionError(
            QStringLiteral("remoteProjectKey"),
            QStringLiteral("must be set (non-empty) when remoteServerUrl is configured"),
            remoteProjectKey.value_or(QStringLiteral("null")));
    }
}

} // namespace faultwick
