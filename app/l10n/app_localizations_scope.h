#pragma once

#include "l10n/app_locale.h"

#include <QObject>

#include <memory>

class AppLocalizations;
class QWidget;

// Provides the catalogue to a widget and everything below it
// (AppLocalizations::of). The application scope also serves top-level windows
// and dialogs that are not parented below any scope.
//
// On a change of language it swaps the catalogue and sends QEvent::LanguageChange
// to every widget, as Qt does for an installed translator; widgets set their
// texts in a retranslate step run from the constructor and from
// changeEvent(QEvent::LanguageChange).
class AppLocalizationsScope : public QObject {
    Q_OBJECT
public:
    enum class Kind { Application, Local };

    // A child of `host`; starts in English.
    explicit AppLocalizationsScope(QWidget* host, Kind kind = Kind::Application);
    ~AppLocalizationsScope() override;

    // The scope above `widget` (itself included), else the application scope, else null.
    static AppLocalizationsScope* nearest(const QWidget* widget);

    const AppLocalizations& localizations() const { return *localizations_; }
    // The supported locale in use.
    const AppLocale& locale() const { return resolved_; }

    // Takes the supported locale that stands for `requested` (English when none
    // does); when that changes the language, swaps the catalogue, tells every
    // widget and emits localeChanged().
    void setLocale(const AppLocale& requested);

signals:
    void localeChanged();

private:
    QWidget* host_;
    AppLocale resolved_;
    std::unique_ptr<const AppLocalizations> localizations_;
};
