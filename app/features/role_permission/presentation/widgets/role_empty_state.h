#pragma once

#include <QWidget>

#include <memory>

class EmptyStateView;
class PermissionWidgetRef;
class ProviderContainer;
class QVBoxLayout;

// What the role list shows when the company has no role; the hint to create one only for
// holders of create_roles.
class RoleEmptyState : public QWidget {
    Q_OBJECT
public:
    explicit RoleEmptyState(ProviderContainer& container, QWidget* parent = nullptr);
    ~RoleEmptyState() override;

    EmptyStateView* view() const { return view_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void rebuild();

    std::unique_ptr<PermissionWidgetRef> permissions_;
    QVBoxLayout* layout_;
    EmptyStateView* view_ = nullptr;
};
