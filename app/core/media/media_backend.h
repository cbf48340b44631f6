#pragma once

#include <QString>

#include <functional>
#include <memory>

class AudioGateway;
class AudioPlayerGateway;
class AudioRecorderGateway;
class QWidget;

// What App needs of Qt Multimedia. The implementation lives in the plug-in library
// velmora_media, loaded the first time a sound or clip plays (loadMediaBackend), so
// the multimedia stack is not mapped at start-up and a system without it still runs.
class MediaBackend {
public:
    virtual ~MediaBackend() = default;

    // A player for the shared audio player (`audioPlayerProvider`).
    virtual std::unique_ptr<AudioGateway> createAudioGateway() = 0;
    // A microphone recorder for one composer's voice clips.
    virtual std::unique_ptr<AudioRecorderGateway> createAudioRecorderGateway() = 0;
    // A player for a composer's own recorded clip.
    virtual std::unique_ptr<AudioPlayerGateway> createAudioPlayerGateway() = 0;
    // Whether the system has a device to play sound on now. Without one the platform player
    // may "play" in silence, which the user cannot tell from a hang.
    virtual bool hasAudioOutput() = 0;
    // Plays one local sound file and forgets it; overlapping sounds each play on their
    // own. `onError` gets the reason when the sound cannot be played.
    virtual void playSound(const QString& file, std::function<void(QString)> onError) = 0;

    // Whether the system has a camera now.
    virtual bool hasVideoInput() { return false; }
    // A dialog over `parent` with the default camera's live view, "Take photo" and a cancel.
    // `done` gets the path of the photo (at most 1920 × 1920, JPEG quality 85) written into
    // `folder`, an empty path when cancelled, or an error text; once, on the UI thread.
    virtual void takePhoto(QWidget* parent, const QString& folder,
                           std::function<void(QString path, QString error)> done) {
        Q_UNUSED(parent);
        Q_UNUSED(folder);
        done(QString(), QStringLiteral("Camera is not available"));
    }
};

// The plug-in's one exported entry point.
#define VELMORA_MEDIA_BACKEND_ENTRY "velmoraMediaBackend"
using MediaBackendEntry = MediaBackend* (*)();
