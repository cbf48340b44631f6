#pragma once

#include "features/settings/domain/entities/app_setting_options.h"

#include "framework/state/notifier.h"

#include <QCoroTask>
#include <QString>

#include <memory>
#include <optional>

class ProviderContainer;
class SettingsRepository;

struct LanguageState {
    // The card chosen on the sheet.
    AppLanguageOption selected = AppLanguageOption::international;
    // The language in force when the sheet opened (or was last saved).
    AppLanguageOption initial = AppLanguageOption::international;
    bool isLoading = false;
    // A message, or the key "could_not_save_language".
    std::optional<QString> error;

    bool operator==(const LanguageState&) const = default;
};

// The language sheet's choice: saved to the account first, then the interface switches.
// Lives only while the sheet shows it, so every opening starts from the current language.
// Closing the sheet before the account answers leaves the interface as it was even when the
// account took the change; the next sign-in applies the account's value.
class LanguageNotifier : public Notifier<LanguageState> {
public:
    static constexpr char logName[] = "LanguageNotifier";
    static constexpr char serverKey[] = "language";

    void select(AppLanguageOption option);
    QCoro::Task<bool> update();

protected:
    LanguageState build(Ref& ref) override;

private:
    ProviderContainer* container_ = nullptr;
    std::shared_ptr<SettingsRepository> repository_;
};
