#pragma once

#include "core/tour/tour_key.h"

#include "framework/state/provider_family.h"

#include <QMap>
#include <QString>

// Step -> key of one tour.
using TourKeys = QMap<QString, TourKey>;

// The keys of a tour's steps, built once per tour id; empty for an unknown tour.
extern const ProviderFamily<TourKeys, QString> tourKeysProvider;

// What tourKeysProvider yields, without a container.
TourKeys buildTourKeys(const QString& tourId);
