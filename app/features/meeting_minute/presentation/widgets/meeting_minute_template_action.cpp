/*
 * An icon button that pushes the templates page onto the nearest navigator when tapped, and
 * recolours its icon whenever the theme changes.
 */
#include "features/meeting_minute/presentation/widgets/meeting_minute_template_action.h"

#include "features/meeting_minute/presentation/pages/meeting_minute_template_page.h"
#include "framework/navigation/navigator.h"
#include "framework/navigation/page_route.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/meeting_minute_texts.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/theme_controller.h"

MeetingMinuteTemplateAction::MeetingMinuteTemplateAction(ProviderContainer& container,
                                                         QWidget* parent)
    : InkIconButton(QStringLiteral("assets/svgs/meeting_minute_template_icon.svg"), parent) {
    setObjectName(QStringLiteral("meetingMinuteTemplateAction"));
    setIconColor(appColors(this).brandText);
    connect(&ThemeController::instance(), &ThemeController::themeChanged, this,
            [this] { setIconColor(appColors(this).brandText); });
    setToolTip(AppLocalizations::orEnglish(this).meetingMinuteTexts().meeting_minute_template());
    // The tap handler keeps only the container's address, so the container must outlive this
    // button.
    ProviderContainer* held = &container;
    setOnTap([this, held] {
        // The navigator is looked up at tap time, since the button may not be placed under one
        // while it is being constructed. If none is found, the tap does nothing and no page is
        // created.
        if (Navigator* navigator = Navigator::of(this)) {
            navigator->push(new PageRoute(new MeetingMinuteTemplatePage(*held),
                                          QStringLiteral("meeting-minute-templates")));
        }
    });
}
