#include "features/role_permission/presentation/offered/role_form_page.h"

#include "common_widget/app_loading_indicator.h"
#include "common_widget/buttons/common_check_box.h"
#include "common_widget/common_button.h"
#include "common_widget/common_button_task.h"
#include "common_widget/common_svg.h"
#include "common_widget/dialogs/common_outlined_button.h"
#include "common_widget/fields/common_text_field.h"
#include "common_widget/fields/text_controller.h"
#include "common_widget/scaffold/common_app_bar.h"
#include "common_widget/views/disconnected_view.h"
#include "features/auth/presentation/session_providers.h"
#include "features/company/presentation/offered/company_page.h"
#include "features/role_permission/presentation/providers/enhanced_role_creation_notifier.h"
#include "features/role_permission/presentation/providers/role_update_notifier.h"
#include "features/role_permission/presentation/role_form_notifier.h"
#include "features/role_permission/presentation/role_providers.h"
#include "features/role_permission/presentation/widgets/permission_tree_view.h"
#include "features/role_permission/presentation/widgets/role_form_error_widget.h"
#include "features/role_permission/presentation/widgets/role_list_parts.h"
#include "features/role_permission/presentation/widgets/system_role_dropdown.h"
#include "framework/navigation/navigator.h"
#include "framework/navigation/page_route.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/role_permission_texts.h"
#include "l10n/texts/ticket_template_texts.h"
#include "shared/theme/app_fonts.h"
#include "shared/toast/app_toast.h"
#include "utils/layout/screen_size_util.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace {

CommonCheckBox* roleFormBox(const QString& text, std::function<void()> onTap) {
    // One line: a wrapped label in a narrow tree column was cut to half its lines.
    auto* label = new QLabel(text);
    return new CommonCheckBox(false, std::move(onTap), label);
}

} // namespace

