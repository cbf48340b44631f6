#pragma once

#include "framework/state/notifier_provider.h"
#include "framework/state/value_notifier.h"

// The sections the personal settings page shows inside itself, in the page's order.
enum class PersonalSettingSection { chatSetting, displaySetting, archivedChat, createSignature };

// The section the personal settings page shows: `chatSetting` until one is chosen; dropped
// (and so back at `chatSetting`) when no personal settings page watches it.
extern const NotifierProvider<ValueNotifier<PersonalSettingSection>> personalSettingSectionProvider;
