/*
 * Checks the breadcrumbs left by application lifecycle changes and by navigation, reading them
 * straight from the scope of the hub. Lifecycle changes come from a hand-driven source or from
 * Qt's application state signal, and an integration turns them into breadcrumbs once it is
 * registered. Navigation goes through a real navigator whose observer adds a breadcrumb and also
 * names the scope's transaction. Time comes from the fixture's clock, so timestamps can be
 * compared exactly.
 */
#include "api/scope.h"
#include "framework/navigation/navigator.h"
#include "framework/navigation/page_route.h"
#include "integration_fixture.h"
#include "integrations/qt_app_lifecycle.h"
#include "integrations/report_navigator_observer.h"
#include "integrations/widgets_lifecycle_integration.h"
#include "manual_lifecycle.h"

#include <QGuiApplication>
#include <QJsonValue>
#include <QLabel>

namespace faultwick {
namespace {

using test::IntegrationFixture;
using test::ManualLifecycle;

// Missing data becomes an empty object, so a breadcrumb without data fails the comparison instead
// of dereferencing an empty optional.
QJsonObject dataOf(const ReportBreadcrumb& breadcrumb) {
    return breadcrumb.data.value_or(QJsonObject());
}

class LifecycleBreadcrumbTest : public IntegrationFixture {};

TEST_F(LifecycleBreadcrumbTest, EveryChangeLeavesABreadcrumb) {
    auto lifecycle = std::make_shared<ManualLifecycle>();
    auto integration = std::make_shared<WidgetsLifecycleIntegration>(lifecycle, time_);
    registerIntegration(*integration);

    const QList<AppLifecycleState> states{AppLifecycleState::Inactive, AppLifecycleState::Hidden,
                                          AppLifecycleState::Paused, AppLifecycleState::Resumed,
                                          AppLifecycleState::Detached};
    for (AppLifecycleState state : states) {
        // Spaces the changes one second apart, so the last timestamp matches the clock only if it
        // was taken at the last change.
        time_.advance(1000);
        lifecycle->move(state);
    }

    const QList<ReportBreadcrumb> breadcrumbs = hub_->scope().breadcrumbs();
    ASSERT_EQ(breadcrumbs.size(), 5);
    QStringList names;
    for (const ReportBreadcrumb& breadcrumb : breadcrumbs) {
        EXPECT_EQ(breadcrumb.type, "navigation");
        EXPECT_EQ(breadcrumb.category, "app.lifecycle");
        EXPECT_EQ(breadcrumb.level, ReportLevel::Info);
        EXPECT_EQ(dataOf(breadcrumb).size(), 1);
        names << dataOf(breadcrumb).value("state").toString();
    }
    EXPECT_EQ(names, (QStringList{"inactive", "hidden", "paused", "resumed", "detached"}));
    EXPECT_EQ(breadcrumbs.last().timestamp, time_.now());
}

TEST_F(LifecycleBreadcrumbTest, FollowsQtApplicationState) {
    auto lifecycle = std::make_shared<QtAppLifecycle>();
    auto integration = std::make_shared<WidgetsLifecycleIntegration>(lifecycle, time_);
    registerIntegration(*integration);
    // The state must be known right after registration, before any signal has arrived.
    EXPECT_TRUE(lifecycle->state());

    // Qt signals are public functions, so the test can emit this one itself without the platform
    // really suspending the application.
    emit qGuiApp->applicationStateChanged(Qt::ApplicationSuspended);
    emit qGuiApp->applicationStateChanged(Qt::ApplicationActive);

    const QList<ReportBreadcrumb> breadcrumbs = hub_->scope().breadcrumbs();
    ASSERT_EQ(breadcrumbs.size(), 2);
    EXPECT_EQ(dataOf(breadcrumbs.at(0)).value("state"), "paused");
    EXPECT_EQ(dataOf(breadcrumbs.at(1)).value("state"), "resumed");
}

TEST_F(LifecycleBreadcrumbTest, NothingWhileAutomaticBreadcrumbsAreOff) {
    options_->breadcrumbs = false;
    auto lifecycle = std::make_shared<ManualLifecycle>();
    auto integration = std::make_shared<WidgetsLifecycleIntegration>(lifecycle, time_);
    registerIntegration(*integration);
    lifecycle->move(AppLifecycleState::Resumed);
    EXPECT_TRUE(hub_->scope().breadcrumbs().isEmpty());
}

TEST_F(LifecycleBreadcrumbTest, WithoutTheToolkitBindingTheRegistrationFails) {
    auto lifecycle = std::make_shared<ManualLifecycle>();
    lifecycle->bindingMissing = true;
    auto integration = std::make_shared<WidgetsLifecycleIntegration>(lifecycle, time_);
    // Registers directly instead of through the fixture's helper, in order to keep the result. The
    // failure is stored in the finished task and thrown by get().
    TaskResult<void> registration(integration->registerWith(hub_, options_));
    ASSERT_TRUE(registration.isDone());
    EXPECT_THROW(registration.get(), std::logic_error);
    // After the failed registration a state change must leave no trace.
    lifecycle->move(AppLifecycleState::Resumed);
    EXPECT_TRUE(hub_->scope().breadcrumbs().isEmpty());
}

class NavigationBreadcrumbTest : public IntegrationFixture {
protected:
    NavigationBreadcrumbTest() {
        // Without animations the tests can check the scope right after a push or pop, with no
        // event loop to run.
        Navigator::setAnimationsEnabled(false);
        // The home route is set before the observer is added, so the first breadcrumb expected is
        // the first push from "/".
        navigator_.setHome(new QLabel("home"), "/");
        navigator_.addObserver(&observer_);
    }

