#pragma once

#include "features/auth/domain/user.h"

#include "framework/state/async_value.h"
#include "framework/state/provider.h"

#include <QString>

class QWidget;

// Stand-ins until the profile and settings feature exists; it replaces this file.

// The fetched profile of the signed-in user. Stand-in: never a value (an error saying it
// is not available), so readers fall back to the session's user.
extern const Provider<AsyncValue<User>> fetchProfileProvider;

// Opens the own profile in the right side sheet. Stand-in: an info toast saying the
// profile is not available yet.
void showUserProfileSideSheet(QWidget* context);
