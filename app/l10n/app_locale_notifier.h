#pragma once

#include "l10n/app_locale.h"

#include "framework/state/notifier.h"
#include "framework/state/notifier_provider.h"

#include <QCoroTask>

#include <memory>

class SharedPrefUtils;

// The language the user chose, persisted in the `app_language` preference.
// The state is the stored code as it stands, even one without a catalogue (the
// localisation scope then shows English).
class AppLocaleNotifier : public Notifier<AppLocale> {
public:
    // Over the process-wide preferences store.
    AppLocaleNotifier();
    explicit AppLocaleNotifier(std::shared_ptr<SharedPrefUtils> prefs);
    ~AppLocaleNotifier() override;

    // Switches at once, then stores the language code and completes when the
    // store has written it. The current locale again changes and writes nothing.
    // A store error reaches the caller with the state already switched.
    QCoro::Task<void> setLocale(AppLocale locale);

protected:
    AppLocale build(Ref& ref) override;

private:
    AppLocale readInitial() const;

    std::shared_ptr<SharedPrefUtils> prefs_;
};

// Created on first read, kept while unwatched, gone with the session's container.
inline const NotifierProvider<AppLocaleNotifier> appLocaleProvider({.name = "appLocale"});
