#pragma once

#include "features/business_infra/domain/entities/business_card.h"
#include "features/business_infra/domain/entities/business_connection.h"

#include <QList>

#include <optional>

// The whole canvas. Its operations keep three invariants: card ids are unique; every link
// joins two different cards of the state; at most one link joins any two cards.
// Equal states (both lists equal in order) are what "already exported" compares.
struct BusinessInfraState {
    QList<BusinessCard> cards;
    QList<BusinessConnection> connections;

    BusinessInfraState withCards(QList<BusinessCard> next) const {
        return {std::move(next), connections};
    }
    BusinessInfraState withConnections(QList<BusinessConnection> next) const {
        return {cards, std::move(next)};
    }

    bool operator==(const BusinessInfraState&) const = default;
};

// The published view: a model point (x, y) is drawn at (panX + x·scale, panY + y·scale).
// The default is the view of every new canvas.
struct BusinessInfraCanvasTransform {
    double scale = 1.0;
    double panX = 120.0;
    double panY = 120.0;

    bool operator==(const BusinessInfraCanvasTransform&) const = default;
};

// What the file reader gives back: the canvas and the view the file stored, if any.
struct BusinessInfraImportData {
    BusinessInfraState state;
    std::optional<BusinessInfraCanvasTransform> transform;
};

enum class BusinessInfraIoResult { exported, imported, importEmpty, importCancelled, failed };

// `transform` is set only for a successful import of a file that stores a view.
struct BusinessInfraImportOutcome {
    BusinessInfraIoResult result = BusinessInfraIoResult::failed;
    std::optional<BusinessInfraCanvasTransform> transform;
};