    PageRoute* push(const QString& name) {
        auto* route = new PageRoute(new QLabel(name), name);
        navigator_.push(route);
        return route;
    }

    // Declared before the navigator and therefore destroyed after it, as the navigator is given a
    // pointer to this observer.
    ReportNavigatorObserver observer_{time_};
    Navigator navigator_;
};

TEST_F(NavigationBreadcrumbTest, PushAndPopAreRecordedAndNameTheTransaction) {
    push("/chats");
    push("");         // a route without a name
    navigator_.pop(); // back to "/chats"
    navigator_.pop(); // back home

    struct Expected {
        QJsonValue from, to;
        const char* op;
    };
    // An unnamed route shows up as JSON null, not as an empty string. The second push goes from
    // "/chats" to null, and the pop that undoes it goes from null to "/chats".
    const QList<Expected> expected{{"/", "/chats", "push"},
                                   {"/chats", QJsonValue::Null, "push"},
                                   {QJsonValue::Null, "/chats", "pop"},
                                   {"/chats", "/", "pop"}};
    const QList<ReportBreadcrumb> breadcrumbs = hub_->scope().breadcrumbs();
    ASSERT_EQ(breadcrumbs.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(breadcrumbs[i].type, "navigation");
        EXPECT_EQ(breadcrumbs[i].category, "navigation");
        EXPECT_EQ(breadcrumbs[i].level, ReportLevel::Info);
        EXPECT_EQ(breadcrumbs[i].timestamp, time_.now());
        const QJsonObject data = dataOf(breadcrumbs[i]);
        // QJsonObject sorts its keys, hence the alphabetical order. Both "from" and "to" are
        // present even when their value is null.
        EXPECT_EQ(data.keys(), (QStringList{"from", "op", "to"}));
        EXPECT_EQ(data.value("from"), expected[i].from) << i;
        EXPECT_EQ(data.value("to"), expected[i].to) << i;
        EXPECT_EQ(data.value("op"), expected[i].op) << i;
    }
    // The transaction follows pops as well as pushes, so it ends on the home route.
    EXPECT_EQ(hub_->scope().transaction, "/");
}

TEST_F(NavigationBreadcrumbTest, AnUnnamedRouteLeavesTheTransactionAlone) {
    push("/tasks");
    push("");
    EXPECT_EQ(hub_->scope().transaction, "/tasks");
}

TEST_F(NavigationBreadcrumbTest, NothingWhileSwitchedOffOrNotStarted) {
    for (const auto& configure : std::vector<std::function<void(ErrorReportOptions&)>>{
             [](ErrorReportOptions& o) { o.navigationBreadcrumbs = false; },
             [](ErrorReportOptions& o) { o.breadcrumbs = false; },
             [](ErrorReportOptions& o) { o.enabled = false; }}) {
        *options_ = ErrorReportOptions();
        // The options were just reset to their defaults, so each round has exactly one switch off.
        configure(*options_);
        push("/notes");
        navigator_.pop();
    }
    ErrorReport::close();
    push("/notes");
    // Checked once after all rounds, since a breadcrumb from any of them would still be in the
    // scope. The transaction must stay unset too, so switching breadcrumbs off also stops the
    // naming.
    EXPECT_TRUE(hub_->scope().breadcrumbs().isEmpty());
    EXPECT_FALSE(hub_->scope().transaction);
}

} // namespace
} // namespace faultwick
