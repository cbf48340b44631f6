#pragma once

#include "features/auth/domain/user.h"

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

// Opens the personal settings page, at `initialSection` when given. Stand-in: a page
// holding only the "Archived Chat" section (the list beside the chosen conversation on
// desktop sizes, the list alone otherwise); without a session an info toast.
void showPersonalSettingPage(QWidget* context,
                             const std::optional<QString>& initialSection = std::nullopt);
// The stand-in page itself, sized for `context`.
QWidget* buildPersonalSettingsStandIn(ProviderContainer& container, const QWidget* context);
