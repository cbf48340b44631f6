/*
 * Builds two contexts from Qt alone, without the plug-in or any waiting.
 */
#include "context/process_context_loader.h"

#include <QJsonObject>
#include <QtGlobal>

namespace faultwick {

RuntimeContext ProcessContextLoader::runtime() {
    // qVersion() names the Qt library loaded at run time, which can differ from the one compiled
    // against.
    const QString version = QString::fromLatin1(qVersion());
    return RuntimeContext{QJsonObject{
        {QStringLiteral("name"), QStringLiteral("Qt")},
        {QStringLiteral("version"), version},
        {QStringLiteral("raw_description"), version},
    }};
}

CultureContext ProcessContextLoader::culture(const QDateTime& now, const QLocale& locale,
                                             const QTimeZone& zone) {
    return CultureContext{QJsonObject{
        {QStringLiteral("locale"), locale.name()},
        {QStringLiteral("timezone"), zone.abbreviation(now)},
    }};
}

} // namespace faultwick
