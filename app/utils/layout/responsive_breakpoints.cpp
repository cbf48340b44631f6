/*
 * Finds the class of a width by testing a fixed table in order. 480 is "MOBILE", 481 is "TABLET"
 * and 480.5 matches nothing; NaN and negative widths fail every range as well.
 */
#include "utils/layout/responsive_breakpoints.h"

#include <limits>

const QList<ResponsiveBreakpoint>& ResponsiveBreakpoints::all() {
    static const QList<ResponsiveBreakpoint> breakpoints{
        {QStringLiteral("MOBILE"), 0, 480},
        {QStringLiteral("TABLET"), 481, 1023},
        {QStringLiteral("DESKTOP"), 1024, std::numeric_limits<double>::infinity()},
    };
    return breakpoints;
}

std::optional<QString> ResponsiveBreakpoints::breakpointFor(double width) {
    for (const ResponsiveBreakpoint& breakpoint : all()) {
        if (width >= breakpoint.start && width <= breakpoint.end) {
            return breakpoint.name;
        }
    }
    return std::nullopt;
}
