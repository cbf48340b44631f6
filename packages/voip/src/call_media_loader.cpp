/*
 * Finds and loads the media plug-in and reads engine settings from the environment.
 * LoadingCallMediaEngine delays both until the first createSession, then keeps the result: later
 * sessions go to the loaded engine or fail with the stored error.
 */
#include "call_media_loader.h"

#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QRegularExpression>

#include <dlfcn.h>

namespace {

// The plug-in sits next to this library (and the App library beside it).
QString defaultCallMediaPluginPath() {
    // Looking up this function's own address yields the file of the library it is linked into,
    // wherever that is installed, rather than the working directory.
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&defaultCallMediaPluginPath), &info) == 0 ||
        info.dli_fname == nullptr) {
        // A bare name leaves the search to the system's library paths.
        return QStringLiteral("velmora_call_media");
    }
    return QFileInfo(QString::fromLocal8Bit(info.dli_fname))
        .absoluteDir()
        .filePath(QStringLiteral("velmora_call_media"));
}

} // namespace

CallMediaSettings callMediaSettingsFromEnvironment(const std::function<void(const QString&)>& log) {
    struct Environment {
        QString sources;
        QString addresses;
    };
    // Static, so changes to the environment after the first call have no effect.
    static const Environment environment{qEnvironmentVariable("CALL_MEDIA_SOURCES").trimmed(),
                                         qEnvironmentVariable("CALL_MEDIA_LOCAL_ADDRESSES")};
    static bool printed = false;
    // A call with an empty `log` does not use up the one printing; the next call that has a log
    // still prints.
    if (!printed && log) {
        printed = true;
        if (!environment.sources.isEmpty())
            log(QStringLiteral("CALL_MEDIA_SOURCES=") + environment.sources);
        if (!environment.addresses.trimmed().isEmpty())
            log(QStringLiteral("CALL_MEDIA_LOCAL_ADDRESSES=") + environment.addresses.trimmed());
    }
    CallMediaSettings settings;
    settings.testSources =
        environment.sources.compare(QLatin1String("test"), Qt::CaseInsensitive) == 0;
    // A run of commas and blanks counts as one separator: "a, b" gives two entries, and an unset
    // variable gives an empty list.
    settings.localAddresses = environment.addresses.split(
        QRegularExpression(QStringLiteral("[,\\s]+")), Qt::SkipEmptyParts);
    settings.log = log;
    return settings;
}

CallMediaEngineLoad loadCallMediaEngine(const CallMediaSettings& settings, const QString& path) {
    QString file = path;
    if (file.isEmpty())
        file = qEnvironmentVariable("VELMORA_CALL_MEDIA_PLUGIN");
    if (file.isEmpty())
        file = defaultCallMediaPluginPath();
    CallMediaEngineLoad load;
    // Never unloaded: GStreamer keeps threads and plug-ins of its own.
    QLibrary library(file);
    // Must be set before load() to apply to it; `library` is a local, while the engine's code has
    // to stay mapped after this function returns.
    library.setLoadHints(QLibrary::PreventUnloadHint);
    if (!library.load()) {
        load.error = QStringLiteral("call media plug-in not loaded: ") + library.errorString();
        return load;
    }
    const auto entry =
        reinterpret_cast<CallMediaEngineEntry>(library.resolve(VELMORA_CALL_MEDIA_ENTRY));
    if (entry == nullptr) {
        load.error = QStringLiteral("call media plug-in has no entry point: ") + library.fileName();
        return load;
    }
    // Takes ownership of the new engine. A null result leaves `engine` empty, which callers test
    // to tell failure from success.
    load.engine.reset(entry(&settings));
    if (!load.engine)
        load.error = QStringLiteral("call media plug-in gave no engine: ") + library.fileName();
    return load;
}

LoadingCallMediaEngine::LoadingCallMediaEngine(std::function<CallMediaSettings()> settings,
                                               QString path)
    : settings_(std::move(settings)), path_(std::move(path)) {
}

std::unique_ptr<CallMediaSession>
LoadingCallMediaEngine::createSession(bool video, const QList<MediaIceServer>& iceServers,
                                      QString* error) {
    if (!loaded_) {
        // Set before the attempt, so a failed load is not retried and its log line appears once.
        loaded_ = true;
        const CallMediaSettings settings =
            settings_ ? settings_() : callMediaSettingsFromEnvironment({});
        load_ = loadCallMediaEngine(settings, path_);
        if (!load_.engine && settings.log)
            settings.log(load_.error + QStringLiteral(" — calls have no media"));
    }
    if (!load_.engine) {
        if (error)
            *error = load_.error;
        return nullptr;
    }
    return load_.engine->createSession(video, iceServers, error);
}
