#pragma once

#include "features/settings/presentation/personal_setting_section.h"

class ProviderContainer;
class QWidget;

// What the personal settings page shows of other features: the sections' contents and the
// sheets it opens. It knows each feature the page places.

// The section's content: the desktop form beside the rail, else the mobile form.
QWidget* personalSectionContent(ProviderContainer& container, PersonalSettingSection section,
                                bool desktop);
// The auto-download choices and the notification sound, each as a right-hand sheet.
void openDataStorageSheet(QWidget* context, ProviderContainer& container);
void openNotificationSoundSheet(QWidget* context, ProviderContainer& container);