RoleFormPage::RoleFormPage(ProviderContainer& container, std::optional<QString> roleId,
                           bool showSkipButton, QWidget* parent)
    : QWidget(parent), container_(container), roleId_(std::move(roleId)), showSkip_(showSkipButton),
      body_(new QVBoxLayout), typeController_(new TextController(this)) {
    setObjectName(QStringLiteral("roleFormPage"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* appBar = new CommonAppBar;
    pageTitle_ = appBar;
    layout->addWidget(appBar);
    body_->setContentsMargins(24, 16, 24, 16);
    layout->addLayout(body_, 1);
    retranslate();

    const auto onChange = [this] { refresh(); };
    container_.listen(permissionGroupsProvider, this, onChange);
    container_.listen(roleFormProvider, this, [this] { refreshTicks(); });
    if (roleId_) {
        container_.listen(auth::currentCompanyProvider, this, onChange);
        container_.listen(roleDetailProvider(*roleId_), this, onChange);
        container_.listen(roleUpdateProvider, this,
                          [this](const RoleManagementState& state) { onUpdate(state); });
        updateWasLoading_ = container_.read(roleUpdateProvider).state().isLoading;
    } else {
        container_.listen(enhancedRoleCreationProvider, this,
                          [this](const RoleManagementState& state) { onCreation(state); });
    }
    refresh();
}

RoleFormPage::~RoleFormPage() = default;

RoleFormNotifier& RoleFormPage::form() const {
    return container_.read(roleFormProvider);
}

void RoleFormPage::retranslate() {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    if (auto* appBar = qobject_cast<CommonAppBar*>(pageTitle_.data())) {
        appBar->setTitle(roleId_ ? texts.rolePermissionTexts().role_edit_title()
                                 : texts.rolePermissionTexts().role_create_title());
    }
}

void RoleFormPage::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
    QWidget::changeEvent(event);
}

void RoleFormPage::showState(QWidget* widget) {
    if (formWidget_) {
        formWidget_->setVisible(widget == nullptr);
    }
    if (stateWidget_) {
        stateWidget_->deleteLater();
        stateWidget_->hide();
    }
    stateWidget_ = widget;
    if (widget) {
        body_->addWidget(widget, 1);
    }
}

void RoleFormPage::refresh() {
    serialRebuild_.run([this] { refreshContent(); });
}

void RoleFormPage::refreshContent() {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    if (roleId_) {
        const AsyncValue<std::optional<Company>> company =
            container_.read(auth::currentCompanyProvider);
        if (company.isLoading()) {
            showState(AppLoadingIndicator::centered());
            return;
        }
        if (company.hasError()) {
            const auto retry = [this] { container_.invalidate(auth::currentCompanyProvider); };
            if (DisconnectedView::matches(company.error())) {
                showState(new DisconnectedView(retry));
            } else {
                auto* box = new QWidget;
                auto* column = new QVBoxLayout(box);
                column->addStretch();
                auto* message =
                    new QLabel(texts.rolePermissionTexts().role_error_loading_company() +
                               company.error().message);
                message->setAlignment(Qt::AlignCenter);
                column->addWidget(message);
                auto* again = new CommonButton(texts.retry());
                again->setOnPressed(retry);
                column->addWidget(again, 0, Qt::AlignHCenter);
                column->addStretch();
                showState(box);
            }
            return;
        }
        if (!company.value() || !company.value()->id || company.value()->id->isEmpty()) {
            showState(AppLoadingIndicator::centered());
            QTimer::singleShot(0, this, [this] { replaceWithCompanyPage(); });
            return;
        }
        companyId_ = company.value()->id;
        const AsyncValue<RoleDetail>& role = container_.read(roleDetailProvider(*roleId_)).state();
        if (role.isLoading()) {
            showState(AppLoadingIndicator::centered());
            return;
        }
        if (role.hasError()) {
            const QString id = *roleId_;
            showState(new RoleFormErrorWidget(
                role.error(), RoleFormErrorWidget::retryUnlessDenied(role.error(), [this, id] {
                    container_.invalidate(roleDetailProvider(id));
                })));
            return;
        }
    }
    const AsyncValue<QList<PermissionGroup>>& catalogue =
        container_.read(permissionGroupsProvider).state();
    if (catalogue.isLoading()) {
        showState(AppLoadingIndicator::centered());
        return;
    }
    if (catalogue.hasError()) {
        showState(new RoleFormErrorWidget(
            catalogue.error(), RoleFormErrorWidget::retryUnlessDenied(catalogue.error(), [this] {
                container_.invalidate(permissionGroupsProvider);
            })));
        return;
    }
    buildForm(catalogue.value());
    showState(nullptr);
    if (!roleId_ && form().state().selectedPermissions.isEmpty()) {
        QTimer::singleShot(0, this, [this] { form().initializeForCreate(catalogue_); });
    }
    if (roleId_ && !form().state().isEditInitialized && !filled_) {
        filled_ = true;
        const RoleDetail role = container_.read(roleDetailProvider(*roleId_)).state().value();
        QTimer::singleShot(0, this, [this, role] {
            nameField_->setText(role.name);
            form().initializeForEdit(role, catalogue_);
            if (const std::optional<SystemRoleType> type =
                    SystemRoleType::fromKey(role.systemType)) {
                typeController_->setText(type->name);
            }
        });
    }
}

void RoleFormPage::buildForm(const QList<PermissionGroup>& catalogue) {
    if (formWidget_ && catalogue.constData() == builtFor_ &&
        catalogue.size() == catalogue_.size()) {
        return;
    }
    const QString keptName = nameField_ ? nameField_->text() : QString();
    delete formWidget_;
    tree_ = nullptr;
    catalogue_ = catalogue;
    builtFor_ = catalogue_.constData();
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    const bool desktop = ScreenSizeUtil::isDesktopSize(this);

    nameField_ = new CommonTextField;
    nameField_->setLabelText(texts.rolePermissionTexts().role_name_label());
    nameField_->setHintText(texts.rolePermissionTexts().role_name_hint());
    nameField_->setText(keptName);
    typeDropdown_ = new SystemRoleDropdown(
        container_,
        [this](const QString& key) {
            form().setSelectedSystemType(SystemRoleType::fromKey(key), catalogue_);
        },
        typeController_);
    auto* typeColumn = new QWidget;
    auto* typeLayout = new QVBoxLayout(typeColumn);
    typeLayout->setContentsMargins(0, 0, 0, 0);
    typeLayout->addWidget(new QLabel(texts.role_permission_access_for()));
    typeLayout->addWidget(typeDropdown_);

    selectAll_ = roleFormBox(texts.select_all(), [this] {
        form().toggleSelectAll(catalogue_, !form().areAllPermissionsSelected(catalogue_));
    });

    auto* fields = new QWidget;
    auto* column = new QVBoxLayout(fields);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    if (desktop) {
        auto* row = new QHBoxLayout;
        row->addWidget(nameField_, 1, Qt::AlignBottom);
        row->addWidget(typeColumn, 1);
        column->addLayout(row);
    } else {
        column->addWidget(nameField_);
        column->addWidget(typeColumn);
    }
    column->addWidget(selectAll_);
    tree_ = buildGroupsSection();
    column->addWidget(tree_);
    column->addStretch();
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(fields);

    submit_ = new CommonButton(roleId_ ? texts.update() : texts.create());
    // Busy from the press until the save has ended.
    setOnPressedTask(*submit_, [this] { return handleSubmit(); });
    submit_->setFixedHeight(48);
    if (showSkip_) {
        skip_ = new CommonOutlinedButton(texts.role_skip());
        skip_->setOnPressed([this] {
            if (Navigator* navigator = Navigator::of(this)) {
                navigator->pop();
            }
        });
        skip_->setFixedHeight(48);
    } else {
        skip_ = nullptr;
    }

    formWidget_ = new QWidget;
    auto* outer = new QVBoxLayout(formWidget_);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* buttons = new QHBoxLayout;
    if (desktop) {
        auto* halves = new QHBoxLayout;
        halves->addWidget(scroll, 1);
        const int side = qBound(160, int(ScreenSizeUtil::getScreenHeight(this) * 0.4), 420);
        auto* art =
            new CommonSvg(QStringLiteral("assets/svgs/role_permission_icon.svg"), side, side);
        halves->addWidget(art, 1, Qt::AlignCenter);
        outer->addLayout(halves, 1);
        submit_->setFixedWidth(200);
        buttons->addStretch();
        buttons->addWidget(submit_);
        if (skip_) {
            skip_->setMaximumWidth(200);
            buttons->addWidget(skip_);
        }
        outer->addLayout(buttons);
    } else {
        outer->addWidget(scroll, 1);
        outer->addWidget(submit_);
        if (skip_) {
            outer->addWidget(skip_);
        }
    }
    body_->addWidget(formWidget_, 1);
    const RoleManagementState& write = roleId_
                                           ? container_.read(roleUpdateProvider).state()
                                           : container_.read(enhancedRoleCreationProvider).state();
    submit_->setIsLoading(write.isLoading);
    lastRefreshed_ = 0;
    selectAll_->setDimmed(true);
    refreshTicks();
}

PermissionTreeView* RoleFormPage::buildGroupsSection() {
    auto* tree = new PermissionTreeView;
    tree->setCatalogue(
        catalogue_,
        AppLocalizations::orEnglish(this).ticketTemplateTexts().ticket_template_all_audiences());
    tree->onGroupTapped = [this](int g) {
        const PermissionGroup& target = catalogue_[g];
        form().toggleAllForGroup(target, !form().areAllGroupPermissionsSelected(target));
    };
    tree->onSubGroupTapped = [this](int g, int s) {
        const PermissionSubGroup& target = catalogue_[g].subGroups[s];
        form().toggleAllForSubGroup(target, !form().areAllSubGroupPermissionsSelected(target));
    };
    tree->onPermissionTapped = [this](const QString& id) {
        form().togglePermission(id, !form().state().isTicked(id));
    };
    return tree;
}

void RoleFormPage::refreshTicks() {
    if (!formWidget_ || !tree_) {
        return;
    }
    const RoleFormState& state = form().state();
    int changed = tree_->applyTicks(state);
    const bool all = form().areAllPermissionsSelected(catalogue_);
    if (selectAll_->value() != all) {
        selectAll_->setValue(all);
        selectAll_->setDimmed(!all);
        ++changed;
    }
    lastRefreshed_ = changed;
}

QCoro::Task<void> RoleFormPage::handleSubmit() {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    const QString name = nameField_->text().trimmed();
    if (name.isEmpty()) {
        nameField_->setErrorText(texts.rolePermissionTexts().role_name_required());
        nameField_->setShowError(true);
        co_return;
    }
    nameField_->setShowError(false);
    const RoleFormState& state = form().state();
    const std::optional<QString> type =
        state.selectedSystemType ? std::optional(state.selectedSystemType->key) : std::nullopt;
    if (!roleId_) {
        auto& creation = container_.read(enhancedRoleCreationProvider);
        QCoro::Task<void> creating =
            creation.createRoleFromForm(state.selectedPermissions, name, type);
        co_await creating;
        co_return;
    }
    if (!container_.read(permissionGroupsProvider).state().hasValue()) {
        AppToast::show(texts.rolePermissionTexts().role_permission_groups_not_loaded(),
                       {.isError = true});
        co_return;
    }
    const QStringList slugs = form().getAllSelectedPermissionSlugs(catalogue_);
    if (slugs.isEmpty()) {
        AppToast::show(texts.rolePermissionTexts().role_select_one_permission(), {.isError = true});
        co_return;
    }
    QCoro::Task<void> updating =
        container_.read(roleUpdateProvider)
            .updateRole(companyId_.value_or(QString()), name, slugs, *roleId_, type);
    co_await updating;
}

void RoleFormPage::onCreation(const RoleManagementState& state) {
    if (submit_) {
        submit_->setIsLoading(state.isLoading);
    }
    if (state.isLoading) {
        return;
    }
    auto& creation = container_.read(enhancedRoleCreationProvider);
    if (state.needsCompany) {
        creation.clearMessages();
        replaceWithCompanyPage();
        return;
    }
    if (!state.successMessage) {
        if (state.error) {
            AppToast::show(*state.error, {.isError = true});
            creation.clearMessages();
        }
        return;
    }
    AppToast::show(AppLocalizations::orEnglish(this).rolePermissionTexts().role_created());
    creation.clearMessages();
    if (Navigator* navigator = Navigator::of(this)) {
        navigator->pop();
    }
}

void RoleFormPage::onUpdate(const RoleManagementState& state) {
    if (submit_) {
        submit_->setIsLoading(state.isLoading);
    }
    const bool wasLoading = updateWasLoading_;
    updateWasLoading_ = state.isLoading;
    if (!wasLoading || state.isLoading) {
        return;
    }
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    if (!state.successMessage) {
        AppToast::show(state.error.value_or(texts.rolePermissionTexts().role_update_failed()),
                       {.isError = true});
        return;
    }
    AppToast::show(texts.rolePermissionTexts().role_updated());
    if (Navigator* navigator = Navigator::of(this)) {
        navigator->pop(true);
    }
}

void RoleFormPage::replaceWithCompanyPage() {
    if (Navigator* navigator = Navigator::of(this)) {
        navigator->pushReplacement(new PageRoute(new CompanyPage(container_, false)));
    }
}
