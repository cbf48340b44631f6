// Time from process start to the first paint of the signed-in shell (MainLayout) with a
// session restored from the preferences. A plain program, run by start_to_first_paint.sh:
//
//   bench_start_to_shell --seed DIR   writes a signed-in session into the preferences under DIR
//   bench_start_to_shell --home DIR   starts the app as the host does on that session and prints
//                                     "first_paint_ms <N>"
//
//   bench_start_to_shell --seed DIR --conversations N
//                                     also caches N conversations of the chat list
//   VELMORA_BENCH_UNTIL=list           waits for the first paint of the chat list with rows
//                                     instead and prints "first_list_paint_ms <N>"
//
// N counts from VELMORA_BENCH_LAUNCH_NS (CLOCK_REALTIME in ns, `date +%s%N` just before the
// launch); without it, from the kernel's process start time (10 ms resolution).
// VELMORA_BENCH_TRACE=1 prints checkpoints to stderr.

#include "app/main.h"
#include "app_host_view.h"
#include "main_window.h"
#include "silent_report_scope.h"

#include "core/secure_store/in_memory_secure_store.h"
#include "core/secure_store/secure_store.h"
#include "core/secure_store/secure_token_store.h"
#include "core/socket/check/conversation_list_key.h"
#include "features/auth/data/error_report_scope.h"
#include "features/auth/data/session_pref_keys.h"
#include "features/auth/domain/login_response.h"
#include "features/auth/presentation/session_providers.h"
#include "features/conversation/data/datasources/conversation_local_data_source.h"
#include "features/conversation/presentation/report/providers/report_providers.h"
#include "shared/main_layout/main_layout.h"
#include "utils/shared_pref_utils.h"

#include "framework/async/coro.h"
#include "framework/state/provider_container.h"

#include "integrations/reporting_application.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QListView>
#include <QSet>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <optional>

#include <unistd.h>

