/*
 * Keeps the zoom level and the gesture flags in one state value that is replaced as a whole
 * through copyWith. Direct requests, steps and the reset end in apply, which clamps the level and
 * drops a request that changes nothing. The gesture setters likewise write only on a difference,
 * so repeated input events cause no notifications. listenDocumentZoom narrows those notifications
 * down to changes of the zoom or the focal point.
 */
#include "features/document/presentation/providers/document_zoom_notifier.h"

#include "framework/state/provider_container.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

DocumentZoomState DocumentZoomState::copyWith(const DocumentZoomChange& change) const {
    DocumentZoomState next = *this;
    if (change.zoom) {
        next.zoom = *change.zoom;
    }
    if (change.clearFocalPoint) {
        next.focalPoint.reset();
    } else if (change.focalPoint) {
        next.focalPoint = change.focalPoint;
    }
    if (change.isPinching) {
        next.isPinching = *change.isPinching;
    }
    if (change.isContentHeld) {
        next.isContentHeld = *change.isContentHeld;
    }
    if (change.clearContentPinchScale) {
        next.contentPinchScale.reset();
    } else if (change.contentPinchScale) {
        next.contentPinchScale = change.contentPinchScale;
    }
    return next;
}

DocumentZoomState DocumentZoomNotifier::build(Ref&) {
    return {};
}

void DocumentZoomNotifier::zoomTo(std::optional<QPointF> focalPoint, double factor) {
    // 1.015 becomes exactly 1.0, while 1.03 is kept, so a pinch can return to the natural size
    // without hitting it precisely.
    if (std::abs(factor - 1.0) < snapToOne) {
        factor = 1.0;
    }
    apply(factor, focalPoint);
}

double DocumentZoomNotifier::nextStop(double zoom, bool up) {
    // The logarithm gives the position on the scale of stops. Zoom 1.1 gives k of about 0.43, so
    // up lands on n = 1 (1.25) and down on n = 0 (1.0). The zoom must be above zero.
    const double k = std::log(zoom) / std::log(1.25);
    // The epsilon keeps a level sitting on a stop from counting as between stops.
    const double n = up ? std::floor(k + 0.000001) + 1 : std::ceil(k - 0.000001) - 1;
    return std::pow(1.25, n);
}

void DocumentZoomNotifier::zoomIn() {
    // The clamp in apply cuts off a stop beyond the range: from 1.953 the next stop is 2.441,
    // which becomes 2.0.
    apply(nextStop(state().zoom, true), std::nullopt);
}

void DocumentZoomNotifier::zoomOut() {
    apply(nextStop(state().zoom, false), std::nullopt);
}

void DocumentZoomNotifier::reset() {
    apply(1.0, std::nullopt);
}

void DocumentZoomNotifier::setPinching(bool pinching) {
    if (state().isPinching != pinching) {
        setState(state().copyWith({.isPinching = pinching}));
    }
}

void DocumentZoomNotifier::setContentHeld(bool held) {
    if (state().isContentHeld != held) {
        setState(state().copyWith({.isContentHeld = held}));
    }
}

void DocumentZoomNotifier::setContentPinchScale(std::optional<double> scale) {
    if (state().contentPinchScale != scale) {
        setState(state().copyWith(
            {.contentPinchScale = scale, .clearContentPinchScale = !scale.has_value()}));
    }
}

void DocumentZoomNotifier::apply(double factor, std::optional<QPointF> focalPoint) {
    const double zoom = std::clamp(factor, minZoom, maxZoom);
    // At a limit the focal point stays as it was too, so pinching on past the maximum notifies
    // nobody.
    if (zoom == state().zoom) {
        return;
    }
    setState(state().copyWith(
        {.zoom = zoom, .focalPoint = focalPoint, .clearFocalPoint = !focalPoint.has_value()}));
}

const NotifierProvider<DocumentZoomNotifier> documentZoomProvider({.name = "documentZoom",
                                                                   .autoDispose = true});

void listenDocumentZoom(ProviderContainer& container, QObject* context,
                        DocumentZoomCallback callback) {
    struct Seen {
        double zoom;
        std::optional<QPointF> focalPoint;
    };
    // Shared because the listener goes on using it after this function has returned.
    auto seen = std::make_shared<std::optional<Seen>>();
    container.listen(documentZoomProvider, context,
                     [seen, callback = std::move(callback)](const DocumentZoomState& state) {
                         // A change of the gesture flags alone ends here.
                         if (*seen && (*seen)->zoom == state.zoom &&
                             (*seen)->focalPoint == state.focalPoint) {
                             return;
                         }
                         const std::optional<Seen> previous =
                             std::exchange(*seen, Seen{state.zoom, state.focalPoint});
                         // The first value seen has no predecessor, so it is recorded but not
                         // reported.
                         if (previous) {
                             callback(previous->zoom, state.zoom, state.focalPoint);
                         }
                     });
    // The value now is the first one: only changes after it are reported.
    const DocumentZoomState& now = container.read(documentZoomProvider).state();
    // If the listener has already run by now, the values it recorded stand.
    if (!*seen) {
        *seen = Seen{now.zoom, now.focalPoint};
    }
}
