#include "fake_machine.h"
#include "test_dirs.h"
#include "test_registrar.h"

#include "quib_udid_plugin.h"
#include "udid_file.h"

#include <QDBusConnection>
#include <QFileInfo>
#include <QMetaObject>
#include <QRegularExpression>

#include <qt6keychain/keychain.h>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

const QString kChannel = QStringLiteral("quib_udid");
const QString kMachineId = QStringLiteral("0123456789abcdef0123456789abcdef");

// An in-memory store that can fail and can answer later, as a secret service does.
class FakeUdidStore : public UdidStore {
public:
    struct State {
        std::optional<QByteArray> data;
        std::optional<QString> readFailure;
        std::optional<QString> writeFailure;
        bool answerLater = false;
        int reads = 0;
        int writes = 0;
    };

    explicit FakeUdidStore(std::shared_ptr<State> state) : state_(std::move(state)) {}

    void read(ReadDone done) override {
        ++state_->reads;
        answer([state = state_, done] { done({state->data, state->readFailure}); });
    }

    void write(const QString& value, WriteDone done) override {
        ++state_->writes;
        answer([state = state_, value, done] {
            if (!state->writeFailure) {
                state->data = value.toUtf8();
            }
            done(state->writeFailure);
        });
    }

private:
    void answer(std::function<void()> work) {
        if (state_->answerLater) {
            QMetaObject::invokeMethod(qApp, std::move(work), Qt::QueuedConnection);
        } else {
            work();
        }
    }

    std::shared_ptr<State> state_;
};

struct UdidPluginFixture {
    FakeMachine machine;
    std::shared_ptr<FakeUdidStore::State> store = std::make_shared<FakeUdidStore::State>();
    TestRegistrar registrar;

    void start() {
        QuibUdidPlugin::registerWithMessenger(
            registrar.messenger(), std::make_shared<QuibUdidPlugin>(
                                       std::make_unique<FakeUdidStore>(store), machine.root()));
    }
    MethodCallOutcome call(const char* method) {
        return registrar.call(kChannel, QString::fromLatin1(method));
    }
};

QString sha256(const QString& text) {
    return QString::fromLatin1(
        QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256).toHex());
}

int permissionsOf(const QString& path) {
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0
               ? static_cast<int>(info.st_mode & 07777)
               : -1;
}

} // namespace

TEST(QuibUdidPlugin, TheIdentifierComesFromTheStoreElseFromTheMachineIdWhichIsThenStored) {
    struct Case {
        const char* label;
        std::optional<QByteArray> stored;
        std::optional<QString> readFailure;
        std::optional<QString> writeFailure;
        // Machine id files below the root, as written by the system.
        QList<QPair<QString, QByteArray>> machineFiles;
        // The answer: the identifier, or the details of the error reply.
        std::optional<QString> identifier;
        QString errorDetails;
        std::optional<QByteArray> storedAfter;
        int writes;
    };
    const QPair<QString, QByteArray> etcId{"etc/machine-id", kMachineId.toUtf8() + "\n"};
    const QPair<QString, QByteArray> dbusId{"var/lib/dbus/machine-id",
                                            "feedfacefeedfacefeedfacefeedface\n"};
    const Case cases[] = {
        {"nothing stored yet",
         std::nullopt,
         {},
         {},
         {etcId},
         kMachineId,
         {},
         kMachineId.toUtf8(),
         1},
        {"stored earlier",
         QByteArray("stored-id"),
         {},
         {},
         {etcId},
         QStringLiteral("stored-id"),
         {},
         QByteArray("stored-id"),
         0},
        {"stored value is empty",
         QByteArray(""),
         {},
         {},
         {etcId},
         kMachineId,
         {},
         kMachineId.toUtf8(),
         1},
        {"stored value is not UTF-8",
         QByteArray("\xff\xfe\xfd"),
         {},
         {},
         {etcId},
         kMachineId,
         {},
         kMachineId.toUtf8(),
         1},
        {"only the D-Bus copy of the machine id",
         std::nullopt,
         {},
         {},
         {dbusId},
         QStringLiteral("feedfacefeedfacefeedfacefeedface"),
         {},
         {},
         1},
        {"machine id not committed yet",
         std::nullopt,
         {},
         {},
         {{"etc/machine-id", "uninitialized\n"}, dbusId},
         QStringLiteral("feedfacefeedfacefeedfacefeedface"),
         {},
         {},
         1},
        {"reading the store fails",
         std::nullopt,
         QStringLiteral("bus gone"),
         {},
         {etcId},
         std::nullopt,
         QStringLiteral("keychain_get_failed: bus gone"),
         std::nullopt,
         0},
        {"no machine id",
         std::nullopt,
         {},
         {},
         {},
         std::nullopt,
         QStringLiteral("machine-id missing or empty"),
         std::nullopt,
         0},
        {"empty machine id",
         std::nullopt,
         {},
         {},
         {{"etc/machine-id", "\n"}},
         std::nullopt,
         QStringLiteral("machine-id missing or empty"),
         std::nullopt,
         0},
        {"storing fails",
         std::nullopt,
         {},
         QStringLiteral("locked"),
         {etcId},
         std::nullopt,
         QStringLiteral("keychain_set_failed: locked"),
         std::nullopt,
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        UdidPluginFixture fixture;
        fixture.store->data = c.stored;
        fixture.store->readFailure = c.readFailure;
        fixture.store->writeFailure = c.writeFailure;
        for (const auto& [path, bytes] : c.machineFiles) {
            fixture.machine.write(path, bytes);
        }
        fixture.start();

        const MethodCallOutcome plain = fixture.call("getUDID");
        if (c.identifier) {
            EXPECT_EQ(plain.result(), EncodableValue(*c.identifier));
        } else {
            EXPECT_EQ(plain.kind(), MethodCallOutcome::Kind::Error);
            EXPECT_EQ(plain.errorCode(), "UNAVAILABLE");
            EXPECT_EQ(plain.errorMessage(), "UDID not available");
            EXPECT_EQ(plain.errorDetails(), EncodableValue(c.errorDetails));
        }
        if (c.storedAfter) {
            EXPECT_EQ(fixture.store->data, c.storedAfter);
        } else if (!c.identifier) {
            EXPECT_EQ(fixture.store->data, c.stored);
        }
        EXPECT_EQ(fixture.store->writes, c.writes);
    }
}

TEST(QuibUdidPlugin, IdentifierIsStableAndItsDigestIsTheSha256OfIt) {
    UdidPluginFixture fixture;
    fixture.machine.write(QStringLiteral("etc/machine-id"), kMachineId.toUtf8() + "\n");
    fixture.start();

    const MethodCallOutcome first = fixture.call("getUDID");
    const MethodCallOutcome digest = fixture.call("getConsistentUDID");
    // The machine id changes (a cloned machine); the stored identifier does not.
    fixture.machine.write(QStringLiteral("etc/machine-id"), "ffffffffffffffffffffffffffffffff\n");
    const MethodCallOutcome again = fixture.call("getUDID");
    const MethodCallOutcome digestAgain = fixture.call("getConsistentUDID");

    EXPECT_EQ(first.result(), EncodableValue(kMachineId));
    EXPECT_EQ(again.result(), first.result());
    EXPECT_EQ(digest.result(), EncodableValue(sha256(kMachineId)));
    EXPECT_EQ(digestAgain.result(), digest.result());
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9a-f]{64}$"))
                    .match(digest.result().toString())
                    .hasMatch());
    EXPECT_EQ(fixture.store->writes, 1);
}

