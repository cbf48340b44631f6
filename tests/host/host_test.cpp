#include "app/main.h"
#include "app_host_view.h"
#include "generated_plugin_registrant.h"
#include "main_window.h"

#include "framework/channels/plugin_registrar.h"

#include "test_dirs.h"

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Records the keys asked for and what each registrar was used for.
class RecordingRegistry : public PluginRegistry {
public:
    class Registrar : public PluginRegistrar {
    public:
        BinaryMessenger* messenger() override {
            ++messengerCalls;
            return nullptr;
        }
        QWidget* view() override { return nullptr; }
        int messengerCalls = 0;
    };

    PluginRegistrar* registrarForPlugin(const QString& key) override {
        keys.append(key);
        auto& r = registrars[key];
        if (!r) {
            r = std::make_unique<Registrar>();
        }
        return r.get();
    }

    QStringList keys;
    std::map<QString, std::unique_ptr<Registrar>> registrars;
};

} // namespace

TEST(HostShell, RegistersPluginsInOrderAndTheLibrariesOnlyRowGetsARegistrarOnly) {
    RecordingRegistry registry;
    registerGeneratedPlugins(&registry);
    EXPECT_EQ(registry.keys,
              (QStringList{"QUIBDioPlugin", "QuibUdidPlugin", "QuibVersionCheckerPlugin",
                           "MpvLibsPlugin", "FaultwickPlugin"}));
    EXPECT_EQ(registry.registrars.at("MpvLibsPlugin")->messengerCalls, 0);
}

TEST(HostShell, WindowKeepsItsFrameWhenTheViewIsInstalled) {
    MainWindow window;
    EXPECT_EQ(window.centralWidget(), window.hostView());
    EXPECT_EQ(window.hostView()->registrarKeys().size(), 5);
    // The view asks for another size than the window's.
    ASSERT_NE(window.hostView()->sizeHint(), QSize(1280, 800));
    const QRect frame = window.geometry();
    EXPECT_EQ(frame.size(), QSize(1280, 800));
    // The frame is the window's own: the platform neither sizes it to the view nor picks
    // another place for it.
    EXPECT_TRUE(window.testAttribute(Qt::WA_Resized));
    EXPECT_TRUE(window.testAttribute(Qt::WA_Moved));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(window.size(), frame.size());
    EXPECT_EQ(window.frameGeometry().topLeft(), frame.topLeft());
}

TEST(HostShell, AppRunsInsideTheViewAndClosingTheWindowEndsTheProgram) {
    TestDirs dirs;
    auto* window = new MainWindow;
    window->setAttribute(Qt::WA_DeleteOnClose);
    appMain(window->hostView(), window->hostView()->messenger());
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    // Start-up finishes asynchronously and lands on the sign-in screen.
    QLabel* title = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            title = window->findChild<QLabel*>(QStringLiteral("loginTitle"));
            return title && title->isVisible();
        },
        10000));

    // Closing the window must end the event loop with a normal exit code.
    QTimer::singleShot(0, window, [window] { window->close(); });
    QTimer failsafe;
    failsafe.setSingleShot(true);
    QObject::connect(&failsafe, &QTimer::timeout, qApp, [] { QCoreApplication::exit(42); });
    failsafe.start(10000);
    EXPECT_EQ(QCoreApplication::exec(), 0);
}

TEST(HostShell, CloseAndQuitAskTheExitHookAndWaitForItsAnswer) {
    MainWindow window;
    int asked = 0;
    std::function<void()> resume;
    bool allowNow = false;
    window.setExitRequestHook([&](std::function<void()> proceed) {
        ++asked;
        resume = std::move(proceed);
        return allowNow;
    });
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    // Held: the window stays until the hook lets it go.
    EXPECT_FALSE(window.close());
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(window.isVisible());
    QEvent quit(QEvent::Quit);
    QCoreApplication::sendEvent(qApp, &quit);
    EXPECT_EQ(asked, 2) << "a quit asks as a close does";
    EXPECT_TRUE(window.isVisible());

    // The hook's later answer closes the window without asking again.
    ASSERT_TRUE(resume);
    resume();
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(asked, 2);

    // A hook that answers at once lets the close through.
    MainWindow second;
    second.setExitRequestHook([&](std::function<void()>) {
        ++asked;
        return true;
    });
    second.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&second));
    EXPECT_TRUE(second.close());
    EXPECT_EQ(asked, 3);
}
