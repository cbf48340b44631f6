#pragma once

#include <QWidget>

class AppSessionScope;
class ProviderContainer;
class QStackedLayout;

// Chooses, from the session, between the sign-in screen, the company page and
// the signed-in layout; follows the session scope when its container is swapped.
class RootScreen : public QWidget {
    Q_OBJECT
public:
    explicit RootScreen(AppSessionScope* scope, QWidget* parent = nullptr);

    // RoleLoading: the full-screen progress view of the role gate.
    enum class Shown { Loading, Login, CompanyPage, MainLayout, RoleLoading };
    Shown shown() const { return shown_; }

private:
    void bind(ProviderContainer* container);
    void rebuild();
    void show(Shown what);
    bool roleGateHolds();

    AppSessionScope* scope_;
    ProviderContainer* container_ = nullptr;
    QObject* subscriptions_ = nullptr;
    QStackedLayout* stack_;
    QWidget* current_ = nullptr;
    ProviderContainer* shownFor_ = nullptr;
    Shown shown_ = Shown::Login;
    // Signed out: the registration screen rather than the login screen.
    bool registering_ = false;
    // The container whose current role the gate listens to.
    ProviderContainer* roleWatchedFor_ = nullptr;
    ProviderContainer* hydratedFor_ = nullptr;
};
