#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>

class AppLocalizations;
class CommonSvg;
class QLabel;
class QWidget;

// The type label, the audience badge, the type icon and the plain label every core memory view
// shares.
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
    // A label in the widget font at `pointSize` and `weight`, in one colour.
    static QLabel* plainLabel(const QString& text, qreal pointSize, QFont::Weight weight,
                              const QColor& color, QWidget* parent);
};
