#pragma once

#include <QString>

// Where one update check reads its manifest.
struct UpdateConfig {
    // The manifest's full address; empty when no source is configured.
    QString url;

    bool operator==(const UpdateConfig&) const = default;
};
