#include "main_layout_harness.h"

#include "silent_report_scope.h"
#include <QJsonArray>
#include <QJsonObject>

#include "core/network/connectivity_providers.h"
#include "core/network/ping_client.h"
#include "core/secure_store/in_memory_secure_store.h"
#include "core/secure_store/secure_store.h"
#include "core/socket/reverb_providers.h"
#include "features/auth/data/error_report_scope.h"
#include "features/auth/domain/login_response.h"
#include "features/auth/presentation/session_providers.h"
#include "features/conversation/presentation/providers/confidentiality_providers.h"
#include "shared/env.h"
#include "shared/main_layout/main_layout.h"
#include "shared/toast/app_toast.h"
#include "utils/shared_pref_utils.h"

#include "framework/async/coro.h"
#include "framework/navigation/navigator.h"

#include <QTest>

MainLayoutHarness::MainLayoutHarness() {
    Env::setOverrideForTesting(QStringLiteral("SH_ENCRYPT_KEY"),
                               QStringLiteral("0123456789abcdef"));
    // The settings hub's company logo picker builds the upload client; nothing is uploaded.
    Env::setOverrideForTesting(QStringLiteral("TOLVIK_UPLOAD_SERVER_URL"),
                               QStringLiteral("http://127.0.0.1:9"));
    prefs = std::make_shared<SharedPrefUtils>(dirs.filePath("prefs.json"));
    runTask(prefs->init());
    SharedPrefUtils::setInstance(prefs);
    secure = std::make_shared<InMemorySecureStore>();
    AppToast::setOverlayService(&toasts);
    Navigator::setAnimationsEnabled(false);
}

MainLayoutHarness::~MainLayoutHarness() {
    navigator.reset();
    if (container) {
        // A liveness probe still on its way would wake up after the harness's time source.
        if (container->exists(pingClientProvider)) {
            std::shared_ptr<PingClient> ping = container->read(pingClientProvider);
            SocketHarness::spin([&] { return !ping->isProbing(); });
        }
        container->dispose();
        // Requests of the disposed session still on loopback finish while the time source
        // they were started with lives.
        SocketHarness::spin([] { return false; }, 150);
    }
    AppToast::setOverlayService(nullptr);
    SharedPrefUtils::setInstance(nullptr);
    Env::setOverrideForTesting(QStringLiteral("TOLVIK_UPLOAD_SERVER_URL"), QString());
}

Company MainLayoutHarness::company(const Account& account) {
    Company c;
    c.id = QStringLiteral("c1");
    c.name = QStringLiteral("Golden Lotus Trading");
    Role role;
    role.id = QStringLiteral("r1");
    role.slug = account.owner ? QStringLiteral("owner") : QStringLiteral("member");
    role.permissions = account.permissions;
    c.role = role;
    c.isWazoConfigured = account.pbx;
    return c;
}

ProviderContainer& MainLayoutHarness::signIn(const Account& account) {
    std::vector<ProviderOverride> overrides{
        secureStoreProvider.overrideWithValue(secure),
        reverbServiceProvider.overrideWithValue(socket.service),
        errorReportScopeProvider.overrideWithValue(std::make_shared<SilentReportScope>()),
        screenCaptureGuardProvider.overrideWithValue(&captureGuard),
    };
    overrides.insert(overrides.end(), extraOverrides.begin(), extraOverrides.end());
    container = std::make_unique<ProviderContainer>(std::move(overrides), &socket.time);
    LoginResponse reply;
    reply.token = QString::fromLatin1(SocketHarness::token);
    User user;
    user.id = QStringLiteral("7");
    user.name = QStringLiteral("Aye Chan");
    reply.user = user;
    reply.hasCompany = account.hasCompany;
    reply.hasExternalConversation = account.external;
    if (account.hasCompany) {
        const Company c = company(account);
        reply.companies = QList<Company>{c};
        reply.currentCompany = c;
    }
    // The server's current role agrees with the session's.
    socket.backend.onJson(
        "GET", QStringLiteral("/role/current"), 200,
        QJsonObject{{"data", QJsonObject{{"id", "r1"},
                                         {"name", "Member"},
                                         {"slug", "member"},
                                         {"permissions",
                                          QJsonArray::fromStringList(account.permissions)}}}});
    runTask(container->read(sessionProvider).saveSession(reply));
    return *container;
}

MainLayout& MainLayoutHarness::open(QSize size) {
    navigator = std::make_unique<Navigator>();
    layout = new MainLayout(*container);
    navigator->setHome(layout);
    navigator->resize(size);
    navigator->show();
    QTest::qWait(0);
    return *layout;
}

void MainLayoutHarness::resize(QSize size) {
    navigator->resize(size);
    QTest::qWait(0);
}
