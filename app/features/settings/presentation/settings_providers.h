#pragma once

#include "features/settings/presentation/providers/display_setting_notifier.h"
#include "features/settings/presentation/providers/interface_setup_notifier.h"
#include "features/settings/presentation/providers/language_notifier.h"
#include "shared/theme/theme_controller.h"

#include "framework/state/notifier_provider.h"
#include "framework/state/provider.h"

#include <memory>
#include <variant>

class SettingsRepository;

extern const Provider<std::shared_ptr<SettingsRepository>> settingsRepositoryProvider;

// Kept for the container: the theme shown (a preview included) and the saved one.
extern const NotifierProvider<InterfaceSetupNotifier> interfaceSetupProvider;
// The application's theme mode: follows the shown theme, so a preview re-themes at once.
extern const Provider<AppThemeMode> themeModeProvider;

// Kept for the container: the saved text size and the screen's draft.
extern const NotifierProvider<DisplaySettingNotifier> displaySettingProvider;
// The factor every text of the application is scaled by: the saved size's, never a draft's.
extern const Provider<double> appTextScalerProvider;

// Auto-dispose: the language sheet's choice, afresh at every opening.
extern const NotifierProvider<LanguageNotifier> languageProvider;

// Once per signed-in container (the root screen watches it): reads the account's settings
// and applies, in order and each only when chosen there, the theme, the conversation
// sorting, the language, the text size and the auto-download kinds. Logged only.
extern const Provider<std::monostate> settingsHydrationProvider;