TEST(QuibUdidPlugin, Sha256HexMatchesKnownDigests) {
    struct Case {
        const char* text;
        const char* digest;
    } cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        // UTF-8 bytes, not UTF-16 code units.
        {"\xc3\xbc", "607474ca475a9724d7360aba71a56d5df77e61350e3f724cfa1f46e857e2d85f"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(QuibUdidPlugin::sha256Hex(QString::fromUtf8(c.text)),
                  QString::fromLatin1(c.digest));
    }
}

TEST(QuibUdidPlugin, CallsWaitingOnASlowStoreAreServedOneAtATime) {
    UdidPluginFixture fixture;
    fixture.store->answerLater = true;
    fixture.machine.write(QStringLiteral("etc/machine-id"), kMachineId.toUtf8());
    fixture.start();

    // Both calls are sent before either is answered.
    auto digest = std::make_shared<std::optional<MethodCallOutcome>>();
    auto plain = std::make_shared<std::optional<MethodCallOutcome>>();
    MethodChannel channel(fixture.registrar.messenger(), kChannel);
    channel.invokeMethod(QStringLiteral("getConsistentUDID"), {},
                         [digest](const MethodCallOutcome& outcome) { *digest = outcome; });
    channel.invokeMethod(QStringLiteral("getUDID"), {},
                         [plain](const MethodCallOutcome& outcome) { *plain = outcome; });
    ASSERT_TRUE(waitUntil([&] { return digest->has_value() && plain->has_value(); }));

    EXPECT_EQ((*plain)->result(), EncodableValue(kMachineId));
    EXPECT_EQ((*digest)->result(), EncodableValue(sha256(kMachineId)));
    // The second call found what the first one stored.
    EXPECT_EQ(fixture.store->writes, 1);
    EXPECT_EQ(fixture.store->reads, 2);
}

