/* dladdr and Dl_info are GNU extensions. */
#define _GNU_SOURCE

#include "native_crash_handler.h"

#include <dlfcn.h>
#include <errno.h>
#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <stdatomic.h>
#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>
#include <string.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

enum {
    kDirCapacity = 1024,
    kPlatformCapacity = 16,
    kLineCapacity = 4096,
    kLastLineIndex = kLineCapacity - 2, /* 4,094: room for the LF */
    kPathCapacity = 1088,
    kMaxFrames = 64,
    kAltStackSize = 65536,
    kFatalSignalCount = 6,
};

/* One line being assembled. The signal handler and the exception writer each
 * have their own, so a signal that interrupts an exception record (or the
 * other way round) cannot mix their bytes. */
typedef struct {
    char bytes[kLineCapacity];
    size_t len;
} FwqLine;

static char g_crash_dir[kDirCapacity];
static char g_platform[kPlatformCapacity];
static bool g_installed;
static _Alignas(16) char g_alt_stack[kAltStackSize];
static struct sigaction g_previous[kFatalSignalCount];
static FwqLine g_line;
static FwqLine g_exception_line;
/* Set by the first fatal signal with one atomic exchange, so two threads that
 * fault at once cannot both write. Never cleared. */
static atomic_int g_in_handler;
/* Only one exception record per process: the writer's buffers are single. */
static atomic_int g_in_exception;
/* An exception record exists: the abort that follows it must not replace it
 * (both records of one second share a file name). */
static atomic_int g_exception_recorded;
static void* g_frames[kMaxFrames];
static char g_signal_path[kPathCapacity];
static char g_exception_path[kPathCapacity];

static const int kFatalSignals[kFatalSignalCount] = {SIGSEGV, SIGABRT, SIGBUS,
                                                     SIGFPE,  SIGILL,  SIGTRAP};

static const char* SignalName(int signal_number) {
    switch (signal_number) {
    case SIGILL:
        return "SIGILL";
    case SIGTRAP:
        return "SIGTRAP";
    case SIGABRT:
        return "SIGABRT";
    case SIGFPE:
        return "SIGFPE";
    case SIGBUS:
        return "SIGBUS";
    case SIGSEGV:
        return "SIGSEGV";
    default:
        return "SIGNAL";
    }
}

static void LineByte(FwqLine* line, char byte) {
    if (line->len <= kLastLineIndex) {
        line->bytes[line->len++] = byte;
    }
}

static void LineText(FwqLine* line, const char* text) {
    for (; *text != '\0' && line->len <= kLastLineIndex; ++text) {
        line->bytes[line->len++] = *text;
    }
}

/* Digits are produced backwards into a local buffer, then copied in order. */
static void LineDec(FwqLine* line, uint64_t value) {
    char digits[20];
    int count = 0;
    do {
        digits[count++] = (char)('0' + value % 10);
        value /= 10;
    } while (value != 0);
    while (count > 0) {
        LineByte(line, digits[--count]);
    }
}

static void LineHex(FwqLine* line, uint64_t value) {
    static const char kHexDigits[] = "0123456789abcdef";
    char digits[16];
    int count = 0;
    do {
        digits[count++] = kHexDigits[value & 0xf];
        value >>= 4;
    } while (value != 0);
    LineText(line, "0x");
    while (count > 0) {
        LineByte(line, digits[--count]);
    }
}

/* Stops at the first failing write: the rest of that buffer is lost. */
static void WriteAll(int fd, const char* bytes, size_t len) {
    while (len > 0) {
        ssize_t written = write(fd, bytes, len);
        if (written <= 0) {
            return;
        }
        bytes += written;
        len -= (size_t)written;
    }
}

static void LineFlush(int fd, FwqLine* line) {
    if (line->len <= kLastLineIndex + 1) {
        line->bytes[line->len++] = '\n';
    }
    WriteAll(fd, line->bytes, line->len);
    line->len = 0;
}

static void PathAppendText(char* path, size_t* position, const char* text) {
    for (; *text != '\0' && *position <= kPathCapacity - 2; ++text) {
        path[(*position)++] = *text;
    }
}

static void PathAppendDec(char* path, size_t* position, uint64_t value) {
    char digits[20];
    int count = 0;
    do {
        digits[count++] = (char)('0' + value % 10);
        value /= 10;
    } while (value != 0);
    while (count > 0 && *position <= kPathCapacity - 2) {
        path[(*position)++] = digits[--count];
    }
}

/* crash_<pid>_<unixtime>.fwqcrash inside the folder, opened with truncation. */
static int OpenCrashFile(char* path) {
    size_t position = 0;
    PathAppendText(path, &position, g_crash_dir);
    PathAppendText(path, &position, "/crash_");
    PathAppendDec(path, &position, (uint64_t)getpid());
    PathAppendText(path, &position, "_");
    PathAppendDec(path, &position, (uint64_t)time(NULL));
    PathAppendText(path, &position, ".fwqcrash");
    path[position] = '\0';
    return open(path, O_WRONLY | O_CREAT | O_TRUNC, 0600);
}

static void WriteHeader(int fd, FwqLine* line, const char* kind, const char* name) {
    LineText(line, "fwq_crash=1");
    LineFlush(fd, line);
    LineText(line, "platform=");
    LineText(line, g_platform);
    LineFlush(fd, line);
    LineText(line, "kind=");
    LineText(line, kind);
    LineFlush(fd, line);
    LineText(line, "name=");
    LineText(line, name);
    LineFlush(fd, line);
    LineText(line, "timestamp=");
    LineDec(line, (uint64_t)time(NULL));
    LineFlush(fd, line);
}

