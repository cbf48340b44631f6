#pragma once

#include "shared/main_layout/app_tab.h"

#include "framework/state/notifier.h"
#include "framework/state/notifier_provider.h"
#include "framework/state/provider.h"

// The section shown by the main layout; a new session starts on chat, and a conversation
// opened from anywhere shows chat.
class SelectedTabNotifier : public Notifier<AppTab> {
public:
    void select(AppTab tab) { setState(tab); }

protected:
    AppTab build(Ref& ref) override;
};

// Whether the wide sidebar shows labels; a new session starts collapsed.
class SidebarExpandedNotifier : public Notifier<bool> {
public:
    void set(bool expanded) { setState(expanded); }
    void toggle() { setState(!state()); }

protected:
    bool build(Ref&) override { return false; }
};

extern const NotifierProvider<SelectedTabNotifier> selectedTabProvider;
extern const NotifierProvider<SidebarExpandedNotifier> sidebarExpandedProvider;

// Whether live updates are impaired (offline, or a live-update source failed).
extern const Provider<bool> liveUpdatesDegradedProvider;
