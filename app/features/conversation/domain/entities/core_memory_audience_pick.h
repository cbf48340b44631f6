#pragma once

#include "features/conversation/domain/entities/core_memory_enums.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

// The audience as the member picks it; the editor turns it into the request's audience fields.
enum class CoreMemoryAudiencePick { all, onlyMe, bod, management, supervisor, department, custom };

inline constexpr std::array<CoreMemoryAudiencePick, 7> kCoreMemoryAudiencePicks{
    CoreMemoryAudiencePick::all,        CoreMemoryAudiencePick::onlyMe,
    CoreMemoryAudiencePick::bod,        CoreMemoryAudiencePick::management,
    CoreMemoryAudiencePick::supervisor, CoreMemoryAudiencePick::department,
    CoreMemoryAudiencePick::custom};

// The audience fields of a request; only the list of the mode is ever filled.
struct CoreMemoryAudienceFields {
    CoreMemoryAudienceMode mode = CoreMemoryAudienceMode::all;
    QList<CoreMemoryAudienceRole> systemRoles;
    QStringList userIds;
    QStringList departmentIds;

    bool operator==(const CoreMemoryAudienceFields&) const = default;
};

// A stored audience no pick stands for (roles mode with no role, with [staff] or with several
// roles): the editor sends it back as it came until the member picks another audience.
struct CoreMemoryStoredAudience {
    CoreMemoryAudienceMode mode = CoreMemoryAudienceMode::selectedRoles;
    QList<CoreMemoryAudienceRole> systemRoles;

    bool operator==(const CoreMemoryStoredAudience&) const = default;
};

// What a stored item's audience opens as.
struct CoreMemoryAudienceReading {
    CoreMemoryAudiencePick pick = CoreMemoryAudiencePick::all;
    std::optional<CoreMemoryStoredAudience> unrepresented;

    bool operator==(const CoreMemoryAudienceReading&) const = default;
};

// The pick's enum name ("onlyMe"): the value of its dropdown option.
QString coreMemoryAudiencePickName(CoreMemoryAudiencePick pick);
std::optional<CoreMemoryAudiencePick> coreMemoryAudiencePickFromName(const QString& name);

// The request's fields for a pick, with the editor's member and department ids.
CoreMemoryAudienceFields coreMemoryAudienceFieldsOf(CoreMemoryAudiencePick pick,
                                                    const QStringList& userIds,
                                                    const QStringList& departmentIds);

// An unknown mode counts as "all"; unknown role texts are dropped.
CoreMemoryAudienceMode coreMemoryAudienceModeFromApi(const QString& text);
QList<CoreMemoryAudienceRole> coreMemoryAudienceRolesFromApi(const QStringList& texts);

// users -> custom, departments -> department, exactly one role -> its pick (staff -> all),
// no or several roles -> all.
CoreMemoryAudiencePick coreMemoryAudiencePickFromApi(const QString& mode,
                                                     const QStringList& systemRoles);
// The pick together with the stored audience when the pick does not stand for it.
CoreMemoryAudienceReading coreMemoryAudienceFromApi(const QString& mode,
                                                    const QStringList& systemRoles);
