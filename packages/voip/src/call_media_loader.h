#pragma once

#include "call_media.h"
#include "framework/async/time_source.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

// How a media engine finds its devices and where it tells what it does.
struct CallMediaSettings {
    // A tone and a moving test pattern in place of microphone and camera.
    bool testSources = false;
    // The only addresses ICE may use; all of the machine's when empty.
    QStringList localAddresses;
    // Plays the peer into a null sink (a peer nobody listens to); else the speaker, or a null
    // sink with a log line when no output opens.
    bool nullAudioOutput = false;
    // Log lines of the engine; never carries credentials.
    std::function<void(const QString&)> log;
    // The engine's timers (the ICE gathering deadline); the real clock when null. Outlives
    // the engine's sessions.
    TimeSource* time = nullptr;
};

// CALL_MEDIA_SOURCES ("test") and CALL_MEDIA_LOCAL_ADDRESSES (addresses, comma or space
// separated), read once per process; the first read prints through `log` those that are set.
CallMediaSettings callMediaSettingsFromEnvironment(const std::function<void(const QString&)>& log);

// The plug-in's entry point: a new engine, owned by the caller.
using CallMediaEngineEntry = CallMediaEngine* (*)(const CallMediaSettings*);
#define VELMORA_CALL_MEDIA_ENTRY "velmora_call_media_engine"

struct CallMediaEngineLoad {
    std::shared_ptr<CallMediaEngine> engine;
    QString error;
};

// Loads the velmora_call_media plug-in from `path` ("lib" and ".so" may be left out); without
// one from VELMORA_CALL_MEDIA_PLUGIN when set, else from next to the voip library. Never
// unloaded.
CallMediaEngineLoad loadCallMediaEngine(const CallMediaSettings& settings,
                                        const QString& path = {});

// An engine that loads the plug-in on its first session, never before. A plug-in that cannot
// load is logged once; every session then fails with its reason.
class LoadingCallMediaEngine final : public CallMediaEngine {
public:
    // Loads with `settings` (the environment's when none are given).
    explicit LoadingCallMediaEngine(std::function<CallMediaSettings()> settings, QString path = {});
    std::unique_ptr<CallMediaSession>
    createSession(bool video, const QList<MediaIceServer>& iceServers, QString* error) override;

    bool isLoaded() const { return loaded_; }

private:
    std::function<CallMediaSettings()> settings_;
    QString path_;
    bool loaded_ = false;
    CallMediaEngineLoad load_;
};
