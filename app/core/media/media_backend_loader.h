#pragma once

#include <QString>

class MediaBackend;

// The outcome of loading the media plug-in: a backend, or why there is none.
struct MediaBackendLoad {
    MediaBackend* backend = nullptr;
    QString error;
};

// Loads velmora_media on the first call (from VELMORA_MEDIA_PLUGIN when set, else next
// to the App library); later calls return the same outcome. A failure is logged once
// and leaves the app running without sound.
const MediaBackendLoad& loadMediaBackend();

// One attempt at the plug-in at `path` ("lib" and ".so" may be left out), not kept.
MediaBackendLoad loadMediaBackendFrom(const QString& path);
