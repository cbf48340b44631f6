#pragma once

#include "features/role_permission/domain/entities/system_role_type.h"
#include "framework/state/async_value.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>

class CommonSelectDropdown;
class ProviderContainer;
class TextController;

// The "Role" drop-down of the role form: one of the company's system role types. The
// controller holds the chosen role's name and is shared with the form, which may set it;
// picking reports the role's key.
class SystemRoleDropdown : public QWidget {
    Q_OBJECT
public:
    // `controller` is not owned; null: the dropdown's own.
    SystemRoleDropdown(ProviderContainer& container, std::function<void(const QString&)> onChanged,
                       TextController* controller = nullptr, QWidget* parent = nullptr);
    ~SystemRoleDropdown() override;

    CommonSelectDropdown* select() const { return select_; }
    TextController* controller() const { return controller_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void apply(const AsyncValue<QList<SystemRoleType>>& roles);
    void showValue();

    std::function<void(const QString&)> onChanged_;
    TextController* internalController_;
    QPointer<TextController> controller_;
    CommonSelectDropdown* select_;
    bool failed_ = false;
};
