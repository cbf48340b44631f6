#pragma once

#include "framework/state/async_value.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class ProviderContainer;

// What the role pages share.
namespace role_list_parts {

// Runs a page's rebuild so that a call made while it runs (reading a provider may bring it up
// to date and call back) runs it once more afterwards, instead of replacing the content in the
// middle of building it.
class SerialRebuild {
public:
    void run(const std::function<void()>& build);

private:
    bool running_ = false;
    bool again_ = false;
};

// The desktop page's text for a system type: "-" when missing or empty, the type's name when
// known, else the key capitalised.
QString desktopSystemTypeText(const std::optional<QString>& key);
// The mobile page's: the type's name when known, else the key capitalised ("" stays ""); "-"
// only when missing.
QString mobileSystemTypeText(const std::optional<QString>& key);

// The no-connection view with `onRetry`, else the list error view: the message and "Retry".
QWidget* errorState(const AsyncError& error, const QString& message, std::function<void()> onRetry);
// A framed box: "No company selected" and how to get one.
QWidget* noCompanyState(QWidget* context);

// Opens the role form (create without an id) and reads the role list again at once.
void openRoleForm(QWidget* context, ProviderContainer& container,
                  const std::optional<QString>& roleId);

} // namespace role_list_parts
