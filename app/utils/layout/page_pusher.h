#pragma once

#include <functional>

class QWidget;

struct PagePusherOptions {
    // Called right after the navigation is requested, not when the page closes.
    std::function<void()> callback;
    // Replace the current route instead of pushing over it.
    bool pushAndReplace = false;
    // Leave the page alone on the stack.
    bool removeBackStacks = false;
};

// Shows `page` (taken over) as a full page on the navigator of `context`.
// Without a navigator the page is deleted and nothing else happens.
void pagePusher(QWidget* context, QWidget* page, const PagePusherOptions& options = {});

// `context` lies in a route that is not the first of its navigator.
bool isPushedRoute(const QWidget* context);
