#pragma once

#include "framework/state/provider.h"

#include <QString>

// The slug of the confidential conversation open on screen, empty when none; the report
// selected in the Report tab does not count. The desktop sidebar draws the user's name
// over itself while it is set.
extern const Provider<QString> openConfidentialConversationSlugProvider;
