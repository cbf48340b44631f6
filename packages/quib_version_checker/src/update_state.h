#pragma once

#include "check_update_data_model.h"

#include <QMetaType>
#include <QString>

#include <variant>

struct UpdateInitial {
    bool operator==(const UpdateInitial&) const = default;
};

struct UpdateChecking {
    bool operator==(const UpdateChecking&) const = default;
};

// Up to date; carries the installed version.
struct UpdateNotAvailable {
    QString version;
    bool operator==(const UpdateNotAvailable&) const = default;
};

struct UpdateAvailable {
    CheckUpdateDataModel data;
    bool operator==(const UpdateAvailable&) const = default;
};

// No answer could be had; the reason is for the log.
struct UpdateCheckSkipped {
    QString reason;
    bool operator==(const UpdateCheckSkipped&) const = default;
};

using UpdateState = std::variant<UpdateInitial, UpdateChecking, UpdateNotAvailable, UpdateAvailable,
                                 UpdateCheckSkipped>;

Q_DECLARE_METATYPE(UpdateState)
