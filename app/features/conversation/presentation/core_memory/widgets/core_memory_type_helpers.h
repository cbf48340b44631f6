#pragma once

#include <QColor>
#include <QString>
#include <QStringList>

class AppLocalizations;
class CommonSvg;
class QWidget;

// The type label, the audience badge and the type icon every core memory view shares.
class CoreMemoryTypeHelpers {
public:
    static constexpr char logName[] = "CoreMemoryTypeHelpers";

    // "Announcement", "Memory", or any other type text as it is.
    static QString labelFor(const QString& type, const AppLocalizations& texts);
    // The icon of the audience: everyone, departments, management before supervisor among the
    // roles, else a lock.
    static QString audienceBadgeIcon(const QStringList& systemRoles, const QString& audienceMode);
    static CommonSvg* audienceBadge(const QStringList& systemRoles, const QString& audienceMode,
                                    const QColor& color, qreal size, QWidget* parent = nullptr);
    static QString typeIcon(const QString& type);
};
