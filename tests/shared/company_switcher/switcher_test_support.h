#pragma once

#include "company_state_harness.h"

#include "features/auth/domain/user.h"
#include "features/auth/presentation/session_providers.h"
#include "features/company/domain/company.h"
#include "framework/navigation/modal_route.h"
#include "framework/navigation/navigator.h"
#include "shared/toast/app_toast.h"

#include <QCoreApplication>
#include <QTest>

#include <memory>

// A signed-in session in a desktop-sized window; the widget under test sits in the
// navigator's home page.
class SwitcherWidgetTest : public CompanyStateTest {
protected:
    void SetUp() override {
        CompanyStateTest::SetUp();
        // De-duplication is process-wide: a moment before every earlier toast forgets them.
        AppToast::reserveDedupSlot(QString(), QDateTime::fromMSecsSinceEpoch(0));
    }
    void TearDown() override {
        window.reset();
        QCoreApplication::processEvents();
        CompanyStateTest::TearDown();
    }

    // A company whose role has `permissions`; "owner" makes the user its owner.
    static Company companyWithRole(const QString& id, const QString& name, const QString& roleSlug,
                                   const QStringList& permissions = {}) {
        Company c = company(id, name);
        Role role;
        role.id = QStringLiteral("r-") + id;
        role.slug = roleSlug;
        role.systemType = roleSlug;
        role.permissions = permissions;
        c.role = role;
        return c;
    }

    void signInAs(const QString& name) {
        User user;
        user.id = QStringLiteral("u-1");
        user.name = name;
        container->read(sessionProvider).updateUser(user);
    }

    // Places `widget` on the home page at `geometry` and shows it.
    template <class W> W* mount(W* widget, const QRect& geometry) {
        widget->setParent(window->home);
        widget->setGeometry(geometry);
        widget->show();
        QCoreApplication::processEvents();
        return widget;
    }

    // The open menu's card (of type T), null when no menu is open.
    template <class T> T* menuCard() const {
        auto* route = qobject_cast<ModalRoute*>(window->navigator->currentRoute());
        return route ? qobject_cast<T*>(route->content()) : nullptr;
    }
    bool menuOpen() const {
        return window->navigator->currentRoute() &&
               window->navigator->currentRoute()->name() == QStringLiteral("companyMenu");
    }

    static void click(QWidget* widget) {
        ASSERT_TRUE(widget);
        QTest::mouseClick(widget, Qt::LeftButton);
    }

    std::unique_ptr<TestWindow> window = std::make_unique<TestWindow>();
};
