/*
 * Exercises the host's push, screen-capture and file-picking services, some directly and some
 * through a whole MainWindow. In the window tests a request goes over the view's messenger to a
 * service and its answer comes back as a MethodCallOutcome; pushes run the other way, from a
 * client to an event stream that must be listened to first. Configuration comes from environment
 * variables, which belong to the whole process, so scoped guards set them before a service is made
 * and put them back afterwards. The file dialog is found among the application's top-level widgets
 * and driven by hand.
 */
#include "app_host_view.h"
#include "desktop_screen_capture_access.h"
#include "file_dialog_image_picker.h"
#include "local_push_client.h"
#include "main_window.h"

#include "framework/channels/event_channel.h"
#include "framework/channels/method_channel.h"
#include "tests/framework/channels/channel_test_support.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

namespace {

// Sets (or, with nullopt, unsets) an environment variable for one scope.
class ScopedEnv {
public:
    // The old value is read before the new one is set. Only the pointer to the name is kept, so
    // the name must outlive the guard; string literals do.
    ScopedEnv(const char* name, const std::optional<QByteArray>& value) : name_(name) {
        if (qEnvironmentVariableIsSet(name)) {
            old_ = qgetenv(name);
        }
        set(value);
    }
    // A variable that was absent is unset again rather than left empty, since the two can mean
    // different things to the code that reads it.
    ~ScopedEnv() { set(old_); }

private:
    void set(const std::optional<QByteArray>& value) {
        if (value) {
            qputenv(name_, *value);
        } else {
            qunsetenv(name_);
        }
    }
    const char* name_;
    std::optional<QByteArray> old_;
};

// Runs one scope in another working folder.
class ScopedWorkingFolder {
public:
    // The old folder is saved in the initializer list, before the body switches away from it.
    explicit ScopedWorkingFolder(const QString& folder) : old_(QDir::currentPath()) {
        QDir::setCurrent(folder);
    }
    ~ScopedWorkingFolder() { QDir::setCurrent(old_); }

private:
    QString old_;
};

// Makes an asynchronous channel call read like a plain one by waiting until the reply callback has
// filled the local answer. With no reply in time it records a test failure and returns a
// "no_answer" error, so the caller can go on without reading an empty optional.
MethodCallOutcome call(BinaryMessenger* messenger, const QString& channel, const QString& method,
                       const EncodableValue& arguments = {}) {
    std::optional<MethodCallOutcome> answer;
    MethodChannel(messenger, channel)
        .invokeMethod(method, arguments,
                      [&answer](const MethodCallOutcome& outcome) { answer = outcome; });
    if (!waitUntil([&] { return answer.has_value(); })) {
        ADD_FAILURE() << "no answer to " << method.toStdString();
        return MethodCallOutcome::error("no_answer");
    }
    return *answer;
}

// Returns the first visible file dialog. One that is closed but not yet deleted is hidden and
// therefore skipped, and a dialog without a parent is a top-level widget, so the picker need not
// expose it.
QFileDialog* openFileDialog() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* dialog = qobject_cast<QFileDialog*>(widget); dialog && dialog->isVisible()) {
            return dialog;
        }
    }
    return nullptr;
}

// What one registration reported; an error of nullopt means that it succeeded.
struct Registration {
    std::optional<QString> error;
    QString token;
};

// Declared ahead for the overload below: there the named parameter is an lvalue, so the call picks
// this version instead of calling itself.
Registration registerWith(PushClient& client);
// Lets a test register with a temporary client, which lives until the end of the calling
// statement.
Registration registerWith(PushClient&& client) {
    return registerWith(client);
}

// Expects exactly one callback, and expects it before registerDevice returns, since no events are
// processed between the call and the check.
Registration registerWith(PushClient& client) {
    Registration seen;
    int calls = 0;
    client.registerDevice([&](const std::optional<QString>& error, const QString& token) {
        ++calls;
        seen = {error, token};
    });
    EXPECT_EQ(calls, 1);
    return seen;
}

} // namespace

