/*
 * Holds the light and dark themes and pushes the one in effect into the QApplication. setThemeMode
 * stores the mode, apply sets style, palette, font and style sheet, and themeChanged follows if
 * the darkness flipped. theme() chooses through isDark on each call, so mode_ must be set before
 * apply runs.
 */
#include "shared/theme/theme_controller.h"

#include "shared/theme/app_fonts.h"
#include "shared/theme/app_text_scale.h"

#include <QApplication>
#include <QFont>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>

ThemeController::ThemeController() : light_(AppTheme::lightTheme()), dark_(AppTheme::darkTheme()) {
    // A new text size reaches the widgets that take the application's font.
    connect(&AppTextScale::instance(), &AppTextScale::changed, this, [this] {
        if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
            QApplication::setFont(AppTheme::font(theme(), theme().textTheme.bodyMedium));
        }
    });
}

ThemeController& ThemeController::instance() {
    // Created on first use and never deleted, so it outlasts the destruction of other statics.
    static ThemeController* controller = new ThemeController;
    return *controller;
}

const AppThemeData& ThemeController::themeOf(const QWidget*) {
    return instance().theme();
}

bool ThemeController::isDark() const {
    switch (mode_) {
    case AppThemeMode::light:
        return false;
    case AppThemeMode::dark:
        return true;
    case AppThemeMode::system:
        return platformDark_;
    }
    return false;
}

void ThemeController::setThemeMode(AppThemeMode mode) {
    const bool wasDark = isDark();
    if (!platformRead_ && qobject_cast<QApplication*>(QCoreApplication::instance())) {
        platformRead_ = true;
        // Read once, before apply installs our palette; a later reading would return our own
        // colours. A window lightness of 127 counts as dark, 128 as light.
        platformDark_ = QApplication::palette().color(QPalette::Window).lightness() < 128;
    }
    mode_ = mode;
    apply();
    // Going from light to system on a light platform applies again but emits nothing. Listeners
    // run after apply, so they find the new palette in place.
    if (wasDark != isDark()) {
        emit themeChanged();
    }
}

void ThemeController::apply() {
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (!app) {
        return;
    }
    AppFonts::registerBundled();
    // Fusion follows the palette on every platform; native styles ignore parts of it.
    if (QApplication::style()->name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) != 0) {
        if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion"))) {
            QApplication::setStyle(fusion);
        }
    }
    const AppThemeData& data = theme();
    QApplication::setPalette(AppTheme::palette(data));
    QApplication::setFont(AppTheme::font(data, data.textTheme.bodyMedium));
    app->setStyleSheet(AppTheme::styleSheet(data));
}
