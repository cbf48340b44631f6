#pragma once

#include "quick_create_fixture.h"

#include "framework/navigation/navigator.h"

#include <QWidget>

#include <memory>

// Quick creation on a navigator in a window of the given width; the roster is the five
// members of `sampleRoster`.
struct QuickCreateScreen : QuickCreateHarness {
    explicit QuickCreateScreen(int width = 1280);
    ~QuickCreateScreen();

    static QList<CompanyMember> sampleRoster();
    // Lets the roster load and the first frame run.
    void settleShown();
    template <class W> W* shown() const { return navigator->findChild<W*>(); }

    std::unique_ptr<Navigator> navigator;
    QWidget* home = nullptr;
};
