/*
 * Builds the step-to-key map of a tour, directly through buildTourKeys or through the provider
 * that wraps it.
 */
#include "core/tour/tour_keys_provider.h"

#include "core/tour/tour_ids.h"

TourKeys buildTourKeys(const QString& tourId) {
    TourKeys keys;
    // QMap sorts by step, so the result loses the tour order; take that from stepsOf.
    for (const QString& step : tour_ids::stepsOf(tourId)) {
        keys.insert(step, TourKey{QStringLiteral("tour_%1_%2").arg(tourId, step)});
    }
    return keys;
}

const ProviderFamily<TourKeys, QString>
    tourKeysProvider([](Ref&, const QString& tourId) { return buildTourKeys(tourId); },
                     {.name = "tourKeys"});
