/*
 * Builds a sheet that explains one transparency mode, with a close button, a text card and a
 * preview picture in a scrolling column. The mode is passed in once and picks both the text and
 * the picture; the sheet reads no provider and changes no setting. The free function creates the
 * widget, opens it through the side sheet helper and waits for that helper's task to end.
 */
#include "features/chatting_policy/presentation/widgets/transparency_mode_info_sheet.h"

#include "common_widget/admin/policy_option_card.h"
#include "common_widget/common_ink_well.h"
#include "common_widget/common_svg.h"
#include "features/chatting_policy/presentation/widgets/policy_preview.h"
#include "framework/navigation/navigator.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/chatting_policy_texts.h"
#include "shared/side_sheet/app_side_sheet.h"
#include "shared/theme/theme_controller.h"

#include <QScrollArea>
#include <QVBoxLayout>

// Everything is chosen here for the given mode, and nothing updates it afterwards; another mode
// needs a new sheet.
TransparencyModeInfoSheet::TransparencyModeInfoSheet(bool isTransparencyOn, QWidget* parent)
    : QWidget(parent), isTransparencyOn_(isTransparencyOn) {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    const AppThemeData& theme = ThemeController::themeOf(this);
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(16, 16, 16, 32);
    column->setSpacing(0);
    auto* close = new CommonInkWell(new CommonSvg(QStringLiteral("assets/svgs/cross_icon.svg"), 24,
                                                  24, theme.colorScheme.onSurface),
                                    [this] {
                                        // The navigator is looked up at the click and not in the
                                        // constructor, where the sheet is not yet placed under
                                        // one. If none is found, the click does nothing.
                                        if (Navigator* navigator = Navigator::of(this)) {
                                            navigator->pop();
                                        }
                                    });
    close->setObjectName(QStringLiteral("infoSheetClose"));
    close->setCursor(Qt::PointingHandCursor);
    close_ = close;
    column->addWidget(close, 0, Qt::AlignRight);
    column->addSpacing(16);
    // Both branches build the same three rows and differ in the title and the row texts. The
    // middle row uses the "access control" label here, not the plain access label of the page's
    // cards.
    if (isTransparencyOn_) {
        card_ = PolicyOptionCard::infoCard(
            texts.chattingPolicyTexts().transparency_mode(),
            {{texts.policy_logic(), texts.chattingPolicyTexts().transparency_info_logic()},
             {texts.chattingPolicyTexts().policy_access_control(),
              texts.chattingPolicyTexts().transparency_info_access()},
             {texts.policy_best_for(), texts.chattingPolicyTexts().transparency_info_best()}});
    } else {
        card_ = PolicyOptionCard::infoCard(
            texts.chattingPolicyTexts().privacy_mode(),
            {{texts.policy_logic(), texts.chattingPolicyTexts().privacy_info_logic()},
             {texts.chattingPolicyTexts().policy_access_control(),
              texts.chattingPolicyTexts().privacy_info_access()},
             {texts.policy_best_for(), texts.chattingPolicyTexts().privacy_info_best()}});
    }
    column->addWidget(card_);
    column->addSpacing(20);
    // The preview asks for privacy, the opposite of this sheet's flag, so the value is negated:
    // transparency on passes false and gets the transparency illustration.
    preview_ = new PolicyPreview(!isTransparencyOn_);
    column->addWidget(preview_, 0, Qt::AlignHCenter);
    // Takes up the spare height, so the content stays at the top of a tall sheet.
    column->addStretch();
    scroll->setWidget(content);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);
}

// The returned task ends when the sheet's own task does, so a caller can wait for that or let it
// run. The sheet's QVariant result is dropped, as closing it carries no choice.
QCoro::Task<void> showTransparencyModeInfoSheet(QWidget* context, bool isTransparencyOn) {
    QCoro::Task<QVariant> shown = AppSideSheet::adaptive(
        context, new TransparencyModeInfoSheet(isTransparencyOn),
        AdaptiveSheetOptions{.desktopWidth = TransparencyModeInfoSheet::kDesktopWidth});
    co_await shown;
}
