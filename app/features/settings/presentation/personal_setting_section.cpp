/*
 * Defines the auto-disposed provider that holds the personal settings page's current section.
 */
#include "features/settings/presentation/personal_setting_section.h"

const NotifierProvider<ValueNotifier<PersonalSettingSection>>
    personalSettingSectionProvider({.name = "personalSettingSection", .autoDispose = true});
