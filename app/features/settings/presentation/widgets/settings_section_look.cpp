/*
 * Colours section titles to suit the theme and offers a small coroutine that runs a callback once
 * a task has ended.
 */
#include "features/settings/presentation/widgets/settings_section_look.h"

#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"

#include <QLabel>
#include <QPalette>

namespace {

void paintSettingsTitle(QLabel* title) {
    const AppThemeData& theme = ThemeController::themeOf(title);
    QPalette palette = title->palette();
    palette.setColor(QPalette::WindowText, theme.brightness == AppBrightness::dark
                                               ? QColor(Qt::white)
                                               : theme.colors.accent);
    title->setPalette(palette);
}

} // namespace

void applySettingsTitleColor(QLabel* title) {
    paintSettingsTitle(title);
    // The label is the connection's context, so destroying it drops the connection and the
    // captured pointer is never used afterwards.
    QObject::connect(&ThemeController::instance(), &ThemeController::themeChanged, title,
                     [title] { paintSettingsTitle(title); });
}

QCoro::Task<void> settingsRunThenFinish(QCoro::Task<bool> task, std::function<void()> finished) {
    // The task's result is ignored: finished runs after true and false alike, but not if the task
    // throws.
    co_await task;
    if (finished) {
        finished();
    }
}
