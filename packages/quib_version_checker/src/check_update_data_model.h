#pragma once

#include <QString>

// What the label and the dialog need of a newer release.
struct CheckUpdateDataModel {
    QString downloadLink;
    QString version;
    bool force = false;

    bool operator==(const CheckUpdateDataModel&) const = default;
};
