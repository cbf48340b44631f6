#pragma once

#include "shared/main_layout/app_tab.h"

#include "framework/state/provider.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

// One section of the navigation.
struct NavigationItemModel {
    QString id;
    AppTab tab = AppTab::chat;
    QString icon;
    QString activeIcon;
    // The user needs any one of them (empty: none needed).
    QStringList permissions;
    // The permission list is not consulted.
    bool alwaysVisible = false;
    // Shown only while the company's PBX is configured.
    bool needsPbx = false;

    bool operator==(const NavigationItemModel&) const = default;

    // Whether the section may be shown for these permissions and PBX state.
    bool isAllowed(const QSet<QString>& permissionSet, bool pbxConfigured) const;
};

// The ten sections in display order; a new list on each call.
QList<NavigationItemModel> drawerModels();

// The sections the user may see, in the order of `models`. A user who only has
// conversations with outside companies sees chat and notifications alone.
QList<NavigationItemModel> visibleNavigationItems(const QList<NavigationItemModel>& models,
                                                  const QSet<QString>& permissionSet,
                                                  bool pbxConfigured, bool externalOnly);

// The permission set the sidebar decides by: the current permissions, or when there are
// none the role of the current company as the session lists it.
extern const Provider<QSet<QString>> sidebarPermissionSetProvider;
// The user has conversations with outside companies and no company of their own.
extern const Provider<bool> sidebarExternalOnlyProvider;
// The visible sections, recomputed when the session, permissions, company or PBX change.
extern const Provider<QList<NavigationItemModel>> visibleNavigationItemsProvider;
