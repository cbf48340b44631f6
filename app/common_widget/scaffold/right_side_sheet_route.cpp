/*
 * Places a sheet at the right edge of the navigator's area and pushes it as a route whose result
 * the caller awaits. Its position is computed from the transition's progress alone, so the slide
 * keeps no state.
 */
#include "common_widget/scaffold/right_side_sheet_route.h"

#include "common_widget/accessibility/keyboard_focus.h"
#include "core/logging/dev_log.h"
#include "framework/navigation/navigator.h"

#include <QCoroTask>
#include <QRect>

RightSideSheetRoute::RightSideSheetRoute(QWidget* sheet, const QString& name,
                                         const QVariant& arguments)
    : ModalRoute(sheet, name.isEmpty() ? QStringLiteral("rightSideSheet") : name, arguments) {
    setTransitionDuration(kTransitionMs);
    setBarrierColor(QColor::fromRgba(kBarrierColor));
    setDismissible(true);
}

// In an area 1000 wide starting at 0, a sheet 400 wide has its left edge at 1000 for progress 0,
// at 800 for 0.5 and at 600 for 1.
QRect RightSideSheetRoute::contentGeometry(const QRect& area, qreal progress) const {
    // The lower bound turns an invalid size (-1, -1) into an empty one.
    const QSize size = preferredContentSize().boundedTo(area.size()).expandedTo(QSize(0, 0));
    // Slides from one full sheet width beyond the edge to its place.
    const int left = area.right() + 1 - qRound(size.width() * progress);
    const int top = area.top() + (area.height() - size.height()) / 2;
    return QRect(QPoint(left, top), size);
}

namespace {

QCoro::Task<QVariant> emptyResult() {
    co_return QVariant();
}

} // namespace

QCoro::Task<QVariant> showRightSideSheet(QWidget* sheet, QWidget* context, bool replace) {
    Navigator* navigator = Navigator::of(context);
    if (!navigator) {
        devLog(QStringLiteral("[showRightSideSheet] no navigator — sheet not shown"));
        delete sheet;
        return emptyResult();
    }
    auto* route = new RightSideSheetRoute(sheet);
    // When there is nothing to replace, the sheet is pushed as usual.
    if (replace && navigator->canPop()) {
        navigator->pushReplacement(route);
    } else {
        navigator->push(route);
    }
    // The navigator focused the sheet's first control; a form starts at its first field.
    keyboard_focus::focusFirstField(sheet);
    return route->result();
}
