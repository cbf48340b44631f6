#pragma once

#include "framework/state/notifier.h"
#include "framework/state/notifier_provider.h"

#include <QPointF>

#include <functional>
#include <optional>

class ProviderContainer;
class QObject;

// What copyWith changes; a clear flag wins over a value passed with it.
struct DocumentZoomChange {
    std::optional<double> zoom;
    std::optional<QPointF> focalPoint;
    std::optional<bool> isPinching;
    std::optional<bool> isContentHeld;
    std::optional<double> contentPinchScale;
    bool clearFocalPoint = false;
    bool clearContentPinchScale = false;
};

// The one zoom level of the document on show, and the gestures in progress.
struct DocumentZoomState {
    // Always within DocumentZoomNotifier::minZoom … maxZoom.
    double zoom = 1.0;
    // Where the last change happened, in the coordinates of the area DocumentZoomInput
    // wraps; absent after a button or a key.
    std::optional<QPointF> focalPoint;
    bool isPinching = false;
    // A touch holds a piece of the content (a placed signature).
    bool isContentHeld = false;
    // While a second finger pinches held content: the fingers' distance over their distance
    // when the pinch began.
    std::optional<double> contentPinchScale;

    DocumentZoomState copyWith(const DocumentZoomChange& change) const;
    bool operator==(const DocumentZoomState&) const = default;
};

class DocumentZoomNotifier : public Notifier<DocumentZoomState> {
public:
    static constexpr double minZoom = 0.5;
    static constexpr double maxZoom = 2.0;
    // A request this close to 1 lands on 1 exactly.
    static constexpr double snapToOne = 0.02;

    void zoomTo(std::optional<QPointF> focalPoint, double factor);
    // The next stop (a power of 1.25) above or below the current zoom.
    void zoomIn();
    void zoomOut();
    void reset();
    void setPinching(bool pinching);
    void setContentHeld(bool held);
    // None clears the scale.
    void setContentPinchScale(std::optional<double> scale);

    // The stop after `zoom` going up or down, before clamping.
    static double nextStop(double zoom, bool up);

protected:
    DocumentZoomState build(Ref& ref) override;

private:
    void apply(double factor, std::optional<QPointF> focalPoint);
};

// Auto-disposed: every opening of the viewer starts at 1.0.
extern const NotifierProvider<DocumentZoomNotifier> documentZoomProvider;

// Called with the previous zoom, the new zoom and the new focal point on every change of
// (zoom, focal point) after the current one; the views keep the reader's place with it.
using DocumentZoomCallback =
    std::function<void(double previousZoom, double zoom, std::optional<QPointF> focalPoint)>;
// The subscription lives as long as `context`.
void listenDocumentZoom(ProviderContainer& container, QObject* context,
                        DocumentZoomCallback callback);
