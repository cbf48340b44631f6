#include "shared/company_switcher/profile_setting_stand_ins.h"

#include "core/logging/dev_log.h"
#include "core/session/session_scope_controller.h"
#include "features/conversation/presentation/archive/pages/archived_chats_section.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/shell_texts.h"
#include "shared/assets/svg_pixmap.h"
#include "shared/theme/text_look.h"
#include "shared/toast/app_toast.h"
#include "utils/layout/page_pusher.h"
#include "utils/layout/screen_size_util.h"

#include "framework/navigation/navigator.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

const Provider<AsyncValue<User>> fetchProfileProvider(
    [](Ref&) {
        return AsyncValue<User>::error(QStringLiteral("The profile service is not available yet."));
    },
    {.name = "fetchProfile"});

void showUserProfileSideSheet(QWidget* context) {
    devLog(QStringLiteral("[ProfileStandIn] own profile asked for; not available yet"));
    AppToast::show(AppLocalizations::orEnglish(context).shellTexts().profile_not_available_yet());
}

void showPersonalSettingPage(QWidget* context, const std::optional<QString>& initialSection) {
    ProviderContainer* container = currentSessionContainer();
    if (!container) {
        devLog(QStringLiteral("[ProfileStandIn] personal settings asked for without a session"));
        AppToast::show(AppLocalizations::orEnglish(context)
                           .shellTexts()
                           .personal_settings_not_available_yet());
        return;
    }
    // Stand-in: the settings page holds only its "Archived Chat" section until the settings
    // order lands.
    devLog(QStringLiteral("[ProfileStandIn] personal settings asked for (section %1); showing "
                          "the archive")
               .arg(initialSection.value_or(QStringLiteral("none"))));
    pagePusher(context, buildPersonalSettingsStandIn(*container, context));
}

QWidget* buildPersonalSettingsStandIn(ProviderContainer& container, const QWidget* context) {
    auto* page = new QWidget();
    page->setObjectName(QStringLiteral("personalSettingsStandIn"));
    page->setAutoFillBackground(true);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* bar = new QHBoxLayout();
    bar->setContentsMargins(12, 8, 12, 8);
    auto* back = new QToolButton(page);
    back->setObjectName(QStringLiteral("personalSettingsBack"));
    back->setAccessibleName(AppLocalizations::orEnglish(context).go_back());
    back->setAutoRaise(true);
    back->setIcon(QIcon(SvgPixmap::render(QStringLiteral("assets/svgs/chevron_left_icon.svg"),
                                          QSize(16, 16), page->devicePixelRatioF(), QColor())));
    QObject::connect(back, &QToolButton::clicked, page, [page] {
        if (Navigator* navigator = Navigator::of(page)) {
            navigator->pop();
        }
    });
    bar->addWidget(back);
    auto* title = new QLabel(
        AppLocalizations::orEnglish(context).shellTexts().archived_settings_page_title(), page);
    applyTextStyle(title, appTextTheme(title).sheetTitleBold);
    bar->addWidget(title, 1);
    column->addLayout(bar);
    if (ScreenSizeUtil::isDesktopSize(context)) {
        column->addWidget(new ArchivedChatSection(container, page), 1);
    } else {
        column->addWidget(new ArchivedChatMobileList(container, page), 1);
    }
    return page;
}
