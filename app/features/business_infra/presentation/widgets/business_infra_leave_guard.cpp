/*
 * Decides whether the canvas may be left while it holds unsaved changes. The confirm coroutine
 * checks the state, awaits the dialog and, if asked to, awaits the export before it answers. The
 * dialog closes with its choice as an integer, which the show coroutine turns back into the enum,
 * treating anything it does not recognise as a wish to stay. Both coroutines can be suspended for
 * as long as the user takes, so the context widget is checked again before the export.
 */
#include "features/business_infra/presentation/widgets/business_infra_leave_guard.h"

#include "common_widget/common_button.h"
#include "common_widget/common_svg.h"
#include "common_widget/dialogs/common_outlined_button.h"
#include "features/business_infra/presentation/providers/business_infra_providers.h"
#include "framework/navigation/dialog_route.h"
#include "framework/navigation/navigator.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/business_infra_texts.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"
#include "shared/toast/app_toast.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace {

constexpr QRgb kLeaveDangerLight = 0xFFEF4444;

// The choice travels through the route as a QVariant, so it is sent and compared as a plain int.
int leaveChoiceValue(BusinessInfraLeaveChoice choice) {
    return static_cast<int>(choice);
}

} // namespace

// Offers only the two ways out. Staying has no button: it is what the caller concludes when the
// dialog ends without one of these two values.
BusinessInfraUnsavedDialog::BusinessInfraUnsavedDialog(QWidget* parent)
    : DialogFrame(kWidth, parent) {
    setObjectName(QStringLiteral("businessInfraUnsavedDialog"));
    const BusinessInfraTexts& texts = AppLocalizations::orEnglish(this).businessInfraTexts();
    const AppThemeData& theme = ThemeController::themeOf(this);
    const AppSemanticColors& colors = appColors(this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(14);
    auto* head = new QHBoxLayout;
    head->setSpacing(10);
    head->addWidget(new CommonSvg(QStringLiteral("assets/svgs/business_infra/save.svg"), 20, 20,
                                  colors.accent));
    auto* title = new QLabel(texts.business_infra_unsaved_changes());
    QFont titleFont = AppTheme::font(theme, AppTextTheme().titleMedium);
    titleFont.setPixelSize(16);
    titleFont.setWeight(QFont::Bold);
    title->setFont(titleFont);
    head->addWidget(title, 1);
    column->addLayout(head);
    auto* message = new QLabel(texts.business_infra_unsaved_message());
    message->setWordWrap(true);
    message->setFont(AppTheme::font(theme, AppTextTheme().bodyMedium));
    column->addWidget(message);
    auto* row = new QHBoxLayout;
    row->setSpacing(10);
    // Takes the spare width on the left, so both buttons sit at the right edge.
    row->addStretch(1);
    // The dark theme has its own error colour; other themes use the fixed red.
    const QColor danger =
        theme.isDark() ? theme.colorScheme.error : QColor::fromRgba(kLeaveDangerLight);
    auto* discard = new CommonOutlinedButton(texts.business_infra_discard());
    discard->setBorderColor(danger);
    discard->setButtonWidth(120);
    discard->setButtonHeight(42);
    discard->setOnPressed(
        [this] { closeWith(leaveChoiceValue(BusinessInfraLeaveChoice::discard)); });
    auto* exportButton = new CommonButton(texts.business_infra_export_md());
    exportButton->setFixedSize(140, 42);
    exportButton->setOnPressed(
        [this] { closeWith(leaveChoiceValue(BusinessInfraLeaveChoice::exportMarkdown)); });
    row->addWidget(discard);
    row->addWidget(exportButton);
    column->addLayout(row);
}

QCoro::Task<BusinessInfraLeaveChoice> showBusinessInfraUnsavedDialog(QWidget* context) {
    Navigator* navigator = Navigator::of(context);
    // With nowhere to show the question, the answer is to stay, so edits are never left behind
    // unasked.
    if (!navigator) {
        co_return BusinessInfraLeaveChoice::stay;
    }
    auto* route = new DialogRoute(new BusinessInfraUnsavedDialog(context),
                                  QStringLiteral("business_infra_unsaved"));
    route->setDismissible(true);
    navigator->push(route);
    QCoro::Task<QVariant> pending = route->result();
    const QVariant result = co_await pending;
    // The type has to be checked before converting: an empty QVariant converts to 0, which is the
    // value of exportMarkdown, so a dismissal would start an export.
    if (result.typeId() != QMetaType::Int) {
        co_return BusinessInfraLeaveChoice::stay;
    }
    const int value = result.toInt();
    if (value == leaveChoiceValue(BusinessInfraLeaveChoice::exportMarkdown)) {
        co_return BusinessInfraLeaveChoice::exportMarkdown;
    }
    if (value == leaveChoiceValue(BusinessInfraLeaveChoice::discard)) {
        co_return BusinessInfraLeaveChoice::discard;
    }
    // An integer that matches neither button also counts as staying.
    co_return BusinessInfraLeaveChoice::stay;
}

// The container is held by reference across both waits, so it must outlive the returned task.
QCoro::Task<bool> confirmLeaveBusinessInfra(QWidget* context, ProviderContainer& container) {
    if (!container.read(businessInfraProvider).hasUnsavedChanges()) {
        co_return true;
    }
    // The widget may be destroyed while the dialog is open, and a raw pointer would not show that.
    const QPointer<QWidget> guard(context);
    const BusinessInfraTexts& texts = AppLocalizations::orEnglish(context).businessInfraTexts();
    QCoro::Task<BusinessInfraLeaveChoice> asked = showBusinessInfraUnsavedDialog(context);
    const BusinessInfraLeaveChoice choice = co_await asked;
    // Staying and discarding are answered here; only the export choice goes on past the switch.
    switch (choice) {
    case BusinessInfraLeaveChoice::stay:
        co_return false;
    case BusinessInfraLeaveChoice::discard:
        co_return true;
    case BusinessInfraLeaveChoice::exportMarkdown:
        break;
    }
    // If the screen went away during the question, nothing is written and leaving is not
    // confirmed.
    if (!guard) {
        co_return false;
    }
    // Read after the dialog has closed and kept as a copy, so the export gets the view as it was
    // when the user chose.
    const BusinessInfraCanvasTransform view =
        container.read(businessInfraViewTransformProvider).state();
    QCoro::Task<BusinessInfraIoResult> written =
        container.read(businessInfraProvider).exportToFile(view);
    const BusinessInfraIoResult result = co_await written;
    // Only a completed export allows leaving; every other result shows the error toast and keeps
    // the user on the canvas.
    if (result == BusinessInfraIoResult::exported) {
        AppToast::show(texts.business_infra_exported(), {.isSuccess = true});
        co_return true;
    }
    AppToast::show(texts.business_infra_export_failed(), {.isError = true});
    co_return false;
}
