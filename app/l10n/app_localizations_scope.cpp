#include "l10n/app_localizations_scope.h"

#include "l10n/app_localizations.h"
#include "l10n/app_localizations_delegate.h"

#include <QApplication>
#include <QEvent>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QWidget>

namespace {

// Scopes by host widget, and the application scopes in creation order (the last
// one serves widgets outside every scope). UI thread only.
QHash<const QWidget*, AppLocalizationsScope*>& scopesByHost() {
    static QHash<const QWidget*, AppLocalizationsScope*> scopes;
    return scopes;
}

QList<AppLocalizationsScope*>& applicationScopes() {
    static QList<AppLocalizationsScope*> scopes;
    return scopes;
}

void tellEveryWidget() {
    // QWidget passes LanguageChange on to its children, so the top levels suffice.
    QList<QPointer<QWidget>> windows;
    const QWidgetList topLevels = QApplication::topLevelWidgets();
    for (QWidget* window : topLevels) {
        if (window->windowType() != Qt::Desktop) {
            windows.append(window);
        }
    }
    for (const QPointer<QWidget>& window : windows) {
        if (window) {
            QEvent event(QEvent::LanguageChange);
            QCoreApplication::sendEvent(window, &event);
        }
    }
}

} // namespace

AppLocalizationsScope::AppLocalizationsScope(QWidget* host, Kind kind)
    : QObject(host), host_(host), resolved_(AppLocale::english()),
      localizations_(AppLocalizationsDelegate().load(AppLocale::english())) {
    setObjectName(QStringLiteral("appLocalizationsScope"));
    scopesByHost().insert(host_, this);
    if (kind == Kind::Application) {
        applicationScopes().append(this);
    }
}

AppLocalizationsScope::~AppLocalizationsScope() {
    scopesByHost().remove(host_);
    applicationScopes().removeAll(this);
}

AppLocalizationsScope* AppLocalizationsScope::nearest(const QWidget* widget) {
    const auto& scopes = scopesByHost();
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        if (AppLocalizationsScope* scope = scopes.value(w)) {
            return scope;
        }
    }
    const auto& fallbacks = applicationScopes();
    return fallbacks.isEmpty() ? nullptr : fallbacks.last();
}

void AppLocalizationsScope::setLocale(const AppLocale& requested) {
    // The loader is only ever asked for a supported locale.
    const AppLocale chosen = AppLocalizationsDelegate::resolve(requested);
    if (chosen == resolved_) {
        return;
    }
    resolved_ = chosen;
    localizations_ = AppLocalizationsDelegate().load(chosen);
    tellEveryWidget();
    emit localeChanged();
}
