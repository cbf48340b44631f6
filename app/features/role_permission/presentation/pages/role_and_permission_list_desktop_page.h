#pragma once

#include "features/role_permission/presentation/widgets/role_list_parts.h"

#include <QWidget>

#include <memory>

class PermissionGate;
class PermissionWidgetRef;
class ProviderContainer;
class QVBoxLayout;
class ReusableTable;

// The roles of the current company as the settings hub shows them in its detail pane: a table
// at desktop size, else a column of cards (without the create entry).
class RoleAndPermissionListDesktopPage : public QWidget {
    Q_OBJECT
public:
    explicit RoleAndPermissionListDesktopPage(ProviderContainer& container,
                                              QWidget* parent = nullptr);
    ~RoleAndPermissionListDesktopPage() override;

    // What is shown now; null when not.
    ReusableTable* table() const { return table_; }
    PermissionGate* createEntry() const { return createEntry_; }
    QWidget* content() const { return content_; }

protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuild();
    void rebuildContent();
    QWidget* buildDesktopView();
    QWidget* buildMobileView();
    QWidget* buildList(bool desktop);

    ProviderContainer& container_;
    std::unique_ptr<PermissionWidgetRef> permissions_;
    QVBoxLayout* layout_;
    QWidget* content_ = nullptr;
    role_list_parts::SerialRebuild serialRebuild_;
    ReusableTable* table_ = nullptr;
    PermissionGate* createEntry_ = nullptr;
    bool builtDesktop_ = false;
    bool showsList_ = false;
};
