#pragma once

#include <QList>
#include <QString>

#include <optional>

// A named window-size class by logical width, both ends included.
struct ResponsiveBreakpoint {
    QString name;
    double start = 0;
    double end = 0;
};

// The window-size classes the application uses: "MOBILE" 0-480, "TABLET"
// 481-1023, "DESKTOP" from 1024.
class ResponsiveBreakpoints {
public:
    static const QList<ResponsiveBreakpoint>& all();
    // The first class whose range holds `width`; none for a width between two
    // ranges (1023.5) or that is not a number.
    static std::optional<QString> breakpointFor(double width);
};
