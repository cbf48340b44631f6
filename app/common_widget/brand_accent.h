#pragma once

#include <QColor>

#include <optional>

class QWidget;

// The brand colour of the application's filled controls.
inline constexpr QRgb kBrandColor = 0xFF1D2AA6;
// How the brand colour is shown as a fill in the dark theme.
inline constexpr QRgb kBrandColorDarkFill = 0xFF6A76E6;

// `color` (the brand colour when absent) as a fill where `context` is shown:
// in the dark theme the brand colour itself becomes the lighter dark fill,
// any other colour stays as it is.
QColor brandAccent(const QWidget* context, std::optional<QColor> color = std::nullopt);