TEST(QuibUdidPlugin, WithoutASecretServiceTheIdentifierLivesInAnOwnerOnlyFile) {
    TestDirs dirs;
    // No session bus for this process, so no secret service can be reached.
    const QByteArray savedBus = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/quib_udid_test_bus");
    const auto restoreBus = qScopeGuard([&] { qputenv("DBUS_SESSION_BUS_ADDRESS", savedBus); });
    if (QDBusConnection::sessionBus().isConnected()) {
        GTEST_SKIP() << "this process already holds a session bus; the real keyring is not touched";
    }
    FakeMachine machine;
    machine.write(QStringLiteral("etc/machine-id"), kMachineId.toUtf8() + "\n");
    TestRegistrar registrar;
    QuibUdidPlugin::registerWithMessenger(
        registrar.messenger(),
        std::make_shared<QuibUdidPlugin>(QuibUdidPlugin::defaultStore(), machine.root()));

    EXPECT_EQ(registrar.call(kChannel, QStringLiteral("getUDID")).result(),
              EncodableValue(kMachineId));
    const QString path = UdidFile::defaultPath();
    EXPECT_TRUE(path.startsWith(dirs.data()));
    EXPECT_EQ(permissionsOf(path), 0600);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), kMachineId.toUtf8());
    file.close();

    // Later runs read the file, not the machine id.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("kept-in-file");
    file.close();
    EXPECT_EQ(registrar.call(kChannel, QStringLiteral("getConsistentUDID")).result(),
              EncodableValue(sha256(QStringLiteral("kept-in-file"))));
}

TEST(UdidFile, ReplacesTheFileOwnerOnlyAndReportsWhatItCannotDo) {
    QTemporaryDir root;
    const QString path = root.filePath(QStringLiteral("app/quib_udid/udid"));
    UdidFile store(path);
    const auto readNow = [&store] {
        UdidStore::Read result;
        store.read([&result](const UdidStore::Read& read) { result = read; });
        return result;
    };
    const auto writeNow = [](UdidStore& target, const QString& value) {
        std::optional<QString> failure = QStringLiteral("not answered");
        target.write(value, [&failure](const std::optional<QString>& f) { failure = f; });
        return failure;
    };

    UdidStore::Read missing = readNow();
    EXPECT_FALSE(missing.data.has_value());
    EXPECT_FALSE(missing.failure.has_value());

    // A file left readable by others is replaced, not rewritten in place.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile loose(path);
    ASSERT_TRUE(loose.open(QIODevice::WriteOnly));
    loose.write("old");
    loose.close();
    ASSERT_TRUE(loose.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                     QFileDevice::ReadOther | QFileDevice::ReadGroup));
    EXPECT_EQ(writeNow(store, QStringLiteral("new-id")), std::nullopt);
    EXPECT_EQ(readNow().data, QByteArray("new-id"));
    EXPECT_EQ(permissionsOf(path), 0600);
    EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral(".tmp")));

    // A folder where the file should be: reading fails rather than finding nothing.
    UdidFile blocked(root.path());
    EXPECT_TRUE([&] {
        UdidStore::Read result;
        blocked.read([&result](const UdidStore::Read& read) { result = read; });
        return result;
    }()
                    .failure.has_value());

    // A file where the folder should be: writing fails.
    UdidFile underFile(path + QStringLiteral("/udid"));
    EXPECT_TRUE(writeNow(underFile, QStringLiteral("x")).has_value());
}

namespace {

// Runs a QtKeychain job to its end.
void runJob(QKeychain::Job* job) {
    bool finished = false;
    QObject::connect(job, &QKeychain::Job::finished, [&finished] { finished = true; });
    job->setAutoDelete(false);
    job->start();
    waitUntil([&finished] { return finished; });
}

} // namespace

// Runs only under with_throwaway_keyring.sh, which gives this process a session
// bus of its own with an unlocked keyring that is thrown away afterwards.
TEST(UdidThrowawayKeyring, TheMachineIdIsCopiedIntoTheSecretServiceAndReadFromThere) {
    if (qEnvironmentVariableIsEmpty("QUIB_UDID_THROWAWAY_KEYRING")) {
        GTEST_SKIP() << "needs the throwaway keyring of with_throwaway_keyring.sh";
    }
    TestDirs dirs;
    FakeMachine machine;
    machine.write(QStringLiteral("etc/machine-id"), kMachineId.toUtf8() + "\n");
    TestRegistrar registrar;
    QuibUdidPlugin::registerWithMessenger(
        registrar.messenger(),
        std::make_shared<QuibUdidPlugin>(QuibUdidPlugin::defaultStore(), machine.root()));

    const MethodCallOutcome first = registrar.call(kChannel, QStringLiteral("getUDID"));
    ASSERT_TRUE(first.isSuccess()) << first.errorDetails().toString().toStdString();
    EXPECT_EQ(first.result(), EncodableValue(kMachineId));
    EXPECT_FALSE(QFileInfo::exists(UdidFile::defaultPath()));

    QKeychain::ReadPasswordJob read(QStringLiteral("com.tolvik.quib_udid"));
    read.setKey(QStringLiteral("udid"));
    runJob(&read);
    EXPECT_EQ(read.error(), QKeychain::NoError) << read.errorString().toStdString();
    EXPECT_EQ(read.textData(), kMachineId);

    QKeychain::WritePasswordJob write(QStringLiteral("com.tolvik.quib_udid"));
    write.setKey(QStringLiteral("udid"));
    write.setTextData(QStringLiteral("kept-in-keyring"));
    runJob(&write);
    ASSERT_EQ(write.error(), QKeychain::NoError) << write.errorString().toStdString();
    EXPECT_EQ(registrar.call(kChannel, QStringLiteral("getConsistentUDID")).result(),
              EncodableValue(sha256(QStringLiteral("kept-in-keyring"))));
}
