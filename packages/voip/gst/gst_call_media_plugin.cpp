// The call media plug-in: the media engine on GStreamer's webrtcbin. Loaded at run time by
// call_media_loader.cpp; nothing links it.
#include "call_media_loader.h"
#include "gst_call_session.h"

#include <QThread>

#include <gst/gst.h>

namespace {

// Checks GStreamer once, at construction, and keeps the outcome. A failed check throws nothing: it
// leaves a text in initError_, and each later createSession returns null with that text.
class GstCallMediaEngine final : public CallMediaEngine {
public:
    explicit GstCallMediaEngine(CallMediaSettings settings) : settings_(std::move(settings)) {
        GError* error = nullptr;
        if (!gst_init_check(nullptr, nullptr, &error)) {
            initError_ = QStringLiteral("GStreamer did not start: ") +
                         (error ? QString::fromUtf8(error->message) : QString());
            if (error)
                g_error_free(error);
            return;
        }
        // gst_element_factory_find returns a reference, so a factory that is found is released at
        // once; only its presence counts. The first missing name ends the check and is the one
        // reported.
        for (const char* needed : {"webrtcbin", "nicesrc", "opusenc", "vp8enc", "appsink"}) {
            GstElementFactory* factory = gst_element_factory_find(needed);
            if (!factory) {
                initError_ = QStringLiteral("GStreamer element missing: ") + QLatin1String(needed);
                return;
            }
            gst_object_unref(factory);
        }
    }

    std::unique_ptr<CallMediaSession>
    createSession(bool video, const QList<MediaIceServer>& iceServers, QString* error) override {
        if (!initError_.isEmpty()) {
            if (error)
                *error = initError_;
            return nullptr;
        }
        auto session = std::make_unique<GstCallSession>(settings_, video);
        // When start fails it has already closed the session and written the error, so dropping
        // the unique_ptr is all that is left to do.
        if (!session->start(iceServers, error))
            return nullptr;
        return session;
    }

private:
    CallMediaSettings settings_;
    QString initError_;
};

} // namespace

extern "C" Q_DECL_EXPORT CallMediaEngine*
velmora_call_media_engine(const CallMediaSettings* settings) {
    // The caller receives a raw pointer made with new. Null settings stand for a
    // default-constructed CallMediaSettings.
    return new GstCallMediaEngine(settings ? *settings : CallMediaSettings{});
}
