/*
 * Leaves finding the route to Route, so callers pass only their content widget.
 */
#include "features/ai_api/presentation/offered/ai_behavior_sheet_close.h"

#include "framework/navigation/navigator.h"
#include "framework/navigation/route.h"

void closeAiBehaviorSheet(QWidget* content, const QVariant& result) {
    Route::closeRouteOf(content, result);
}