TEST(HostLocalPushClient, AnswersTheConfiguredTokenOrFailureThroughTheChannelAndDeliversPushes) {
    struct Case {
        const char* what;
        QString token;
        QString failure;
        MethodCallOutcome expected;
    };
    const std::vector<Case> cases = {
        {"a token", "tok-local", "", MethodCallOutcome::success("tok-local")},
        {"a failure wins over a token", "tok-local", "Push is switched off",
         MethodCallOutcome::error("PUSHY_REGISTER_FAILED", "Push is switched off")},
        {"nothing configured: the installation's token", "", "",
         MethodCallOutcome::success("local-kept")},
    };
    QTemporaryDir folder;
    const QString tokenFile = folder.filePath("data/local_push_token");
    {
        QDir().mkpath(folder.filePath("data"));
        // The file is closed at the end of this block, which writes its text out before any client
        // reads it.
        QFile kept(tokenFile);
        ASSERT_TRUE(kept.open(QIODevice::WriteOnly));
        // The line break is not part of the token: the file holds "local-kept\n" and the last case
        // expects "local-kept".
        kept.write("local-kept\n");
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Watches the client without owning it; the unique_ptr goes to whoever called the factory.
        // It stays null until the factory has run, hence the ASSERT before its first use.
        LocalPushClient* client = nullptr;
        HostServices services = HostServices::standard();
        services.pushClientFactory = [&] {
            auto made = std::make_unique<LocalPushClient>(c.token, c.failure, nullptr, tokenFile);
            client = made.get();
            return made;
        };
        MainWindow window(std::move(services));
        BinaryMessenger* messenger = window.hostView()->messenger();

        const MethodCallOutcome outcome =
            call(messenger, "com.velmora.pushy", "init_pushy", EncodableMap{{"appId", "app-9"}});
        EXPECT_EQ(outcome.kind(), c.expected.kind());
        EXPECT_EQ(outcome.result(), c.expected.result());
        EXPECT_EQ(outcome.errorCode(), c.expected.errorCode());
        EXPECT_EQ(outcome.errorMessage(), c.expected.errorMessage());
        ASSERT_NE(client, nullptr);
        EXPECT_EQ(client->appId(), "app-9");

        // Declared before the subscription, so it is destroyed after it and the listener never
        // writes to a dead vector.
        std::vector<EncodableValue> events;
        EventSubscription subscription =
            EventChannel(messenger, "com.velmora.pushy_notifications")
                .receiveBroadcastStream()
                .listen([&events](const EncodableValue& event) { events.push_back(event); });
        // Listening is itself a message, so it is let through before the push is delivered.
        ASSERT_TRUE(drain(*messenger));
        const EncodableMap payload{{"id", "p1"}, {"type", "incoming_call"}, {"call_id", 7}};
        client->deliver(payload);
        // Compares the whole list, so a second copy of the push or a changed value, such as
        // call_id 7 turning into text, would not match.
        EXPECT_TRUE(waitUntil([&] { return events == std::vector<EncodableValue>{payload}; }));
    }
}

