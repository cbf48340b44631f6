#pragma once

#include "features/auth/domain/user.h"
#include "features/settings/presentation/personal_setting_section.h"

#include "framework/state/async_value.h"
#include "framework/state/provider.h"

#include <QString>

#include <optional>

class ProviderContainer;
class QWidget;

// Stand-ins until the profile and settings feature exists; it replaces this file.

// The fetched profile of the signed-in user. Stand-in: never a value (an error saying it
// is not available), so readers fall back to the session's user.
extern const Provider<AsyncValue<User>> fetchProfileProvider;

// Opens the own profile in the right side sheet. Stand-in: an info toast saying the
// profile is not available yet.
void showUserProfileSideSheet(QWidget* context);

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
