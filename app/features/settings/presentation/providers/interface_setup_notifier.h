#pragma once

#include "features/settings/domain/entities/app_setting_options.h"

#include "framework/state/notifier.h"

#include <QCoroTask>
#include <QString>

#include <memory>
#include <optional>

class ProviderContainer;
class SharedPrefUtils;

struct InterfaceSetupState {
    // Shown now: the saved theme, or the one being previewed.
    AppInterfaceTheme theme = AppInterfaceTheme::system;
    // The saved theme.
    AppInterfaceTheme baselineTheme = AppInterfaceTheme::system;
    bool isLoading = false;
    std::optional<QString> error;

    bool operator==(const InterfaceSetupState&) const = default;
};

// The theme: a preview the whole application shows at once, saved to the account and then
// to the device (`theme_mode`) by update().
class InterfaceSetupNotifier : public Notifier<InterfaceSetupState> {
public:
    static constexpr char logName[] = "InterfaceSetupNotifier";
    static constexpr char prefKey[] = "theme_mode";
    static constexpr char serverKey[] = "theme";

    explicit InterfaceSetupNotifier(std::shared_ptr<SharedPrefUtils> prefs);

    void selectTheme(AppInterfaceTheme theme);
    // Back to the saved theme; nothing when no preview is shown.
    void cancelPreview();
    // True when the account and the device both took the shown theme.
    QCoro::Task<bool> update();
    // The account's value at sign-in; an unknown value changes nothing.
    QCoro::Task<void> applyRemoteTheme(QString value);
    // False once the container disposed this notifier (a sheet outliving its session).
    LifetimeToken lifetime() const { return guard(); }

protected:
    InterfaceSetupState build(Ref& ref) override;

private:
    InterfaceSetupState readState() const;
    QCoro::Task<bool> persistTheme(AppInterfaceTheme theme);

    ProviderContainer* container_ = nullptr;
    std::shared_ptr<SharedPrefUtils> prefs_;
};
