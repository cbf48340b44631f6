#pragma once

#include "features/settings/presentation/personal_setting_section.h"

#include <QString>

#include <optional>

class ProviderContainer;
class QWidget;

// Stand-in until the settings feature has its personal settings page; it replaces this file.

// Pushes the personal settings page, at `initialSection` when given; without a session an
// info toast. The least page: of its sections only "Create Signature" (for holders of
// "view_signature") and "Archived Chat" exist yet. On desktop sizes a navigation column of
// them beside the chosen section (the archive while the chosen one has not landed); on other
// sizes, opened without a section, the two entries, each pushing the page at its section.
void showPersonalSettingPage(QWidget* context,
                             std::optional<PersonalSettingSection> initialSection = std::nullopt);
// The page itself, sized for `context`.
QWidget*
buildPersonalSettingsStandIn(ProviderContainer& container, const QWidget* context,
                             std::optional<PersonalSettingSection> initialSection = std::nullopt);
