// A fresh process per crash scenario: the recorder's state (armed signals, the
// terminate hook) lives for a whole process, so every scenario starts clean.
// Usage: faultwick_crash_child <scenario> <arguments…>; the exit code or the
// signal that ends it is what the tests look at.

#include "exception_record_cases.h"
#include "faultwick_plugin.h"
#include "native_crash_handler.h"

#include "framework/channels/binary_messenger.h"
#include "framework/channels/method_channel.h"

#include <QCoreApplication>
#include <QStringList>

#include <csignal>
#include <cstdint>
#include <exception>
#include <stdexcept>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

enum ExitCode {
    kSurvived = 91,
    kInstallFailed = 90,
    kBadUsage = 92,
};

// Volatile, so the compiler keeps a real division (it rewrites 1 / x without one).
volatile int zero = 0;
volatile int dividend = 7;
volatile int recursionLimit = 1 << 30;

bool installOverChannel(BinaryMessenger& messenger, const QString& channel,
                        const QString& directory) {
    std::optional<MethodCallOutcome> outcome;
    MethodChannel(&messenger, channel)
        .invokeMethod(QStringLiteral("installCrashHandler"), directory,
                      [&outcome](const MethodCallOutcome& answer) { outcome = answer; });
    while (!outcome) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return outcome->isSuccess() && outcome->result() == EncodableValue(true);
}

__attribute__((noinline)) int overflowStack(int depth) {
    volatile char pad[1024];
    pad[0] = static_cast<char>(depth);
    if (depth < recursionLimit) {
        return overflowStack(depth + 1) + pad[0];
    }
    return pad[0];
}

// A real bus error: touching a mapped page whose file was truncated away.
void busError() {
    char path[] = "/tmp/fwq_bus_XXXXXX";
    const int fd = mkstemp(path);
    unlink(path);
    if (fd < 0 || ftruncate(fd, 4096) != 0) {
        return;
    }
    auto* page =
        static_cast<volatile char*>(mmap(nullptr, 4096, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0));
    if (page == MAP_FAILED || ftruncate(fd, 0) != 0) {
        return;
    }
    page[0] = 1;
}

void crash(const QString& how) {
    if (how == QLatin1String("null-write")) {
        volatile int* volatile target = nullptr;
        *target = 1;
    } else if (how == QLatin1String("abort")) {
        std::abort();
    } else if (how == QLatin1String("illegal-instruction")) {
#if defined(__x86_64__) || defined(__i386__)
        __builtin_trap();
#else
        std::raise(SIGILL);
#endif
    } else if (how == QLatin1String("divide-by-zero")) {
        volatile int quotient = dividend / zero;
        (void)quotient;
    } else if (how == QLatin1String("bus-error")) {
        busError();
    } else if (how == QLatin1String("breakpoint")) {
        std::raise(SIGTRAP);
    } else if (how == QLatin1String("stack-overflow")) {
        // Bounded, so an unlimited stack cannot turn this into a memory hog.
        const rlimit stack{8 << 20, 8 << 20};
        setrlimit(RLIMIT_STACK, &stack);
        overflowStack(0);
    }
}

__attribute__((noinline)) void throwUncaught() {
    throw std::runtime_error("disk on fire\nsecond line");
}

void terminateA() {
    _exit(7);
}
void terminateB() {
    _exit(8);
}

// Marks that the handler saved before the recorder ran, then faults on:
// a second fatal signal inside the first one.
void segvThenBusError(int) {
    std::raise(SIGBUS);
}
void segvExits42(int) {
    _exit(42);
}

void setSegvHandler(void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_NODEFER;
    sigaction(SIGSEGV, &action, nullptr);
}

