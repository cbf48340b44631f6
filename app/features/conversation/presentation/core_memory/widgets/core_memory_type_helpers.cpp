/*
 * Maps the type and audience strings of a core memory to label texts and icon paths, and builds
 * the small widgets that show them. Strings are compared exactly, case included, and an unknown
 * value falls through to a default instead of failing. No state is kept between calls, so the same
 * arguments give the same choice.
 */
#include "features/conversation/presentation/core_memory/widgets/core_memory_type_helpers.h"

#include "common_widget/common_svg.h"
#include "core/logging/dev_log.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/conversation_texts.h"

#include <QLabel>

QString CoreMemoryTypeHelpers::labelFor(const QString& type, const AppLocalizations& texts) {
    if (type == QLatin1String("announcement")) {
        return texts.conversationTexts().core_memory_type_announcement();
    }
    if (type == QLatin1String("memory")) {
        return texts.conversationTexts().core_memory_type_memory();
    }
    return type;
}

// The mode decides first, and systemRoles counts only for "selected_roles". With the roles
// {"supervisor", "management"} the result is user_icon, because management is tested first
// whatever the list order. With neither role present, or with an unknown mode, the lock is the
// fallback.
QString CoreMemoryTypeHelpers::audienceBadgeIcon(const QStringList& systemRoles,
                                                 const QString& audienceMode) {
    if (audienceMode == QLatin1String("all")) {
        return QStringLiteral("assets/svgs/web_icon.svg");
    }
    if (audienceMode == QLatin1String("selected_departments")) {
        return QStringLiteral("assets/svgs/organization_chart.svg");
    }
    if (audienceMode == QLatin1String("selected_roles")) {
        if (systemRoles.contains(QStringLiteral("management"))) {
            return QStringLiteral("assets/svgs/user_icon.svg");
        }
        if (systemRoles.contains(QStringLiteral("supervisor"))) {
            return QStringLiteral("assets/svgs/team_icon.svg");
        }
    }
    return QStringLiteral("assets/svgs/lock_icon.svg");
}

CommonSvg* CoreMemoryTypeHelpers::audienceBadge(const QStringList& systemRoles,
                                                const QString& audienceMode, const QColor& color,
                                                qreal size, QWidget* parent) {
    devLogAs<CoreMemoryTypeHelpers>(
        QStringLiteral("Building audience badge for mode=%1 with size=%2 and color=%3")
            .arg(audienceMode)
            .arg(size)
            .arg(color.name(QColor::HexArgb)));
    auto* badge =
        new CommonSvg(audienceBadgeIcon(systemRoles, audienceMode), size, size, color, parent);
    badge->setObjectName(QStringLiteral("coreMemoryAudienceBadge"));
    return badge;
}

// Anything but "announcement" gets the memory icon, including types that labelFor shows as raw
// text.
QString CoreMemoryTypeHelpers::typeIcon(const QString& type) {
    return type == QLatin1String("announcement") ? QStringLiteral("assets/svgs/marketing_icon.svg")
                                                 : QStringLiteral("assets/svgs/dementia_icon.svg");
}

QLabel* CoreMemoryTypeHelpers::plainLabel(const QString& text, qreal pointSize,
                                          QFont::Weight weight, const QColor& color,
                                          QWidget* parent) {
    auto* label = new QLabel(text, parent);
    // Font and palette are changed on copies and set back, so family, style and the other colour
    // roles stay inherited. WindowText is the role a QLabel paints its text with.
    QFont font = label->font();
    font.setPointSizeF(pointSize);
    font.setWeight(weight);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    return label;
}
