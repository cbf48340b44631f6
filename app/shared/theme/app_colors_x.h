#pragma once

struct AppSemanticColors;
struct AppThemeData;
class QWidget;

// The semantic colours of the theme in effect at `context`.
const AppSemanticColors& appColors(const QWidget* context);
// The semantic colours registered in `theme`.
const AppSemanticColors& appColors(const AppThemeData& theme);
