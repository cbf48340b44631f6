#pragma once

#include <QColor>
#include <QVariant>

#include <QCoroFwd>

#include <functional>
#include <optional>

class QWidget;

struct RightSheetOptions {
    std::optional<QColor> barrierColor; // default 0x99000000
    double sheetBorderRadius = 5;
    std::optional<QColor> sheetColor; // default: the theme's surface
    std::optional<int> slideMs;       // default kSlideMs
};

struct BottomSheetOptions {
    double heightFactor = 0.85;
    double sheetBorderRadius = 16;
    std::optional<QColor> sheetColor; // default: the theme's surface
};

struct AdaptiveSheetOptions {
    std::optional<double> desktopWidth; // default: 60 % of the screen width
    double mobileHeightFactor = 0.92;
    double sheetBorderRadius = 5;
};

struct ModalSheetOptions {
    std::optional<QColor> backgroundColor; // default: the theme's low surface container
    std::optional<QColor> barrierColor;    // default: black at 54 %
    bool enableDrag = true;
    bool isDismissible = true;
    // Lets the content take the full height instead of at most 9/16 of it.
    bool isScrollControlled = false;
    std::optional<double> topCornerRadius; // default 28
    bool useSafeArea = false;
};

// The one way the application shows sheets: from the right edge on wide
// windows, from the bottom on narrow ones. Each call takes over `content`,
// pushes one modal route and completes with the value the route is popped
// with (Navigator::pop(value) from inside the content), or a null QVariant.
// right, bottom and adaptive go on the root navigator and close only when
// popped; modal goes on the nearest navigator and also closes on a click
// outside it or a drag down, unless turned off.
class AppSideSheet {
public:
    static QCoro::Task<QVariant> right(QWidget* context, QWidget* content, double width,
                                       const RightSheetOptions& options = {});
    static QCoro::Task<QVariant> bottom(QWidget* context, QWidget* content,
                                        const BottomSheetOptions& options = {});
    static QCoro::Task<QVariant> adaptive(QWidget* context, QWidget* content,
                                          const AdaptiveSheetOptions& options = {});
    // `builder` gets the sheet's own widget as the context of the content.
    static QCoro::Task<QVariant> modal(QWidget* context,
                                       const std::function<QWidget*(QWidget* sheet)>& builder,
                                       const ModalSheetOptions& options = {});

    static constexpr QRgb kBarrierColor = 0x99000000;
    static constexpr int kSlideMs = 280;
    static constexpr int kElevation = 15;
    static constexpr double kBottomHeightCap = 0.92;
    static constexpr double kAdaptiveDesktopWidthFactor = 0.6;
};

// The popped value as T; nothing when the sheet closed without one or with a
// value of another type.
template <class T> std::optional<T> sheetResult(const QVariant& value) {
    if (!value.isValid() || value.isNull() || !value.canConvert<T>()) {
        return std::nullopt;
    }
    return value.value<T>();
}
