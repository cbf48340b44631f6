/*
 * Maps each personal section to the widget that shows it and starts the two sheets owned by other
 * features. PersonalSettingPage calls in from showSection() and from its entry table, which keeps
 * these features' headers out of the page's own source.
 */
#include "features/settings/presentation/pages/personal_setting_routes.h"

#include "features/attachment/presentation/widgets/data_storage_side_sheet.h"
#include "features/conversation/presentation/archive/pages/archived_chats_section.h"
#include "features/notification/presentation/offered/notification_sound_setting_side_sheet.h"
#include "features/settings/presentation/widgets/chat_setting_content.h"
#include "features/settings/presentation/widgets/chat_setting_section.h"
#include "features/settings/presentation/widgets/display_setting_content.h"
#include "features/settings/presentation/widgets/display_setting_section.h"
#include "features/signature/presentation/pages/signature_template_section.h"

#include <QCoroTask>

// Each call makes a new widget with no parent set; the caller must take ownership.
QWidget* personalSectionContent(ProviderContainer& container, PersonalSettingSection section,
                                bool desktop) {
    switch (section) {
    case PersonalSettingSection::createSignature:
        return new SignatureTemplateSection(container);
    case PersonalSettingSection::chatSetting:
        if (desktop) {
            return new ChatSettingSection(container);
        }
        return new ChatSettingContent(container, 0);
    case PersonalSettingSection::displaySetting:
        if (desktop) {
            return new DisplaySettingSection(container);
        }
        return new DisplaySettingContent(container, 0);
    // Leaves the switch for the code below, which also catches a value outside the enumerators, so
    // a widget comes back in every case.
    case PersonalSettingSection::archivedChat:
        break;
    }
    if (desktop) {
        return new ArchivedChatSection(container);
    }
    return new ArchivedChatMobileList(container);
}

void openDataStorageSheet(QWidget* context, ProviderContainer& container) {
    // A QCoro task starts at once and runs on after its Task object is dropped, so the sheet opens
    // without anyone awaiting it.
    QCoro::Task<void> showing = showDataStorageSideSheet(context, container);
    Q_UNUSED(showing);
}

void openNotificationSoundSheet(QWidget* context, ProviderContainer& container) {
    // Started and let go in the same way as the sheet above.
    QCoro::Task<void> showing = NotificationSoundSettingSideSheet::show(context, container);
    Q_UNUSED(showing);
}
