/*
 * Sizes the meeting minute side sheets from the window they open in, and closes the route that
 * holds a given sheet.
 */
#include "features/meeting_minute/presentation/widgets/meeting_minute_sheet_route.h"

#include "framework/navigation/navigator.h"
#include "framework/navigation/route.h"

#include <QWidget>

#include <algorithm>

double meetingMinuteSheetWidth(const QWidget* context) {
    const QWidget* window = context ? context->window() : nullptr;
    const double width = window ? window->width() : 0;
    // A 1600 px window gives 640, and a 1000 px window gives 460 instead of 400. Without a context
    // the width counts as 0, so the minimum applies.
    return std::max(width * 0.4, 460.0);
}

bool closeMeetingMinuteSheet(QWidget* sheet, const QVariant& result) {
    return Route::closeRouteOf(sheet, result);
}
