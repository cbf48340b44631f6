#pragma once

#include <QWidget>

#include <memory>

class AppSessionScope;
class Navigator;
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

private:
    Navigator* navigator_;
    std::unique_ptr<faultwick::ReportNavigatorObserver> reportObserver_;
};