namespace {

const char* const kBenchToken = "bench-token-7f3a";

// -1 when the launch time is unknown.
qint64 benchLaunchNs = -1;
bool benchTracing = false;

qint64 benchNowNs(clockid_t clock) {
    timespec ts{};
    clock_gettime(clock, &ts);
    return qint64(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

// Kernel start time of this process on CLOCK_BOOTTIME, in ns (clock-tick resolution).
std::optional<qint64> benchProcStartBoottimeNs() {
    QFile stat(QStringLiteral("/proc/self/stat"));
    if (!stat.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    const QByteArray text = stat.readAll();
    // The command name may hold spaces: fields are counted after its closing parenthesis.
    const qsizetype close = text.lastIndexOf(')');
    if (close < 0) {
        return std::nullopt;
    }
    const QList<QByteArray> fields = text.mid(close + 2).split(' ');
    // Field 22 overall is the 20th after the name and the state.
    if (fields.size() < 20) {
        return std::nullopt;
    }
    bool ok = false;
    const qint64 ticks = fields.at(19).toLongLong(&ok);
    if (!ok) {
        return std::nullopt;
    }
    return ticks * (1000000000 / sysconf(_SC_CLK_TCK));
}

// Milliseconds since process start.
double benchElapsedMs() {
    if (benchLaunchNs >= 0) {
        return double(benchNowNs(CLOCK_REALTIME) - benchLaunchNs) / 1e6;
    }
    if (const std::optional<qint64> start = benchProcStartBoottimeNs()) {
        return double(benchNowNs(CLOCK_BOOTTIME) - *start) / 1e6;
    }
    return -1;
}

void benchTrace(const char* label, const QString& detail = {}) {
    if (!benchTracing) {
        return;
    }
    std::fprintf(stderr, "trace %9.2f ms  %s%s%s\n", benchElapsedMs(), label,
                 detail.isEmpty() ? "" : " ", qPrintable(detail));
}

// HOME and the XDG folders under `dir`, so the preferences, database and caches of the
// bench never touch the user's.
void benchUseHome(const QString& dir) {
    const QByteArray root = QDir(dir).absolutePath().toLocal8Bit();
    qputenv("HOME", root);
    qputenv("XDG_CONFIG_HOME", root + "/config");
    qputenv("XDG_DATA_HOME", root + "/data");
    qputenv("XDG_CACHE_HOME", root + "/cache");
    qputenv("XDG_STATE_HOME", root + "/state");
}

// Build settings for both modes, forced so a developer's environment never points the bench
// at a real server. Port 1 on loopback refuses connections at once.
void benchUseSettings() {
    const QByteArray port = qEnvironmentVariableIsSet("VELMORA_BENCH_PORT")
                                ? qgetenv("VELMORA_BENCH_PORT")
                                : QByteArray("1");
    const QByteArray origin = "127.0.0.1:" + port;
    qputenv("DEFAULT_URL", "http://" + origin + "/api/");
    qputenv("SOCKET_URL", "ws://" + origin);
    qputenv("SOCKET_APP_KEY", "bench");
    qputenv("X_API_KEY", "bench");
    qputenv("SH_ENCRYPT_KEY", "0123456789abcdef");
    qputenv("PUSHY_ID", "bench");
    qputenv("TOLVIK_UPLOAD_SERVER_URL", "http://" + origin + "/upload");
    qputenv("CONTENT_HOST", "http://" + origin);
    qputenv("UPDATE_BACKEND_HOST", "http://" + origin);
    qputenv("UPDATE_CDN_HOST", "http://" + origin);
    qputenv("REPORT_COLLECTOR_URL", "");
    qputenv("REPORT_PROJECT_KEY", "");
}

void benchNameApplication(QCoreApplication& application) {
    application.setApplicationName(QStringLiteral("Velmora"));
    application.setOrganizationName(QStringLiteral("Velmora"));
    application.setApplicationVersion(QStringLiteral(VELMORA_VERSION_NAME));
}

// The in-memory store, noting when the session restore asks for the token.
class BenchTracingSecureStore final : public SecureStore {
public:
    explicit BenchTracingSecureStore(std::shared_ptr<InMemorySecureStore> inner)
        : inner_(std::move(inner)) {}

    QCoro::Task<std::optional<QString>> read(QString key) override {
        benchTrace("secure store read", key);
        QCoro::Task<std::optional<QString>> reading = inner_->read(std::move(key));
        std::optional<QString> value = co_await reading;
        co_return value;
    }
    QCoro::Task<void> write(QString key, QString value) override {
        return inner_->write(std::move(key), std::move(value));
    }
    QCoro::Task<void> remove(QString key) override { return inner_->remove(std::move(key)); }

private:
    std::shared_ptr<InMemorySecureStore> inner_;
};

// `count` group conversations of company "c1", a minute apart, each with a latest message.
QList<ConversationModel> benchConversations(int count) {
    const QDateTime base = QDateTime::currentDateTimeUtc().addDays(-30);
    QList<ConversationModel> models;
    models.reserve(count);
    for (int i = 0; i < count; ++i) {
        const QString id = QStringLiteral("bench-conv-%1").arg(i);
        const QString at = base.addSecs(60LL * i).toString(Qt::ISODateWithMs);
        models.append(ConversationModel::fromJson(QJsonObject{
            {"id", id},
            {"slug", "slug-" + id},
            {"name", QStringLiteral("Team %1").arg(i)},
            {"type", "group"},
            {"ai_action", "none"},
            {"company_id", "c1"},
            {"unseen_messages_count", i % 5},
            {"participant_count", 4},
            {"participant_status", "active"},
            {"created_at", at},
            {"updated_at", at},
            {"latest_message",
             QJsonObject{{"id", id + "-m"},
                         {"sender", "Aye Chan"},
                         {"sender_id", "8"},
                         {"type", "receive"},
                         {"message_type", "text"},
                         {"message", QStringLiteral("Shipment %1 is on its way").arg(i)},
                         {"created_at", at},
                         {"updated_at", at}}},
        }));
    }
    return models;
}

int benchSeed(int& argc, char** argv, const QString& dir, int conversations) {
    benchUseHome(dir);
    benchUseSettings();
    QApplication application(argc, argv);
    benchNameApplication(application);

    std::shared_ptr<SharedPrefUtils> prefs = SharedPrefUtils::instance();
    runTask(prefs->init());
    auto store = std::make_shared<InMemorySecureStore>();
    {
        ProviderContainer container(std::vector<ProviderOverride>{
            secureStoreProvider.overrideWithValue(std::shared_ptr<SecureStore>(store)),
            errorReportScopeProvider.overrideWithValue(
                std::shared_ptr<ErrorReportScope>(std::make_shared<SilentReportScope>())),
        });
        Role role;
        role.id = QStringLiteral("r1");
        role.slug = QStringLiteral("member");
        role.permissions = QStringList{QStringLiteral("view_note"), QStringLiteral("view_contact"),
                                       QStringLiteral("chat_ask")};
        Company company;
        company.id = QStringLiteral("c1");
        company.name = QStringLiteral("Golden Lotus Trading");
        company.role = role;
        User user;
        user.id = QStringLiteral("7");
        user.name = QStringLiteral("Aye Chan");
        LoginResponse reply;
        reply.token = QString::fromLatin1(kBenchToken);
        reply.user = user;
        reply.hasCompany = true;
        reply.companies = QList<Company>{company};
        reply.currentCompany = company;
        container.read(sessionProvider).saveSession(reply);
        if (conversations > 0) {
            runTask(
                container.read(conversationLocalDataSourceProvider)
                    ->reconcileConversations(QDateTime::currentDateTime(), QStringLiteral("c1"),
                                             benchConversations(conversations), true,
                                             conversationListTypeName(ConversationListType::chat)),
                60000);
        }
        // The writes run on the preferences' writer thread; their completions come back here.
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < 300) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        container.dispose();
    }
    const bool stored = prefs->containsKey(session_pref_keys::companies()) &&
                        prefs->containsKey(session_pref_keys::user());
    SharedPrefUtils::setInstance(nullptr);
    // The destructor waits for the writer.
    prefs.reset();
    const QString path = QDir(dir).absolutePath() + QStringLiteral("/config");
    std::printf("seeded %s%s\n", qPrintable(path), stored ? "" : " (no session keys seen)");
    return 0;
}

// Stops the clock at the first paint of the shell (or of the chat list); traces the milestones on
// the way.
class BenchFirstPaintWatch final : public QObject {
public:
    explicit BenchFirstPaintWatch(bool untilList) : untilList_(untilList) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (untilList_) {
            if (type == QEvent::Paint && isChatListWithRows(watched)) {
                stop("first_list_paint_ms", "chat list first paint with rows");
            }
        } else if (type == QEvent::Paint && qobject_cast<MainLayout*>(watched)) {
            stop("first_paint_ms", "MainLayout first paint");
        }
        if (benchTracing && watched->isWidgetType()) {
            traceMilestone(static_cast<QWidget*>(watched), type);
        }
        return false;
    }

private:
    // The viewport of the chat list ("conversationRows") once it has rows to paint.
    static bool isChatListWithRows(QObject* watched) {
        auto* list = watched->parent() ? qobject_cast<QListView*>(watched->parent()) : nullptr;
        return list && list->viewport() == watched &&
               list->objectName() == QLatin1String("conversationRows") && list->model() &&
               list->model()->rowCount() > 0;
    }

    // Teardown is not measured; the stores write atomically, so stopping here is safe.
    [[noreturn]] static void stop(const char* key, const char* label) {
        const double ms = benchElapsedMs();
        benchTrace(label);
        std::printf("%s %.1f\n", key, ms);
        std::fflush(stdout);
        std::fflush(stderr);
        std::_Exit(ms >= 0 ? 0 : 1);
    }

    void traceMilestone(QWidget* widget, QEvent::Type type) {
        const QString name = QString::fromLatin1(widget->metaObject()->className());
        switch (type) {
        case QEvent::Paint:
            if (!anyPaint_) {
                anyPaint_ = true;
                benchTrace("first paint of any widget:", name);
            }
            break;
        case QEvent::UpdateRequest:
            if (!anyUpdate_) {
                anyUpdate_ = true;
                benchTrace("first UpdateRequest:", name);
            }
            break;
        case QEvent::ParentChange:
            if (qobject_cast<MainLayout*>(widget) && !layoutBuilt_) {
                layoutBuilt_ = true;
                benchTrace("MainLayout constructed (placed in RootScreen)");
            }
            break;
        case QEvent::Show:
            if (kWatchedClasses.contains(name) && !shown_.contains(name)) {
                shown_.insert(name);
                benchTrace("first show:", name);
            }
            break;
        default:
            break;
        }
    }

    const QSet<QString> kWatchedClasses{
        QStringLiteral("MainWindow"),
        QStringLiteral("AppSessionScope"),
        QStringLiteral("MyApp"),
        QStringLiteral("RootScreen"),
        QStringLiteral("AppLoadingIndicator"),
        QStringLiteral("LoginScreen"),
        QStringLiteral("CompanyPage"),
        QStringLiteral("MainLayout"),
        QStringLiteral("MainSidebar"),
        QStringLiteral("CommonAppBar"),
    };
    QSet<QString> shown_;
    bool anyPaint_ = false;
    bool anyUpdate_ = false;
    bool layoutBuilt_ = false;
    bool untilList_ = false;
};

int benchRun(int& argc, char** argv, const QString& dir) {
    benchTrace("main entered");
    if (!dir.isEmpty()) {
        benchUseHome(dir);
    }
    benchUseSettings();

    faultwick::ReportingApplication application(argc, argv);
    benchNameApplication(application);
    application.setQuitOnLastWindowClosed(true);
    benchTrace("QApplication constructed");

    auto memory = std::make_shared<InMemorySecureStore>();
    runTask(memory->write(SecureTokenStore::tokenKey(), QString::fromLatin1(kBenchToken)));
    SecureStore::setInstance(std::make_shared<BenchTracingSecureStore>(memory));

    const bool untilList = qEnvironmentVariable("VELMORA_BENCH_UNTIL") == QLatin1String("list");
    BenchFirstPaintWatch watch(untilList);
    application.installEventFilter(&watch);

    MainWindow window;
    benchTrace("MainWindow constructed");
    appMain(window.hostView(), window.hostView()->messenger());
    benchTrace("appMain returned");
    window.show();
    benchTrace("window shown");
    QTimer::singleShot(0, [] { benchTrace("event loop running"); });
    // A shell that never paints is a failure, not a hang.
    QTimer::singleShot(30000, [] {
        std::fprintf(stderr, "no paint of the awaited widget within 30 s\n");
        std::_Exit(2);
    });
    return application.exec();
}

} // namespace

int main(int argc, char** argv) {
    benchTracing = qEnvironmentVariableIntValue("VELMORA_BENCH_TRACE") == 1;
    bool launchOk = false;
    const qint64 launch = qEnvironmentVariable("VELMORA_BENCH_LAUNCH_NS").toLongLong(&launchOk);
    if (launchOk) {
        benchLaunchNs = launch;
    }
    QString seedDir;
    QString homeDir;
    int conversations = 0;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--seed") == 0 && i + 1 < argc) {
            seedDir = QString::fromLocal8Bit(argv[++i]);
        } else if (std::strcmp(argv[i], "--conversations") == 0 && i + 1 < argc) {
            conversations = std::atoi(argv[++i]);
        } else if (std::strcmp(argv[i], "--home") == 0 && i + 1 < argc) {
            homeDir = QString::fromLocal8Bit(argv[++i]);
        } else {
            std::fprintf(stderr, "usage: %s [--seed DIR [--conversations N] | --home DIR]\n",
                         argv[0]);
            return 64;
        }
    }
    if (!seedDir.isEmpty()) {
        return benchSeed(argc, argv, seedDir, conversations);
    }
    return benchRun(argc, argv, homeDir);
}
