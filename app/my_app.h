#pragma once

#include <QWidget>

#include <memory>

class AppLocalizationsScope;
class AppSessionScope;
class Navigator;
class ProviderContainer;
namespace faultwick {
class ReportNavigatorObserver;
}

// The application view: the navigator with its observers and RootScreen as home.
class MyApp : public QWidget {
    Q_OBJECT
public:
    explicit MyApp(AppSessionScope* scope, QWidget* parent = nullptr);
    ~MyApp() override;

    Navigator* navigator() const { return navigator_; }
    AppLocalizationsScope* localizations() const { return localizations_; }

private:
    // Shows the session's chosen language, theme and text size; follows the container
    // across resets.
    void followLocale(ProviderContainer* container);

    Navigator* navigator_;
    std::unique_ptr<faultwick::ReportNavigatorObserver> reportObserver_;
    AppLocalizationsScope* localizations_;
    QObject* localeSubscription_ = nullptr;
};
