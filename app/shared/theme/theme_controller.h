#pragma once

#include "shared/theme/app_theme.h"

#include <QObject>

class QWidget;

// Light, dark, or whatever the platform shows.
enum class AppThemeMode { light, dark, system };

// Applies the chosen appearance to the whole application: Qt style, palette,
// font and style sheet. Process-wide; lives on the UI thread.
class ThemeController : public QObject {
    Q_OBJECT
public:
    static ThemeController& instance();

    // The theme in effect where `context` is shown (the application's).
    static const AppThemeData& themeOf(const QWidget* context);

    AppThemeMode themeMode() const { return mode_; }
    // Applies the mode at once (also when it is the current one).
    void setThemeMode(AppThemeMode mode);

    const AppThemeData& theme() const { return isDark() ? dark_ : light_; }
    bool isDark() const;

signals:
    void themeChanged();

private:
    ThemeController();
    void apply();

    AppThemeMode mode_ = AppThemeMode::light;
    AppThemeData light_;
    AppThemeData dark_;
    // The platform's own brightness, read before our palette replaces its one.
    bool platformDark_ = false;
    bool platformRead_ = false;
};
