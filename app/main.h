#pragma once

#include <functional>

class BinaryMessenger;
class QWidget;

// The application library's entry: builds the application inside the view the
// host offers and reaches the host and plug-ins only through `messenger`.
void appMain(QWidget* hostView, BinaryMessenger* messenger);

// What the host asks before its window closes or the program quits: true lets it go ahead
// now; false holds it, calling `proceed` later when every screen that keeps unsaved work
// agreed.
std::function<bool(std::function<void()> proceed)> appExitRequestHook();
