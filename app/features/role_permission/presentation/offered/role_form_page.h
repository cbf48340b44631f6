#pragma once

#include "features/role_permission/domain/entities/permission_group.h"
#include "features/role_permission/domain/entities/role_detail.h"
#include "features/role_permission/presentation/providers/role_management_state.h"
#include "features/role_permission/presentation/widgets/role_list_parts.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>
#include <vector>

class CommonButton;
class CommonCheckBox;
class CommonOutlinedButton;
class CommonTextField;
class PermissionTreeView;
class ProviderContainer;
class QVBoxLayout;
class RoleFormNotifier;
class SystemRoleDropdown;
class TextController;

// Creates a role (no role id) or edits one: its name, system type and permissions, ticked in
// a painted tree of groups, sub-groups and permissions. The tree is laid out once per
// catalogue; a tick repaints only the boxes whose state changed.
class RoleFormPage : public QWidget {
    Q_OBJECT
public:
    RoleFormPage(ProviderContainer& container, std::optional<QString> roleId = std::nullopt,
                 bool showSkipButton = false, QWidget* parent = nullptr);
    ~RoleFormPage() override;

    bool isEditMode() const { return roleId_.has_value(); }

    CommonTextField* nameField() const { return nameField_; }
    SystemRoleDropdown* typeDropdown() const { return typeDropdown_; }
    TextController* typeController() const { return typeController_; }
    CommonButton* submitButton() const { return submit_; }
    CommonOutlinedButton* skipButton() const { return skip_; }
    CommonCheckBox* selectAllBox() const { return selectAll_; }
    // The painted tree of groups, sub-groups and permissions; null before the form shows.
    PermissionTreeView* permissionTree() const { return tree_; }
    // The widget shown in place of the form while it loads or failed; null with the form.
    QWidget* stateWidget() const { return stateWidget_; }
    // How many boxes the last change of ticks repainted.
    int lastRefreshedBoxes() const { return lastRefreshed_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void refresh();
    void refreshContent();
    void showState(QWidget* widget);
    void buildForm(const QList<PermissionGroup>& catalogue);
    PermissionTreeView* buildGroupsSection();
    void refreshTicks();
    QCoro::Task<void> handleSubmit();
    void onCreation(const RoleManagementState& state);
    void onUpdate(const RoleManagementState& state);
    void replaceWithCompanyPage();
    void retranslate();
    RoleFormNotifier& form() const;

    ProviderContainer& container_;
    std::optional<QString> roleId_;
    bool showSkip_;
    QString title_;
    QVBoxLayout* body_;
    QWidget* stateWidget_ = nullptr;
    QWidget* formWidget_ = nullptr;
    CommonTextField* nameField_ = nullptr;
    TextController* typeController_;
    SystemRoleDropdown* typeDropdown_ = nullptr;
    CommonButton* submit_ = nullptr;
    CommonOutlinedButton* skip_ = nullptr;
    CommonCheckBox* selectAll_ = nullptr;
    PermissionTreeView* tree_ = nullptr;
    QList<PermissionGroup> catalogue_;
    const PermissionGroup* builtFor_ = nullptr;
    std::optional<QString> companyId_;
    bool filled_ = false;
    role_list_parts::SerialRebuild serialRebuild_;
    bool updateWasLoading_ = false;
    int lastRefreshed_ = 0;
    QPointer<QWidget> pageTitle_;
};