TEST(HostLocalPushClient, ReadsTokenAndFailureFromTheEnvironment) {
    struct Case {
        const char* what;
        std::optional<QByteArray> token;
        std::optional<QByteArray> failure;
        std::optional<QString> error;
        QString expectedToken;
    };
    // A failure hides the token, but an empty failure counts as none: with "env-token" and "" the
    // registration still succeeds with "env-token".
    const std::vector<Case> cases = {
        {"token", "env-token", std::nullopt, std::nullopt, "env-token"},
        {"failure", "env-token", "Blocked by policy", "Blocked by policy", ""},
        {"empty failure", "env-token", "", std::nullopt, "env-token"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScopedEnv token("VELMORA_PUSH_TOKEN", c.token);
        ScopedEnv failure("VELMORA_PUSH_ERROR", c.failure);
        const Registration seen = registerWith(*LocalPushClient::fromEnvironment());
        EXPECT_EQ(seen.error, c.error);
        EXPECT_EQ(seen.token, c.expectedToken);
    }
}

TEST(HostDesktopScreenCaptureAccess, AnswersTheConfigurationElseWhetherThePlatformHasAScreen) {
    struct Case {
        std::optional<QByteArray> configured;
        const char* platform;
        bool granted;
    };
    // Only the exact words "granted" and "denied" override the platform. "GRANTED" is not
    // recognised, so offscreen decides and the answer is false; "yes" on wayland and an empty
    // value on xcb fall back in the same way and give true.
    const std::vector<Case> cases = {
        {std::nullopt, "xcb", true},
        {std::nullopt, "wayland", true},
        {std::nullopt, "offscreen", false},
        {std::nullopt, "minimal", false},
        {"denied", "xcb", false},
        {"granted", "offscreen", true},
        {"GRANTED", "offscreen", false},
        {"yes", "wayland", true},
        {"", "xcb", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.platform);
        SCOPED_TRACE(c.configured ? c.configured->toStdString() : "unset");
        ScopedEnv configured("VELMORA_SCREEN_CAPTURE_ACCESS", c.configured);
        DesktopScreenCaptureAccess access = DesktopScreenCaptureAccess::fromEnvironment(c.platform);
        EXPECT_EQ(access.hasAccess(), c.granted);
        // Requesting access gives the same answer as asking whether it is there.
        EXPECT_EQ(access.requestAccess(), c.granted);
    }
}

TEST(HostFileDialogImagePicker, ShowsAModelessImageDialogAndAnswersTheChoiceOnce) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // Home and working folder apart: the dialog opens in the home folder.
    QTemporaryDir home;
    QTemporaryDir work;
    ASSERT_TRUE(home.isValid() && work.isValid());
    ScopedEnv homeEnv("HOME", home.path().toLocal8Bit());
    // Declared after the temporary folder, so the process leaves that folder before it is deleted.
    ScopedWorkingFolder inWork(work.path());
    ASSERT_EQ(QDir::currentPath().toStdString(), QDir(work.path()).absolutePath().toStdString());
    // Empty files are enough: the dialog's mode asks for files that exist, and nothing here reads
    // their content.
    for (const char* name : {"a.png", "b.jpg"}) {
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }

    FileDialogImagePicker picker;
    std::vector<QStringList> answers;
    const auto record = [&answers](const QStringList& paths) { answers.push_back(paths); };

    picker.pickImageFiles(record);
    // The call above has returned with the dialog still open, which lets the test play the user
    // from here on.
    QFileDialog* dialog = openFileDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(answers.empty()) << "answered before the user chose";
    EXPECT_EQ(dialog->windowTitle(), "Select Images");
    EXPECT_EQ(dialog->labelText(QFileDialog::Accept), "Select");
    EXPECT_EQ(dialog->fileMode(), QFileDialog::ExistingFiles);
    EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptOpen);
    EXPECT_EQ(dialog->nameFilters(),
              QStringList{"Images (*.jpg *.jpeg *.png *.gif *.webp *.bmp *.tif *.tiff)"});
    EXPECT_EQ(dialog->parentWidget(), nullptr);
    EXPECT_EQ(dialog->windowModality(), Qt::NonModal);
    EXPECT_EQ(dialog->directory().absolutePath().toStdString(),
              QDir(home.path()).absolutePath().toStdString());

    // The user picks two files, b first.
    dialog->setDirectory(folder.path());
    // This is the object name of the name field inside Qt's own dialog widget.
    auto* nameEdit = dialog->findChild<QLineEdit*>("fileNameEdit");
    ASSERT_NE(nameEdit, nullptr);
    // Quoted names separated by spaces are read as several files. The answer keeps the typed
    // order, b before a, not the alphabetical one.
    nameEdit->setText("\"b.jpg\" \"a.png\"");
    // QFileDialog declares accept() as protected, while QDialog has it public; the call is
    // virtual, so the file dialog's own version still runs.
    static_cast<QDialog*>(dialog)->accept();
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0], (QStringList{folder.filePath("b.jpg"), folder.filePath("a.png")}));

    picker.pickImageFiles(record);
    dialog = openFileDialog();
    ASSERT_NE(dialog, nullptr);
    // Cancelling is an answer too: an empty list, given through the same callback.
    dialog->reject();
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[1], QStringList());
    // Objects given to deleteLater() wait for an event loop, and none runs here, so their deletion
    // is carried out by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(openFileDialog(), nullptr);
}

TEST(HostFileDialogImagePicker, ADialogStillOpenGoesWithThePickerWithoutAnAnswer) {
    int answers = 0;
    // QPointer becomes null when the dialog is destroyed, so the check after the block touches no
    // freed object.
    QPointer<QFileDialog> dialog;
    {
        FileDialogImagePicker picker;
        picker.pickImageFiles([&answers](const QStringList&) { ++answers; });
        dialog = openFileDialog();
        ASSERT_TRUE(dialog);
    }
    EXPECT_FALSE(dialog);
    EXPECT_EQ(answers, 0);
}

// The window's own services on this (headless) platform, with nothing configured.
TEST(HostServices, TheProgramsOwnServicesAnswerOnEveryChannel) {
    // Cleared before the window is made, so that values set on the machine running the test cannot
    // change the answers.
    ScopedEnv token("VELMORA_PUSH_TOKEN", std::nullopt);
    ScopedEnv failure("VELMORA_PUSH_ERROR", std::nullopt);
    ScopedEnv screen("VELMORA_SCREEN_CAPTURE_ACCESS", std::nullopt);
    // The installation's push token is kept in a data folder of the test's own.
    QTemporaryDir dataHome;
    ScopedEnv data("XDG_DATA_HOME", dataHome.path().toUtf8());
    MainWindow window;
    BinaryMessenger* messenger = window.hostView()->messenger();

    const MethodCallOutcome pushy =
        call(messenger, "com.velmora.pushy", "init_pushy", EncodableMap{{"appId", "x"}});
    const QString* pushToken = pushy.result().getIf<QString>();
    ASSERT_TRUE(pushToken);
    EXPECT_TRUE(pushToken->startsWith("local-"));
    // With no configuration the platform decides, and a headless one has no screen to capture.
    for (const char* method : {"hasAccess", "requestAccess"}) {
        const MethodCallOutcome access =
            call(messenger, "com.tolvik.quorvane/screen_capture", method);
        EXPECT_EQ(access.result(), EncodableValue(false)) << method;
    }

    // The helper call() would not do here: it waits for the reply, which comes only once the test
    // itself has closed the dialog.
    std::optional<MethodCallOutcome> picked;
    MethodChannel(messenger, "com.velmora.filepicker")
        .invokeMethod("pickImageFiles", {},
                      [&picked](const MethodCallOutcome& outcome) { picked = outcome; });
    ASSERT_TRUE(waitUntil([] { return openFileDialog() != nullptr; }));
    openFileDialog()->reject();
    ASSERT_TRUE(waitUntil([&] { return picked.has_value(); }));
    EXPECT_EQ(picked->result(), EncodableValue(EncodableList{}));
}

