#pragma once

#include <QString>

#include <functional>

class MyApp;
class ProviderContainer;
class QWidget;
class StillBackend;

// The token usage page over 15 members, a member's usage sheet with 30 days of consumption,
// and the token policy page with each policy chosen (light and dark, English and Myanmar);
// first the token usage page's picture that the token policy's preview shows
// (assets/images/token_policy_preview.png). Serves its own members; leaves the pages closed.
bool saveTokenUsageShots(QWidget& window, MyApp& app, ProviderContainer& container,
                         StillBackend& backend,
                         const std::function<bool(QWidget&, const QString&)>& save);