int run(const QStringList& args) {
    const QString scenario = args.value(0);
    BinaryMessenger messenger;
    FaultwickPlugin::registerWithMessenger(&messenger, std::make_shared<FaultwickPlugin>());

    if (scenario == QLatin1String("signal")) {
        // signal <directory> <how>: armed through the plug-in's channel.
        if (!installOverChannel(messenger, QStringLiteral("faultwick"), args.value(1))) {
            return kInstallFailed;
        }
        crash(args.value(2));
        return kSurvived;
    }
    if (scenario == QLatin1String("exception")) {
        if (!installOverChannel(messenger, QStringLiteral("faultwick"), args.value(1))) {
            return kInstallFailed;
        }
        throwUncaught();
        return kSurvived;
    }
    if (scenario == QLatin1String("second-signal")) {
        setSegvHandler(segvThenBusError);
        if (fwq_crash_install(args.value(1).toUtf8().constData(), "linux") != 1) {
            return kInstallFailed;
        }
        crash(QStringLiteral("null-write"));
        return kSurvived;
    }
    if (scenario == QLatin1String("move")) {
        // move <first> <second>: a later install moves the folder, cuts the
        // platform name and leaves the saved signal actions alone.
        setSegvHandler(segvExits42);
        const char* platform = "abcdefghijklmnopqrst";
        if (fwq_crash_install(args.value(1).toUtf8().constData(), platform) != 1 ||
            fwq_crash_install(args.value(2).toUtf8().constData(), platform) != 1) {
            return kInstallFailed;
        }
        crash(QStringLiteral("null-write"));
        return kSurvived;
    }
    if (scenario == QLatin1String("install")) {
        // install <directory> | install-null-directory | install-null-platform
        return fwq_crash_install(args.value(1).toUtf8().constData(), "linux");
    }
    if (scenario == QLatin1String("install-null-directory")) {
        return fwq_crash_install(nullptr, "linux");
    }
    if (scenario == QLatin1String("install-null-platform")) {
        return fwq_crash_install(args.value(1).toUtf8().constData(), nullptr);
    }
    if (scenario == QLatin1String("write-exception")) {
        // write-exception <directory> <case index>: a write before the install
        // has nowhere to go and must leave nothing behind.
        const ExceptionRecordCase record = exceptionRecordCases().at(args.value(2).toInt());
        const auto text = [](const std::optional<std::string>& value) {
            return value ? value->c_str() : nullptr;
        };
        fwq_crash_write_nsexception(text(record.name), text(record.reason), text(record.callStack));
        if (fwq_crash_install(args.value(1).toUtf8().constData(), "linux") != 1) {
            return kInstallFailed;
        }
        fwq_crash_write_nsexception(text(record.name), text(record.reason), text(record.callStack));
        return 0;
    }
    if (scenario == QLatin1String("hook-once")) {
        // hook-once <first> <second>: the hook goes in at the first install
        // only, and chains to the handler in force then.
        std::set_terminate(terminateA);
        if (!installOverChannel(messenger, QStringLiteral("faultwick"), args.value(1))) {
            return 10;
        }
        const std::terminate_handler hook = std::get_terminate();
        if (hook == terminateA) {
            return 11;
        }
        std::set_terminate(terminateB);
        if (!installOverChannel(messenger, QStringLiteral("faultwick/native_info"),
                                args.value(2))) {
            return 12;
        }
        if (std::get_terminate() != terminateB) {
            return 13;
        }
        std::set_terminate(hook);
        throwUncaught();
        return kSurvived;
    }
    if (scenario == QLatin1String("hook-after-failed-install")) {
        // hook-after-failed-install <unusable> <good>
        const std::terminate_handler before = std::get_terminate();
        if (installOverChannel(messenger, QStringLiteral("faultwick"), args.value(1))) {
            return 20;
        }
        if (std::get_terminate() != before) {
            return 21;
        }
        if (!installOverChannel(messenger, QStringLiteral("faultwick"), args.value(2))) {
            return 22;
        }
        return std::get_terminate() == before ? 23 : 0;
    }
    return kBadUsage;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    return run(app.arguments().mid(1));
}
