#pragma once

#include "framework/state/provider.h"

#include <memory>
#include <variant>

class SettingsRepository;

extern const Provider<std::shared_ptr<SettingsRepository>> settingsRepositoryProvider;

// Once per signed-in container (the main layout keeps it): reads the user's server settings
// and applies `auto_download` to the auto-download choices and `conversation_sorting` to the
// chat setting. The rest of the settings arrive with the profile and settings screens.
extern const Provider<std::monostate> settingsHydrationProvider;