TEST(HostLocalPushClient, TheInstallationTokenIsMadeOnceAndKeptForTheOwnerOnly) {
    QTemporaryDir folder;
    const QString path = folder.filePath("deep/er/local_push_token");
    // Two clients over one path act as two runs of the program: the first makes the missing
    // folders and the token, the second reads it back.
    const Registration first = registerWith(LocalPushClient("", "", nullptr, path));
    const Registration second = registerWith(LocalPushClient("", "", nullptr, path));
    EXPECT_EQ(first.error, std::nullopt);
    EXPECT_TRUE(first.token.startsWith("local-"));
    // "local-" takes 6 characters, so more than 20 in all leaves at least 15 for the part that
    // tells installations apart.
    EXPECT_GT(first.token.size(), 20);
    EXPECT_EQ(second.token, first.token);
    EXPECT_EQ(QFile(path).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther),
              QFileDevice::Permissions());
    // Another installation gets its own.
    EXPECT_NE(registerWith(LocalPushClient("", "", nullptr, folder.filePath("other"))).token,
              first.token);
    // A folder that cannot be made: no token, and the registration says so.
    QFile blocker(folder.filePath("blocker"));
    // A plain file stands where the token's folder would have to be, so "blocker/token" cannot be
    // created.
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const Registration blocked =
        registerWith(LocalPushClient("", "", nullptr, folder.filePath("blocker/token")));
    EXPECT_TRUE(blocked.error.has_value());
    EXPECT_TRUE(blocked.token.isEmpty());
}

// What the app forwards on "com.velmora.local_push" comes back as a push of the latest
// client; before any registration, or after its client went, nothing listens.
TEST(HostLocalPushClient, TheAppsForwardedPayloadsComeBackAsPushesOfTheLatestClient) {
    QTemporaryDir folder;
    HostServices services = HostServices::standard();
    // The feed is taken before services is moved into the window; it links the payloads arriving
    // on the channel to the client made here.
    services.pushClientFactory = [feed = services.localPushFeed, &folder] {
        return std::make_unique<LocalPushClient>("", "", feed, folder.filePath("token"));
    };
    MainWindow window(std::move(services));
    BinaryMessenger* messenger = window.hostView()->messenger();
    std::vector<EncodableValue> events;
    EventSubscription subscription =
        EventChannel(messenger, "com.velmora.pushy_notifications")
            .receiveBroadcastStream()
            .listen([&events](const EncodableValue& event) { events.push_back(event); });
    ASSERT_TRUE(drain(*messenger));
    const EncodableMap early{{"id", "n0"}, {"event", "task_assigned"}};
    EXPECT_EQ(call(messenger, "com.velmora.local_push", "deliver", early).result(),
              EncodableValue(false));

    // Registers twice on purpose: if the first client still listened, the payload would arrive
    // twice.
    for (int registration = 0; registration < 2; ++registration) {
        const MethodCallOutcome outcome =
            call(messenger, "com.velmora.pushy", "init_pushy", EncodableMap{{"appId", "a"}});
        ASSERT_TRUE(outcome.result().getIf<QString>());
    }
    const EncodableMap payload{{"id", "message_m41"}, {"event", "private_message_received"}};
    EXPECT_EQ(call(messenger, "com.velmora.local_push", "deliver", payload).result(),
              EncodableValue(true));
    EXPECT_TRUE(waitUntil([&] { return !events.empty(); }));
    // Waiting stops at the first event, so the messenger is drained again to let a duplicate show
    // up before the exact comparison.
    ASSERT_TRUE(drain(*messenger));
    EXPECT_EQ(events, std::vector<EncodableValue>{payload});
    // A payload that is not a map is refused with an error, unlike the plain false given when
    // nobody listens.
    EXPECT_EQ(call(messenger, "com.velmora.local_push", "deliver", EncodableValue("x")).errorCode(),
              "BAD_PAYLOAD");
}
