#pragma once

#include <QString>

#include <functional>

class MyApp;
class ProviderContainer;
class QWidget;
class StillBackend;

// The "Chat & Report" page at 1280 × 800, 1920 × 1080 and 420 px wide, and the mobile search
// page with hits, and the chat and report tabs of a company whose first list could not be
// read, light and dark, English and Myanmar. `dropToast` takes down the failure's toast, which
// the still clock would keep over every later picture. Leaves the window at its size.
bool saveChatReportShots(QWidget& window, MyApp& app, ProviderContainer& container,
                         StillBackend& backend, const std::function<void()>& dropToast,
                         const std::function<bool(QWidget&, const QString&)>& save);
