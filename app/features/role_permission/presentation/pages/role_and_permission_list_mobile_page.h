/*
 * Declares the phone-style role page: a fixed frame of app bar, content area and create entry, in
 * which rebuilds replace just the content.
 */
#pragma once

#include "features/role_permission/presentation/widgets/role_list_parts.h"

#include <QWidget>

#include <memory>

class CommonAppBar;
class PermissionGate;
class PermissionWidgetRef;
class ProviderContainer;
class QVBoxLayout;

// The roles of the current company as a page of its own, with "Create Role" at the bottom.
class RoleAndPermissionListMobilePage : public QWidget {
    Q_OBJECT
public:
    explicit RoleAndPermissionListMobilePage(ProviderContainer& container,
                                             QWidget* parent = nullptr);
    ~RoleAndPermissionListMobilePage() override;

    PermissionGate* createEntry() const { return createEntry_; }
    // The widget is deleted and replaced on a rebuild, so callers should ask again rather than
    // keep the pointer.
    QWidget* content() const { return content_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void rebuild();
    void rebuildContent();
    void retranslate();

    ProviderContainer& container_;
    // Holds the rebuild callback for permission changes, which captures this page, and therefore
    // must not outlive it.
    std::unique_ptr<PermissionWidgetRef> permissions_;
    CommonAppBar* appBar_;
    QVBoxLayout* contentLayout_;
    QWidget* content_ = nullptr;
    role_list_parts::SerialRebuild serialRebuild_;
    PermissionGate* createEntry_ = nullptr;
};
