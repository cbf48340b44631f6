/*
 * Keeps three things in step: the select's options, the text controller and the form's key. A pick
 * writes the role's name into the controller and hands its key to onChanged_; any change of the
 * controller's text, from here or from the form, comes back through showValue to the select. The
 * options arrive separately from systemRoleListProvider through apply.
 */
#include "features/role_permission/presentation/widgets/system_role_dropdown.h"

#include "common_widget/dropdowns/common_select_dropdown.h"
#include "common_widget/fields/text_controller.h"
#include "features/role_permission/presentation/role_providers.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "l10n/app_localizations_ext.h"
#include "shared/toast/app_toast.h"

#include <QEvent>
#include <QVBoxLayout>

SystemRoleDropdown::SystemRoleDropdown(ProviderContainer& container,
                                       std::function<void(const QString&)> onChanged,
                                       TextController* controller, QWidget* parent)
    : QWidget(parent), onChanged_(std::move(onChanged)),
      internalController_(new TextController(this)),
      controller_(controller ? controller : internalController_),
      select_(new CommonSelectDropdown(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(select_);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Focus given to this wrapper goes on to the select, the part that can use it.
    setFocusProxy(select_);
    select_->setHint(AppLocalizations::orEnglish(this).role());
    select_->setFieldWidth(std::nullopt);
    select_->setBorderWidth(0.6);
    select_->setOnChanged([this](const CommonSelectOption& option) {
        // The name shows at once; the form keeps the key.
        controller_->setText(option.label);
        if (onChanged_) {
            onChanged_(option.id);
        }
    });
    // A name the form sets shows at once, also before the roles have loaded.
    connect(controller_, &TextController::changed, this, [this] { showValue(); });
    // The connection reports later changes only, so a text already in the controller is shown
    // here.
    showValue();
    container.listen(
        systemRoleListProvider, this,
        [this](const AsyncValue<QList<SystemRoleType>>& roles) { apply(roles); }, true);
}

// A controller passed in may outlive this widget, so its signal is cut before the members go. The
// QPointer is null if the controller was destroyed first.
SystemRoleDropdown::~SystemRoleDropdown() {
    if (controller_) {
        disconnect(controller_, nullptr, this, nullptr);
    }
}

void SystemRoleDropdown::apply(const AsyncValue<QList<SystemRoleType>>& roles) {
    QList<CommonSelectOption> options;
    // Only a settled value fills the list; while loading or after an error it is emptied, even if
    // an earlier value is still held.
    if (roles.hasValue() && !roles.isLoading() && !roles.hasError()) {
        for (const SystemRoleType& role : roles.value()) {
            options.append({role.key, role.name, {}});
        }
    }
    select_->setOptions(options);
    select_->setIsLoading(roles.isLoading());
    const bool failed = roles.hasError() && !roles.isLoading();
    // One toast per failure: a second error in a row stays silent, but a reload sets failed_ back
    // to false, so error, loading, error shows two.
    if (failed && !failed_) {
        const AppLocalizations& texts = AppLocalizations::orEnglish(this);
        AppToast::Options toast;
        toast.isError = true;
        AppToast::show(AppLocalizationsExt::resolve_error(texts, roles.error().exception,
                                                          texts.failed_to_load()),
                       toast);
    }
    failed_ = failed;
}

void SystemRoleDropdown::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        select_->setHint(AppLocalizations::orEnglish(this).role());
    }
    QWidget::changeEvent(event);
}

void SystemRoleDropdown::showValue() {
    select_->setValue(controller_ ? controller_->text() : QString());
}