static bool HasFaultAddress(int signal_number) {
    return signal_number == SIGILL || signal_number == SIGFPE || signal_number == SIGBUS ||
           signal_number == SIGSEGV;
}

static void WriteFrame(int fd, int index, void* address) {
    LineDec(&g_line, (uint64_t)index);
    LineText(&g_line, ": ");
    Dl_info image;
    if (dladdr(address, &image) != 0 && image.dli_fname != NULL && image.dli_fname[0] != '\0') {
        const char* base = image.dli_fname;
        for (const char* c = image.dli_fname; *c != '\0'; ++c) {
            if (*c == '/') {
                base = c + 1;
            }
        }
        LineText(&g_line, base);
        LineText(&g_line, "+");
        LineHex(&g_line, (uint64_t)((uintptr_t)address - (uintptr_t)image.dli_fbase));
        LineText(&g_line, " ");
    }
    LineText(&g_line, "[");
    LineHex(&g_line, (uint64_t)(uintptr_t)address);
    LineText(&g_line, "]");
    LineFlush(fd, &g_line);
}

static void WriteSignalRecord(int signal_number, const siginfo_t* info) {
    int fd = OpenCrashFile(g_signal_path);
    if (fd < 0) {
        return;
    }
    WriteHeader(fd, &g_line, "signal", SignalName(signal_number));
    LineText(&g_line, "code=");
    LineDec(&g_line, (uint64_t)signal_number);
    LineFlush(fd, &g_line);
    if (info != NULL && HasFaultAddress(signal_number)) {
        LineText(&g_line, "address=");
        LineHex(&g_line, (uint64_t)(uintptr_t)info->si_addr);
        LineFlush(fd, &g_line);
    }
    LineText(&g_line, "backtrace:");
    LineFlush(fd, &g_line);
    int frames = backtrace(g_frames, kMaxFrames);
    for (int i = 0; i < frames; ++i) {
        WriteFrame(fd, i, g_frames[i]);
    }
    fsync(fd);
    close(fd);
}

static void SignalHandler(int signal_number, siginfo_t* info, void* context) {
    (void)context;
    if (atomic_exchange(&g_in_handler, 1) == 0 && atomic_load(&g_exception_recorded) == 0) {
        WriteSignalRecord(signal_number, info);
    }
    for (int i = 0; i < kFatalSignalCount; ++i) {
        if (kFatalSignals[i] == signal_number) {
            sigaction(signal_number, &g_previous[i], NULL);
            break;
        }
    }
    sigset_t only_this;
    sigemptyset(&only_this);
    sigaddset(&only_this, signal_number);
    sigprocmask(SIG_UNBLOCK, &only_this, NULL);
    /* The restored action handles it: the default ends the process, an
     * earlier handler runs as it would have without the recorder. */
    raise(signal_number);
}

int fwq_crash_install(const char* directory, const char* platform) {
    if (directory == NULL || platform == NULL) {
        return 0;
    }
    size_t length = strlen(directory);
    if (length == 0 || length >= kDirCapacity) {
        return 0;
    }
    if (mkdir(directory, 0700) != 0 && errno != EEXIST) {
        return 0;
    }
    memcpy(g_crash_dir, directory, length + 1);
    size_t copied = 0;
    for (; copied < kPlatformCapacity - 1 && platform[copied] != '\0'; ++copied) {
        g_platform[copied] = platform[copied];
    }
    g_platform[copied] = '\0';

    if (!g_installed) {
        stack_t alt_stack;
        memset(&alt_stack, 0, sizeof alt_stack);
        alt_stack.ss_sp = g_alt_stack;
        alt_stack.ss_size = sizeof g_alt_stack;
        sigaltstack(&alt_stack, NULL);
        /* glibc loads the unwinder (and allocates) on the first backtrace;
         * do that now rather than inside the handler. */
        void* warm_up[1];
        backtrace(warm_up, 1);
        for (int i = 0; i < kFatalSignalCount; ++i) {
            struct sigaction action;
            memset(&action, 0, sizeof action);
            action.sa_sigaction = SignalHandler;
            sigemptyset(&action.sa_mask);
            action.sa_flags = SA_SIGINFO | SA_ONSTACK;
            if (sigaction(kFatalSignals[i], &action, &g_previous[i]) != 0) {
                memset(&g_previous[i], 0, sizeof g_previous[i]);
            }
        }
        g_installed = true;
    }
    return 1;
}

void fwq_crash_write_nsexception(const char* name, const char* reason, const char* call_stack) {
    if (g_crash_dir[0] == '\0') {
        return;
    }
    if (atomic_exchange(&g_in_exception, 1) != 0) {
        return;
    }
    int fd = OpenCrashFile(g_exception_path);
    if (fd < 0) {
        return;
    }
    atomic_store(&g_exception_recorded, 1);
    WriteHeader(fd, &g_exception_line, "nsexception",
                (name != NULL && name[0] != '\0') ? name : "NSException");
    if (reason != NULL && reason[0] != '\0') {
        LineText(&g_exception_line, "message=");
        for (const char* c = reason; *c != '\0' && g_exception_line.len <= kLastLineIndex; ++c) {
            LineByte(&g_exception_line, (*c == '\r' || *c == '\n') ? ' ' : *c);
        }
        LineFlush(fd, &g_exception_line);
    }
    if (call_stack != NULL && call_stack[0] != '\0') {
        LineText(&g_exception_line, "backtrace:");
        LineFlush(fd, &g_exception_line);
        WriteAll(fd, call_stack, strlen(call_stack));
        WriteAll(fd, "\n", 1);
    }
    fsync(fd);
    close(fd);
}
