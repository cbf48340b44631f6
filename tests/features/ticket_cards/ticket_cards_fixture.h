#pragma once

#include "framework/navigation/navigator.h"
#include "framework/state/provider_container.h"

#include <QCoroTask>

#include <functional>
#include <memory>

class AppLocalizationsScope;

// Waits on the event loop until `done` holds (false after `maxWaitMs`).
bool waitFor(const std::function<bool()>& done, int maxWaitMs = 5000);

// A navigator window of the given width with its own language scope, for sheets opened from
// its home page; light theme unless a test switches.
struct TicketCardsScreen {
    explicit TicketCardsScreen(int width = 1280);
    ~TicketCardsScreen();

    template <class W> W* shown() const { return navigator->findChild<W*>(); }
    void useMyanmar();

    ProviderContainer container;
    std::unique_ptr<Navigator> navigator;
    QWidget* home = nullptr;
    AppLocalizationsScope* language = nullptr;
};

// Switches the theme for one scope and back to light after it.
struct ThemeFor {
    explicit ThemeFor(bool dark);
    ~ThemeFor();
};
