#pragma once

#include <QString>

#include <optional>

class AppLocalizations;

// The title and explanation shown for one tour step.
struct TourStepCopy {
    QString title;
    QString description;

    bool operator==(const TourStepCopy&) const = default;
};

class TourCopy {
public:
    // The texts of `step` in the catalogue's language; nothing for an unknown step.
    static std::optional<TourStepCopy> forStep(const AppLocalizations& texts, const QString& step);
};
