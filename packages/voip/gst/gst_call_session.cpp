/*
 * Runs the audio and video of one call through a GStreamer pipeline around webrtcbin. Offers,
 * answers and statistics wait in one queue that runs a single operation at a time; promise
 * callbacks return on GStreamer's threads and reach the session through a shared relay that goes
 * dead on close. start comes first: it builds the sending audio chain, holds its data back until
 * the first negotiation and, for a video call, opens the camera. Local video flows from a source
 * into a tee, which feeds a preview and, once linked, the selector in front of the one encoder.
 */
#include "gst_call_session.h"

#include "ice_server_url.h"
#include "sdp_direction.h"
#include "sdp_normalizer.h"
#include "video_frame_sink.h"

#include "framework/async/real_time_source.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QRandomGenerator>
#include <QThread>
#include <QTimer>

#include <gst/app/gstappsink.h>
#include <gst/gst.h>
#include <gst/sdp/sdp.h>
#include <gst/video/video.h>
#define GST_USE_UNSTABLE_API
#include <gst/webrtc/webrtc.h>

#include <atomic>
#include <mutex>
#include <utility>

// What GStreamer's threads may reach of a session. Cleared on close, so a promise, a signal or
// a frame that arrives afterwards goes nowhere.
struct GstCallRelay {
    // Guards session, pipeline, webrtc and candidates. nullOutput and measureHeard are read
    // without it on GStreamer's threads; start writes both before it sets the pipeline to playing.
    std::mutex mutex;
    GstCallSession* session = nullptr;
    GstElement* pipeline = nullptr; // own reference
    GstElement* webrtc = nullptr;   // own reference
    bool nullOutput = false;
    // Test sources: what is heard is measured and logged, so a run on one machine can tell a
    // peer's tone from silence.
    bool measureHeard = false;
    // Grows as webrtcbin finds candidates and is copied, not emptied, when a description is handed
    // over, so a later offer or answer on the same transport can be given them again.
    QList<QPair<unsigned, QByteArray>> candidates; // "candidate:…" lines by m-line index

    ~GstCallRelay() {
        if (webrtc)
            gst_object_unref(webrtc);
        if (pipeline)
            gst_object_unref(pipeline);
    }

    bool alive() {
        std::lock_guard lock(mutex);
        return session != nullptr;
    }

    // A new reference to the pipeline or webrtcbin while the session is open, else none.
    GstElement* element(GstElement* GstCallRelay::*which) {
        // The caller owns the reference returned and must unref it. Taking it under the lock keeps
        // release from dropping the last one between the check and the use.
        std::lock_guard lock(mutex);
        return session && this->*which ? GST_ELEMENT(gst_object_ref(this->*which)) : nullptr;
    }

    // After the pipeline stopped: a promise webrtcbin never answers keeps no pipeline alive.
    void release() {
        std::lock_guard lock(mutex);
        session = nullptr;
        if (webrtc)
            gst_object_unref(webrtc);
        if (pipeline)
            gst_object_unref(pipeline);
        // Without this the destructor would drop the same two references again. The relay itself
        // may live on for as long as a callback still holds a RelayRef.
        webrtc = nullptr;
        pipeline = nullptr;
    }

    // Runs `f` on the UI thread with the session, unless it is closed first.
    template <typename F> void post(F&& f) {
        // Held while the event is queued: close needs the same lock to clear session, so the
        // object cannot be closed and destroyed between the check and the posting.
        std::lock_guard lock(mutex);
        if (!session)
            return;
        GstCallSession* target = session;
        // f runs in a later turn of the session's event loop. If the session is destroyed first,
        // Qt discards the event; if it is closed but still exists, the closed_ check in the
        // handler stops it.
        QMetaObject::invokeMethod(
            target, [target, f = std::forward<F>(f)]() mutable { f(target); },
            Qt::QueuedConnection);
    }
};

namespace {

// Longest wait for ICE gathering, in milliseconds. When it runs out, the description goes out with
// the candidates found by then.
constexpr int kGatherDeadlineMs = 5000;
// The payload type the audio sender is built with. matchAudioSender replaces it when the peer
// makes the first offer and numbers Opus differently.
constexpr int kAudioPayload = 111;
// Also the fallback for an answer when no VP8 payload type is found in the peer's offer.
constexpr int kVideoPayload = 96;
constexpr int kCameraWidth = 640;
constexpr int kCameraHeight = 480;
constexpr int kCameraFps = 30;
constexpr int kScreenWidth = 1280;
constexpr int kScreenHeight = 720;

// A relay with the operation it serves, handed to GStreamer as callback data.
struct RelayRef {
    std::shared_ptr<GstCallRelay> relay;
    // Id of the queue entry being served. The handlers compare it with the front of ops_, so a
    // late reply cannot touch another operation. Signal and bus callbacks serve no operation and
    // leave it at 0.
    quint64 op = 0;
    // A re-offer: handed up as text, not made the local description yet.
    bool keepOffer = false;
};

// Destroy function for promises and for the bus watch. Deleting the ref gives up its share of the
// relay, which goes away with the last share.
void freeRelayRef(gpointer data) {
    delete static_cast<RelayRef*>(data);
}

// The same for signal connections, whose destroy function takes the closure as a second argument.
void freeRelayRefClosure(gpointer data, GClosure*) {
    delete static_cast<RelayRef*>(data);
}

// Ownership goes to GStreamer with the callback data, so a ref made here has to be registered
// together with one of the two free functions above.
RelayRef* relayRef(const std::shared_ptr<GstCallRelay>& relay, quint64 op = 0,
                   bool keepOffer = false) {
    return new RelayRef{relay, op, keepOffer};
}

GstElement* make(const char* factory, const char* name = nullptr) {
    return gst_element_factory_make(factory, name);
}

// The reply's error text, "" when it has none.
QString replyError(GstPromise* promise) {
    // Called from inside a promise's change function, where the promise has already left the
    // pending state, so the wait returns at once. An interrupted or expired promise counts as an
    // error; a reply that is absent or has no "error" field counts as success.
    if (gst_promise_wait(promise) != GST_PROMISE_RESULT_REPLIED)
        return QStringLiteral("interrupted");
    const GstStructure* reply = gst_promise_get_reply(promise);
    if (!reply || !gst_structure_has_field(reply, "error"))
        return {};
    GError* error = nullptr;
    // gst_structure_get hands out a copy of the boxed error, which is why it is freed below.
    gst_structure_get(reply, "error", G_TYPE_ERROR, &error, nullptr);
    const QString text = error ? QString::fromUtf8(error->message) : QStringLiteral("failed");
    if (error)
        g_error_free(error);
    return text;
}

// Takes ownership of the text and frees it. Null gives an empty string, and g_free accepts null.
QString fromGString(gchar* text) {
    const QString result = text ? QString::fromUtf8(text) : QString();
    g_free(text);
    return result;
}

void onLocalSet(GstPromise* promise, gpointer data) {
    auto* ref = static_cast<RelayRef*>(data);
    const QString error = replyError(promise);
    // Gives back the reference that gst_promise_new_with_change_func returned to whoever started
    // the operation; the other change functions do the same.
    gst_promise_unref(promise);
    const quint64 op = ref->op;
    ref->relay->post([op, error](GstCallSession* s) { s->onLocalDescriptionSet(op, error); });
}

// create-offer / create-answer replied: the description becomes the local one.
void onDescriptionCreated(GstPromise* promise, gpointer data) {
    auto* ref = static_cast<RelayRef*>(data);
    QString error = replyError(promise);
    GstWebRTCSessionDescription* description = nullptr;
    if (error.isEmpty()) {
        const GstStructure* reply = gst_promise_get_reply(promise);
        // webrtcbin names the field after what it made, so one callback serves both create-offer
        // and create-answer.
        if (reply && gst_structure_has_field(reply, "offer"))
            gst_structure_get(reply, "offer", GST_TYPE_WEBRTC_SESSION_DESCRIPTION, &description,
                              nullptr);
        else if (reply && gst_structure_has_field(reply, "answer"))
            gst_structure_get(reply, "answer", GST_TYPE_WEBRTC_SESSION_DESCRIPTION, &description,
                              nullptr);
        if (!description)
            error = QStringLiteral("no session description");
    }
    gst_promise_unref(promise);
    const quint64 op = ref->op;
    if (!description) {
        // Nothing has been set locally at this point. onLocalDescriptionSet is used all the same,
        // because with an error text all it does is end the operation.
        ref->relay->post([op, error](GstCallSession* s) { s->onLocalDescriptionSet(op, error); });
        return;
    }
    // Taken only by an offer made while an earlier negotiation is in force. Its text goes out
    // through onReofferMade and becomes the local description when the answer arrives. First
    // offers and all answers go on to set-local-description below.
    if (ref->keepOffer && description->type == GST_WEBRTC_SDP_TYPE_OFFER) {
        gchar* text = gst_sdp_message_as_text(description->sdp);
        QByteArray sdp(text);
        g_free(text);
        gst_webrtc_session_description_free(description);
        ref->relay->post([op, sdp](GstCallSession* s) { s->onReofferMade(op, sdp); });
        return;
    }
    // No element means that the session was closed meanwhile. Nothing needs reporting then, since
    // close answers the operations still waiting.
    if (GstElement* webrtc = ref->relay->element(&GstCallRelay::webrtc)) {
        GstPromise* set =
            gst_promise_new_with_change_func(onLocalSet, relayRef(ref->relay, op), freeRelayRef);
        g_signal_emit_by_name(webrtc, "set-local-description", description, set);
        gst_object_unref(webrtc);
    }
    gst_webrtc_session_description_free(description);
}

void onRemoteSet(GstPromise* promise, gpointer data) {
    auto* ref = static_cast<RelayRef*>(data);
    const QString error = replyError(promise);
    gst_promise_unref(promise);
    const quint64 op = ref->op;
    ref->relay->post([op, error](GstCallSession* s) { s->onRemoteDescriptionSet(op, error); });
}

// Middle step of applying an answer to a re-offer: runNext asks for our kept offer to be set, this
// reports it, onReofferSet then applies the peer's answer and onRemoteDescriptionSet ends the
// operation.
void onReofferSetLocally(GstPromise* promise, gpointer data) {
    auto* ref = static_cast<RelayRef*>(data);
    const QString error = replyError(promise);
    gst_promise_unref(promise);
    const quint64 op = ref->op;
    ref->relay->post([op, error](GstCallSession* s) { s->onReofferSet(op, error); });
}

void onGatheringState(GstElement* webrtc, GParamSpec*, gpointer data) {
    auto* ref = static_cast<RelayRef*>(data);
    GstWebRTCICEGatheringState state = GST_WEBRTC_ICE_GATHERING_STATE_NEW;
    // A notify signal carries no value, so the state is read back. Completion is posted whether or
    // not anybody waits for it; onGatheringComplete decides that by awaitingGather_.
    g_object_get(webrtc, "ice-gathering-state", &state, nullptr);
    if (state == GST_WEBRTC_ICE_GATHERING_STATE_COMPLETE)
        ref->relay->post([](GstCallSession* s) { s->onGatheringComplete(); });
}

void onIceCandidate(GstElement*, guint mline, gchar* candidate, gpointer data) {
    auto* ref = static_cast<RelayRef*>(data);
    // Stored at once under the lock and not posted, so handOverDescription, which copies the list
    // under the same lock, sees each candidate reported up to that moment, even when it runs
    // because of the deadline.
    std::lock_guard lock(ref->relay->mutex);
    ref->relay->candidates.append({mline, QByteArray(candidate)});
}

// Drops each '-' or '_' and capitalises the character after it: "round-trip-time" becomes
// "roundTripTime". A separator at the end simply disappears.
QString camelCase(const char* name) {
    QString out;
    bool upper = false;
    for (const char* c = name; *c; ++c) {
        if (*c == '-' || *c == '_') {
            upper = true;
            continue;
        }
        out += upper ? QChar::fromLatin1(*c).toUpper() : QChar::fromLatin1(*c);
        upper = false;
    }
    return out;
}

// Types not handled here give an invalid variant, which reportOf takes as the sign to leave the
// field out.
QVariant variantOf(const GValue* value) {
    const GType type = G_VALUE_TYPE(value);
    if (G_VALUE_HOLDS_STRING(value))
        return QString::fromUtf8(g_value_get_string(value));
    if (G_VALUE_HOLDS_INT(value))
        return g_value_get_int(value);
    if (G_VALUE_HOLDS_UINT(value))
        return g_value_get_uint(value);
    if (G_VALUE_HOLDS_INT64(value))
        return qint64(g_value_get_int64(value));
    if (G_VALUE_HOLDS_UINT64(value))
        return quint64(g_value_get_uint64(value));
    if (G_VALUE_HOLDS_DOUBLE(value))
        return g_value_get_double(value);
    if (G_VALUE_HOLDS_FLOAT(value))
        return double(g_value_get_float(value));
    if (G_VALUE_HOLDS_BOOLEAN(value))
        return bool(g_value_get_boolean(value));
    // Enums go up as the nick GLib registers for the value. A number without a registered value
    // gives an empty string; that is still a valid variant, so the field stays in the report.
    if (G_TYPE_IS_ENUM(type)) {
        GEnumClass* klass = G_ENUM_CLASS(g_type_class_ref(type));
        const GEnumValue* found = g_enum_get_value(klass, g_value_get_enum(value));
        const QString nick = found ? QString::fromUtf8(found->value_nick) : QString();
        g_type_class_unref(klass);
        return nick;
    }
    return {};
}

// One report of "get-stats" in the names of the W3C statistics ("packets-sent" → "packetsSent").
QVariantMap reportOf(const GstStructure* stats) {
    QVariantMap report;
    const int fields = gst_structure_n_fields(stats);
    for (int i = 0; i < fields; ++i) {
        const char* name = gst_structure_nth_field_name(stats, i);
        const QVariant value = variantOf(gst_structure_get_value(stats, name));
        if (value.isValid())
            report.insert(camelCase(name), value);
    }
    return report;
}

void onStatsReplied(GstPromise* promise, gpointer data) {
    auto* ref = static_cast<RelayRef*>(data);
    QString error = replyError(promise);
    // Remains empty on failure, which lets the receiver tell failed statistics from a successful
    // but empty list.
    std::optional<QList<QVariantMap>> reports;
    if (error.isEmpty()) {
        const GstStructure* reply = gst_promise_get_reply(promise);
        if (!reply) {
            error = QStringLiteral("no statistics");
        } else {
            QList<QVariantMap> list;
            // Codec id to MIME type. It is filled in a first pass over all reports, because a
            // stream may be listed before the codec it refers to.
            QHash<QString, QString> codecMime;
            const int fields = gst_structure_n_fields(reply);
            for (int i = 0; i < fields; ++i) {
                const GValue* value =
                    gst_structure_get_value(reply, gst_structure_nth_field_name(reply, i));
                // The reply is a structure whose fields are structures, one for each report;
                // fields of another type are passed over.
                if (!GST_VALUE_HOLDS_STRUCTURE(value))
                    continue;
                QVariantMap report = reportOf(gst_value_get_structure(value));
                if (report.value(QStringLiteral("type")).toString() == QLatin1String("codec"))
                    codecMime.insert(report.value(QStringLiteral("id")).toString(),
                                     report.value(QStringLiteral("mimeType")).toString());
                list.append(report);
            }
            // Older reports name the kind only through their codec ("video/VP8").
            for (QVariantMap& report : list) {
                if (report.contains(QStringLiteral("kind")))
                    continue;
                // With a codec report of id "c1" and mimeType "video/VP8", a stream report whose
                // codecId is "c1" gets the kind "video". If the codec is unknown, the report stays
                // without a kind.
                const QString mime =
                    codecMime.value(report.value(QStringLiteral("codecId")).toString());
                if (!mime.isEmpty())
                    report.insert(QStringLiteral("kind"), mime.section(QLatin1Char('/'), 0, 0));
            }
            reports = std::move(list);
        }
    }
    gst_promise_unref(promise);
    const quint64 op = ref->op;
    ref->relay->post([op, reports = std::move(reports), error](GstCallSession* s) mutable {
        s->onStats(op, std::move(reports), error);
    });
}

// Frames of one appsink, with the rotation its stream's tags ask for.
struct FrameFeed {
    std::shared_ptr<VideoFrameMailbox> mailbox;
    // Written by the tag probe and read for each frame. Being atomic, it needs no lock even if the
    // two run on different threads.
    std::atomic<int> rotation{0};
};

// The callback data is a shared_ptr on the heap, one for the appsink and one for the pad probe.
// The feed therefore lasts until both have been released, in whichever order that happens.
void freeFrameFeed(gpointer data) {
    delete static_cast<std::shared_ptr<FrameFeed>*>(data);
}

GstFlowReturn onNewSample(GstAppSink* sink, gpointer data) {
    const auto& feed = *static_cast<std::shared_ptr<FrameFeed>*>(data);
    GstSample* sample = gst_app_sink_pull_sample(sink);
    if (!sample)
        return GST_FLOW_EOS;
    GstVideoInfo info;
    GstBuffer* buffer = gst_sample_get_buffer(sample);
    if (buffer && gst_video_info_from_caps(&info, gst_sample_get_caps(sample))) {
        GstVideoFrame mapped;
        if (gst_video_frame_map(&mapped, &info, buffer, GST_MAP_READ)) {
            VideoFrame frame;
            frame.size = QSize(GST_VIDEO_FRAME_WIDTH(&mapped), GST_VIDEO_FRAME_HEIGHT(&mapped));
            frame.stride = GST_VIDEO_FRAME_PLANE_STRIDE(&mapped, 0);
            // Makes a deep copy, since the mapped memory is gone after the unmap below. The length
            // counts whole strides with their padding: 480 rows of 2560 bytes give 1228800 bytes.
            // Whoever reads the pixels has to step by stride, not by width.
            frame.pixels =
                QByteArray(static_cast<const char*>(GST_VIDEO_FRAME_PLANE_DATA(&mapped, 0)),
                           qsizetype(frame.stride) * frame.size.height());
            frame.rotation = feed->rotation.load();
            gst_video_frame_unmap(&mapped);
            feed->mailbox->put(std::move(frame));
        }
    }
    gst_sample_unref(sample);
    return GST_FLOW_OK;
}

GstPadProbeReturn onSinkTags(GstPad*, GstPadProbeInfo* info, gpointer data) {
    const auto& feed = *static_cast<std::shared_ptr<FrameFeed>*>(data);
    GstEvent* event = GST_PAD_PROBE_INFO_EVENT(info);
    if (GST_EVENT_TYPE(event) == GST_EVENT_TAG) {
        GstTagList* tags = nullptr;
        gst_event_parse_tag(event, &tags);
        gchar* orientation = nullptr;
        // Tags that say nothing of orientation leave the last rotation in force.
        if (tags && gst_tag_list_get_string(tags, GST_TAG_IMAGE_ORIENTATION, &orientation)) {
            const QString text = fromGString(orientation);
            // "rotate-" has seven characters, so "rotate-90" gives 90. A text that starts
            // differently, such as "flip-rotate-90", counts as no rotation.
            const int degrees = text.startsWith(QLatin1String("rotate-")) ? text.mid(7).toInt() : 0;
            feed->rotation = degrees;
        }
    }
    return GST_PAD_PROBE_OK;
}

// videoconvert → RGBx → appsink feeding `mailbox`; the elements, first to last.
QList<GstElement*> frameSinkChain(const std::shared_ptr<VideoFrameMailbox>& mailbox) {
    GstElement* queue = make("queue");
    // Room for two frames, with the byte and time limits switched off. Together with the leaky
    // mode below, a full queue throws away its oldest frame, so a slow viewer cannot hold up the
    // stream that feeds it.
    g_object_set(queue, "max-size-buffers", 2, "max-size-bytes", 0, "max-size-time", guint64(0),
                 nullptr);
    gst_util_set_object_arg(G_OBJECT(queue), "leaky", "downstream");
    GstElement* convert = make("videoconvert");
    GstElement* sink = make("appsink");
    GstCaps* caps = gst_caps_from_string("video/x-raw,format=RGBx");
    // Sinks added to a playing pipeline must not take it back to preroll.
    g_object_set(sink, "caps", caps, "sync", FALSE, "async", FALSE, "max-buffers", 1, "drop", TRUE,
                 "enable-last-sample", FALSE, nullptr);
    gst_caps_unref(caps);
    auto feed = std::make_shared<FrameFeed>();
    feed->mailbox = mailbox;
    GstAppSinkCallbacks callbacks{};
    callbacks.new_sample = onNewSample;
    gst_app_sink_set_callbacks(GST_APP_SINK(sink), &callbacks, new std::shared_ptr<FrameFeed>(feed),
                               freeFrameFeed);
    GstPad* pad = gst_element_get_static_pad(sink, "sink");
    gst_pad_add_probe(pad, GST_PAD_PROBE_TYPE_EVENT_DOWNSTREAM, onSinkTags,
                      new std::shared_ptr<FrameFeed>(feed), freeFrameFeed);
    gst_object_unref(pad);
    return {queue, convert, sink};
}

// make returns null for an element that is not installed, so the whole chain is checked before the
// bin is touched. From gst_bin_add on, the bin owns the elements; when a link fails, they are
// still in it.
bool addAndLink(GstElement* bin, const QList<GstElement*>& chain) {
    for (GstElement* element : chain) {
        if (!element)
            return false;
    }
    for (GstElement* element : chain)
        gst_bin_add(GST_BIN(bin), element);
    for (qsizetype i = 1; i < chain.size(); ++i) {
        if (!gst_element_link(chain[i - 1], chain[i]))
            return false;
    }
    return true;
}

// Goes from last to first, so an element is already running when the one before it starts to push
// data.
void syncStates(const QList<GstElement*>& chain) {
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        gst_element_sync_state_with_parent(*it);
}

// An element must be in the NULL state before its last reference goes, and gst_bin_remove may drop
// that one. A caller that needs the elements afterwards takes its own references first.
void dropElements(GstElement* bin, const QList<GstElement*>& chain) {
    for (GstElement* element : chain) {
        gst_element_set_state(element, GST_STATE_NULL);
        gst_bin_remove(GST_BIN(bin), element);
    }
}

// A peer's stream appeared on webrtcbin: decode it into the speaker or a frame sink.
void onPadAdded(GstElement*, GstPad* pad, gpointer data) {
    auto* ref = static_cast<RelayRef*>(data);
    // webrtcbin also announces the sink pads requested for our own senders. Only source pads bring
    // media from the peer.
    if (GST_PAD_DIRECTION(pad) != GST_PAD_SRC)
        return;
    GstElement* pipeline = ref->relay->element(&GstCallRelay::pipeline);
    if (!pipeline)
        return;
    // A pad on which no caps have been set yet is asked for what it could produce, which is enough
    // to read the media and the encoding.
    GstCaps* caps = gst_pad_get_current_caps(pad);
    if (!caps)
        caps = gst_pad_query_caps(pad, nullptr);
    const GstStructure* s = caps ? gst_caps_get_structure(caps, 0) : nullptr;
    const QString media = s ? QString::fromUtf8(gst_structure_get_string(s, "media")) : QString();
    const QString encoding =
        s ? QString::fromUtf8(gst_structure_get_string(s, "encoding-name")).toUpper() : QString();
    if (caps)
        gst_caps_unref(caps);
    QList<GstElement*> chain;
    std::shared_ptr<VideoFrameMailbox> mailbox;
    if (media == QLatin1String("audio") && encoding == QLatin1String("OPUS")) {
        GstElement* output = ref->relay->nullOutput ? make("fakesink") : make("autoaudiosink");
        // Added to a playing pipeline: its preroll stays its own.
        if (ref->relay->nullOutput)
            g_object_set(output, "sync", TRUE, "async", FALSE, nullptr);
        else if (output)
            g_object_set(output, "async-handling", TRUE, nullptr);
        chain = {make("rtpopusdepay"), make("opusdec"), make("audioconvert"),
                 make("audioresample")};
        // The level element posts a bus message for each second of audio, and onBusMessage turns
        // it into a log line.
        if (ref->relay->measureHeard) {
            GstElement* level = make("level");
            if (level) {
                g_object_set(level, "interval", guint64(GST_SECOND), "post-messages", TRUE,
                             nullptr);
                chain.append(level);
            }
        }
        // The queue puts the output on a thread of its own, so that waiting for the sound device
        // does not hold up the decoder.
        chain += {make("queue"), output};
    } else if (media == QLatin1String("video") && encoding == QLatin1String("VP8")) {
        // Shared by the appsink, which fills it on a streaming thread, and by the track that
        // onRemoteTrack makes around it on the session's thread. For audio the pointer stays null.
        mailbox = std::make_shared<VideoFrameMailbox>();
        GstElement* decoder = make("vp8dec");
        if (decoder)
            g_object_set(decoder, "threads", 1, nullptr);
        chain = {make("rtpvp8depay"), decoder};
        chain += frameSinkChain(mailbox);
    } else {
        // Media of another kind or codec is still consumed, because data pushed into an unlinked
        // pad would come back to webrtcbin as a flow error.
        GstElement* sink = make("fakesink");
        g_object_set(sink, "async", FALSE, "sync", FALSE, nullptr);
        chain = {sink};
    }
    const bool built = addAndLink(pipeline, chain);
    gst_object_unref(pipeline);
    if (!built)
        return;
    // Raised before the pad is linked, so the first packet finds running elements and is not
    // turned away.
    syncStates(chain);
    GstPad* sinkPad = gst_element_get_static_pad(chain.first(), "sink");
    const bool linked = gst_pad_link(pad, sinkPad) == GST_PAD_LINK_OK;
    gst_object_unref(sinkPad);
    // A stream that ended in the fakesink is linked as well but must not be announced: the session
    // hears only of Opus audio and VP8 video.
    if (!linked || (media != QLatin1String("audio") && media != QLatin1String("video")) ||
        (media == QLatin1String("audio") && encoding != QLatin1String("OPUS")) ||
        (media == QLatin1String("video") && encoding != QLatin1String("VP8")))
        return;
    ref->relay->post(
        [media, mailbox](GstCallSession* session) { session->onRemoteTrack(media, mailbox); });
}

gboolean onBus(GstBus*, GstMessage* message, gpointer data) {
    auto* ref = static_cast<RelayRef*>(data);
    GstCallSession* session = nullptr;
    {
        // Held for the read alone. std::mutex is not recursive and close takes the same one, so it
        // must be free while onBusMessage runs.
        std::lock_guard lock(ref->relay->mutex);
        session = ref->relay->session;
    }
    // The watch runs on the default main context, which Qt's event loop runs: this thread is
    // the session's.
    if (session)
        return session->onBusMessage(message) ? TRUE : FALSE;
    // FALSE makes GLib remove the watch and free its RelayRef.
    return FALSE;
}

// The black picture a disabled video track sends in place of its source.
struct BlackFlags {
    // Both flags are shared pointers, so the probe can go on reading them on its streaming thread
    // after the session has dropped the source. enabled belongs to one source, paused to the whole
    // session.
    std::shared_ptr<std::atomic<bool>> enabled;
    std::shared_ptr<std::atomic<bool>> paused;
};

// Sits on the pad ahead of the tee, so the preview and the peer both see the black picture. Frames
// are overwritten and not dropped, which keeps the encoder and the timestamps running without a
// gap.
GstPadProbeReturn blackWhenDisabled(GstPad* pad, GstPadProbeInfo* info, gpointer data) {
    const auto* flags = static_cast<BlackFlags*>(data);
    if (flags->enabled->load() && !flags->paused->load())
        return GST_PAD_PROBE_OK;
    GstCaps* caps = gst_pad_get_current_caps(pad);
    GstVideoInfo video;
    const bool known = caps && gst_video_info_from_caps(&video, caps);
    if (caps)
        gst_caps_unref(caps);
    if (!known)
        return GST_PAD_PROBE_OK;
    // The buffer may be shared with other elements. gst_buffer_make_writable consumes the probe's
    // reference and may return a copy, so the result has to be put back into the probe info.
    GstBuffer* buffer = gst_buffer_make_writable(GST_PAD_PROBE_INFO_BUFFER(info));
    GST_PAD_PROBE_INFO_DATA(info) = buffer;
    GstVideoFrame frame;
    if (gst_video_frame_map(&frame, &video, buffer, GST_MAP_WRITE)) {
        // I420: black luma, neutral chroma.
        for (guint plane = 0; plane < GST_VIDEO_FRAME_N_PLANES(&frame); ++plane) {
            const int value = plane == 0 ? 16 : 128;
            // The plane number also serves as the component number, which holds for I420. A
            // picture of 480 rows has 480 in plane 0 and 240 in each of planes 1 and 2.
            const int rows = GST_VIDEO_FRAME_COMP_HEIGHT(&frame, plane);
            const int stride = GST_VIDEO_FRAME_PLANE_STRIDE(&frame, plane);
            memset(GST_VIDEO_FRAME_PLANE_DATA(&frame, plane), value, size_t(rows) * size_t(stride));
        }
        gst_video_frame_unmap(&frame);
    }
    return GST_PAD_PROBE_OK;
}

void freeBlackFlags(gpointer data) {
    delete static_cast<BlackFlags*>(data);
}

// The media of each m-section, in order ("audio", "video", …).
QList<QByteArray> sectionMedia(const QByteArray& sdp) {
    QList<QByteArray> media;
    for (const QByteArray& raw : sdp.split('\n')) {
        // In "m=audio 9 RTP/AVP 0" the first space is at index 7, so five characters from index 2
        // are taken: "audio".
        if (raw.startsWith("m="))
            media.append(raw.mid(2, raw.indexOf(' ') - 2));
    }
    return media;
}

// Relies on both lists having one entry for each m-section in the same order. A video section with
// an empty direction does not count as a video line.
bool offersVideoLine(const QByteArray& sdp) {
    const QList<QByteArray> media = sectionMedia(sdp);
    const QList<QByteArray> directions = sdpDirections(sdp);
    for (qsizetype i = 0; i < media.size() && i < directions.size(); ++i) {
        if (media[i] == "video" && !directions[i].isEmpty())
            return true;
    }
    return false;
}

// Sections count from 0, so the result can index the list from sdpDirections: a description with
// video first and audio second gives 1. Without audio it is -1.
int firstAudioSection(const QByteArray& sdp) {
    int index = -1;
    for (const QByteArray& raw : sdp.split('\n')) {
        if (raw.startsWith("m=")) {
            ++index;
            if (raw.startsWith("m=audio"))
                return index;
        }
    }
    return -1;
}

// Whether the peer's offer or answer takes our audio in ("sendrecv" or "recvonly").
bool peerTakesAudio(const QByteArray& sdp) {
    const int audio = firstAudioSection(sdp);
    const QList<QByteArray> directions = sdpDirections(sdp);
    // Without an audio section, or without a direction for it, the answer is yes, so a sparse
    // description does not mute us. "sendonly" and "inactive" give no, which the session then
    // treats as a hold by the peer.
    if (audio < 0 || audio >= directions.size() || directions[audio].isEmpty())
        return true;
    return directions[audio] == "sendrecv" || directions[audio] == "recvonly";
}

// The device opens (a connection to the sound server, the camera's node, the display).
bool opens(GstElement* element) {
    if (!element)
        return false;
    // READY is the state in which an element opens its device without streaming yet. It stays
    // there on success and is back in NULL on failure, so the caller, who still owns it, may unref
    // it at once.
    if (gst_element_set_state(element, GST_STATE_READY) == GST_STATE_CHANGE_FAILURE) {
        gst_element_set_state(element, GST_STATE_NULL);
        return false;
    }
    return true;
}

// What the transceiver behind a sink pad of webrtcbin sends, known before any data flows.
void preferCodec(GstPad* pad, GstCaps* caps) {
    GstWebRTCRTPTransceiver* transceiver = nullptr;
    g_object_get(pad, "transceiver", &transceiver, nullptr);
    if (!transceiver)
        return;
    // Set on the transceiver itself, because an offer is made from its preferences and may be
    // wanted before a single packet has passed.
    g_object_set(transceiver, "codec-preferences", caps, nullptr);
    gst_object_unref(transceiver);
}

// The sender's RTP caps; the SSRC lets the descriptions name the stream before data flows.
GstCaps* rtpCaps(bool video, guint ssrc, int payload) {
    GstCaps* caps = video ? gst_caps_from_string(
                                "application/x-rtp,media=video,encoding-name=VP8,clock-rate=90000")
                          // Opus always says two channels (RFC 7587), also before the
                          // payloader's caps reach webrtcbin.
                          : gst_caps_from_string(
                                "application/x-rtp,media=audio,encoding-name=OPUS,clock-rate=48000,"
                                "encoding-params=(string)2");
    // The payload type and SSRC here must match what the payloader is set to, since the same caps
    // filter its output. The caller owns the caps returned.
    gst_caps_set_simple(caps, "payload", G_TYPE_INT, payload, "ssrc", G_TYPE_UINT, ssrc, nullptr);
    return caps;
}

// The property is the name of one of webrtcbin's description properties. An empty result means
// that there is no such description yet, for instance "current-local-description" before the first
// negotiation has completed.
QByteArray descriptionText(GstElement* webrtc, const char* property) {
    GstWebRTCSessionDescription* description = nullptr;
    g_object_get(webrtc, property, &description, nullptr);
    if (!description)
        return {};
    gchar* text = gst_sdp_message_as_text(description->sdp);
    QByteArray sdp(text);
    g_free(text);
    gst_webrtc_session_description_free(description);
    return sdp;
}

// Adds candidates gathered so far to every m-section that has none: an offer or answer made
// again on a gathered transport may come without them.
QByteArray withCandidates(const QByteArray& sdp, const QList<QPair<unsigned, QByteArray>>& found) {
    if (found.isEmpty())
        return sdp;
    QList<QByteArray> lines = sdp.split('\n');
    // The text ends in a line break, so the split leaves an empty last entry; kept, it would put
    // added candidates after a blank line. The other lines keep their '\r', which is why the lines
    // added below end in one too.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    QList<QByteArray> out;
    QList<QByteArray> section;
    bool inMedia = false;
    int index = -1;
    // Writes out the section collected so far and, if it is a media section still in need of them,
    // the candidates after it. It runs at each m-line and once after the last; the first run
    // writes the session part, for which inMedia is still false.
    const auto flush = [&] {
        bool has = false;
        bool rejected = false;
        bool bundleOnly = false;
        for (const QByteArray& line : section) {
            has = has || line.startsWith("a=candidate:");
            bundleOnly = bundleOnly || line.trimmed() == "a=bundle-only";
            if (line.startsWith("m=")) {
                const QList<QByteArray> fields = line.split(' ');
                // Port 0 marks a section as refused: "m=video 0 RTP/AVP 96" has "0" as its second
                // field. Candidates would mean nothing there.
                rejected = fields.size() > 1 && fields[1] == "0";
            }
        }
        // Sections riding on the bundle's transport need no candidates of their own.
        rejected = rejected || bundleOnly;
        out += section;
        if (inMedia && !has && !rejected) {
            // A section with a transport of its own (no BUNDLE) takes that one's candidates;
            // bundled sections share the first one's.
            bool own = false;
            for (const auto& [mline, candidate] : found)
                own = own || int(mline) == index;
            // The same candidate text can have been reported for several lines; within one section
            // it is written once.
            QSet<QByteArray> seen;
            for (const auto& [mline, candidate] : found) {
                if (own && int(mline) != index)
                    continue;
                if (seen.contains(candidate))
                    continue;
                seen.insert(candidate);
                out.append("a=" + candidate + "\r");
            }
            // Tells the peer that the list is complete, as nothing here sends further candidates
            // after the description.
            out.append("a=end-of-candidates\r");
        }
        section.clear();
    };
    for (const QByteArray& line : lines) {
        if (line.startsWith("m=")) {
            flush();
            inMedia = true;
            ++index;
        }
        section.append(line);
    }
    flush();
    // join puts breaks between the lines but none after the last, so the closing one is added
    // back.
    QByteArray joined = out.join('\n');
    joined.append('\n');
    return joined;
}

} // namespace

// Creates no GStreamer element; that is left to start. The relay exists from here on, so close
// also works on a session that was never started.
GstCallSession::GstCallSession(const CallMediaSettings& settings, bool video)
    : settings_(settings), video_(video), relay_(std::make_shared<GstCallRelay>()),
      time_(settings.time ? *settings.time : RealTimeSource::instance()) {
}

GstCallSession::~GstCallSession() {
    // The owner may have closed the session before; a second close returns at its first check.
    close();
}

void GstCallSession::log(const QString& line) const {
    if (settings_.log)
        settings_.log(line);
}

bool GstCallSession::start(const QList<MediaIceServer>& iceServers, QString* error) {
    Q_ASSERT(QThread::currentThread() == thread());
    // Each failure inside start ends here. close takes down whatever has been built so far, and
    // closed_ is not reset anywhere, so another try needs a new session.
    const auto fail = [&](const QString& why) {
        if (error)
            *error = why;
        close();
        return false;
    };
    pipeline_ = gst_pipeline_new(nullptr);
    webrtc_ = make("webrtcbin");
    if (!pipeline_ || !webrtc_)
        return fail(QStringLiteral("webrtcbin is not installed"));
    // The bin takes over the new element's reference, which makes webrtc_ a borrowed pointer,
    // valid while the pipeline lives. The relay takes references of its own, because GStreamer's
    // threads may use them while the session is closing.
    gst_bin_add(GST_BIN(pipeline_), webrtc_);
    relay_->pipeline = GST_ELEMENT(gst_object_ref(pipeline_));
    relay_->webrtc = GST_ELEMENT(gst_object_ref(webrtc_));
    // Set before any signal is connected: as long as it is null, the relay posts nothing and hands
    // out no element.
    relay_->session = this;
    gst_util_set_object_arg(G_OBJECT(webrtc_), "bundle-policy", "max-bundle");

    // The servers given replace any default, even when there are none.
    bool stunSet = false;
    for (const MediaIceServer& server : iceServers) {
        const std::optional<WebrtcIceUrl> url = webrtcIceUrl(server);
        if (!url) {
            log(QStringLiteral("ICE server skipped: unsupported address"));
            continue;
        }
        // Each TURN server that can be used is added. There is room for one STUN server only, so
        // the first wins and later ones are passed over.
        if (url->turn) {
            gboolean added = FALSE;
            g_signal_emit_by_name(webrtc_, "add-turn-server", url->url.toUtf8().constData(),
                                  &added);
            if (!added)
                log(QStringLiteral("TURN server not accepted"));
        } else if (!stunSet) {
            g_object_set(webrtc_, "stun-server", url->url.toUtf8().constData(), nullptr);
            stunSet = true;
        }
    }
    GstWebRTCICE* agentOwner = nullptr;
    g_object_get(webrtc_, "ice-agent", &agentOwner, nullptr);
    if (agentOwner) {
        // No UPnP port mappings: they announce the call on the local network and open an HTTP
        // server of their own.
        if (g_object_class_find_property(G_OBJECT_GET_CLASS(agentOwner), "agent")) {
            GObject* agent = nullptr;
            g_object_get(agentOwner, "agent", &agent, nullptr);
            if (agent && g_object_class_find_property(G_OBJECT_GET_CLASS(agent), "upnp"))
                g_object_set(agent, "upnp", FALSE, nullptr);
            if (agent)
                g_object_unref(agent);
        }
        gst_object_unref(agentOwner);
    }
    if (!settings_.localAddresses.isEmpty()) {
        GstWebRTCICE* ice = nullptr;
        g_object_get(webrtc_, "ice-agent", &ice, nullptr);
        // The signal is looked up first as well, so that the log can say when the limit to local
        // addresses is not in force. The call goes on in that case.
        if (ice && g_signal_lookup("add-local-ip-address", G_OBJECT_TYPE(ice)) != 0) {
            for (const QString& address : std::as_const(settings_.localAddresses)) {
                gboolean added = FALSE;
                g_signal_emit_by_name(ice, "add-local-ip-address", address.toUtf8().constData(),
                                      &added);
                if (!added)
                    log(QStringLiteral("ICE local address not accepted: ") + address);
            }
        } else {
            log(QStringLiteral("ICE agent cannot be limited to local addresses"));
        }
        if (ice)
            gst_object_unref(ice);
    }

    // Each connection gets its own RelayRef, freed together with its closure. The callbacks get no
    // pointer to the session, since they run on GStreamer's threads and may outlast it.
    g_signal_connect_data(webrtc_, "notify::ice-gathering-state", G_CALLBACK(onGatheringState),
                          relayRef(relay_), freeRelayRefClosure, GConnectFlags(0));
    g_signal_connect_data(webrtc_, "on-ice-candidate", G_CALLBACK(onIceCandidate), relayRef(relay_),
                          freeRelayRefClosure, GConnectFlags(0));
    g_signal_connect_data(webrtc_, "pad-added", G_CALLBACK(onPadAdded), relayRef(relay_),
                          freeRelayRefClosure, GConnectFlags(0));

    // The speaker, else a null sink.
    nullOutput_ = settings_.nullAudioOutput;
    if (!nullOutput_) {
        // A throwaway sink, opened only to learn whether any output works. The sinks that really
        // play are made in onPadAdded, when a peer's stream appears.
        GstElement* probe = make("autoaudiosink");
        if (!opens(probe)) {
            nullOutput_ = true;
            log(QStringLiteral("No audio output opened; the call goes on into a null sink"));
        }
        if (probe) {
            // Closes the device again, and the NULL state is required before the last reference
            // goes.
            gst_element_set_state(probe, GST_STATE_NULL);
            gst_object_unref(probe);
        }
    }
    relay_->nullOutput = nullOutput_;
    relay_->measureHeard = settings_.testSources;

    // The microphone: PulseAudio, else whatever the system offers.
    GstElement* microphone = nullptr;
    QString label;
    if (settings_.testSources) {
        microphone = make("audiotestsrc");
        // A live source delivers in real time, as a microphone does. 960 samples make 20 ms at 48
        // kHz.
        g_object_set(microphone, "is-live", TRUE, "freq", 440.0, "volume", 0.2, "samplesperbuffer",
                     960, nullptr);
        label = QStringLiteral("test tone");
    } else {
        microphone = make("pulsesrc");
        label = QStringLiteral("microphone");
        // An element that opens is left in READY and goes into the chain as it is, so the device
        // tried is also the device used. One that fails is freed before the next is made.
        if (!opens(microphone)) {
            if (microphone)
                gst_object_unref(microphone);
            microphone = make("autoaudiosrc");
            if (!opens(microphone)) {
                if (microphone)
                    gst_object_unref(microphone);
                return fail(QStringLiteral("microphone did not open"));
            }
        }
    }
    // The mute switch of the sender, worked by updateSending. Like the payloader and the caps
    // filter kept below, it is borrowed from the pipeline and set to null in close.
    volume_ = make("volume");
    GstElement* encoder = make("opusenc");
    if (encoder) {
        gst_util_set_object_arg(G_OBJECT(encoder), "audio-type", "voice");
        g_object_set(encoder, "complexity", 5, nullptr);
    }
    GstElement* payloader = make("rtpopuspay");
    // A known SSRC goes into the descriptions, which tell the streams apart in statistics.
    const guint audioSsrc = QRandomGenerator::global()->generate();
    if (payloader)
        g_object_set(payloader, "pt", kAudioPayload, "ssrc", audioSsrc, nullptr);
    // Kept so that matchAudioSender can still change the payload type, with the SSRC staying the
    // same, before the first negotiation.
    audioPayloader_ = payloader;
    audioSsrc_ = audioSsrc;
    GstElement* audioShape = make("capsfilter");
    if (audioShape) {
        GstCaps* raw = gst_caps_from_string("audio/x-raw,rate=48000,channels=1");
        g_object_set(audioShape, "caps", raw, nullptr);
        gst_caps_unref(raw);
    }
    GstCaps* caps = rtpCaps(false, audioSsrc, kAudioPayload);
    // Fixed caps before any data flows: webrtcbin reads them for every offer.
    GstElement* rtpShape = make("capsfilter");
    if (rtpShape)
        g_object_set(rtpShape, "caps", caps, nullptr);
    audioRtpShape_ = rtpShape;
    const QList<GstElement*> audio{microphone,
                                   make("audioconvert"),
                                   make("audioresample"),
                                   audioShape,
                                   volume_,
                                   encoder,
                                   payloader,
                                   rtpShape};
    if (!addAndLink(pipeline_, audio)) {
        gst_caps_unref(caps);
        return fail(QStringLiteral("the audio encoder could not be built"));
    }
    GstPadTemplate* templ =
        gst_element_class_get_pad_template(GST_ELEMENT_GET_CLASS(webrtc_), "sink_%u");
    // Requesting a sink pad is what makes webrtcbin set up a transceiver that sends. The caps name
    // the codec, payload type and SSRC before there is any data.
    GstPad* audioPad = gst_element_request_pad(webrtc_, templ, nullptr, caps);
    if (audioPad) {
        preferCodec(audioPad, caps);
        // g_object_get returns a reference, which is kept for matchAudioSender and given back in
        // close.
        g_object_get(audioPad, "transceiver", &audioTransceiver_, nullptr);
    }
    gst_caps_unref(caps);
    GstPad* payOut = gst_element_get_static_pad(rtpShape, "src");
    const bool linked = audioPad && gst_pad_link(payOut, audioPad) == GST_PAD_LINK_OK;
    gst_object_unref(payOut);
    if (audioPad)
        gst_object_unref(audioPad);
    if (!linked)
        return fail(QStringLiteral("the audio sender could not be linked"));
    // No audio reaches the payloader before the first offer or answer: caps it settled on
    // would stay on webrtcbin's pad (blocked until negotiated) and keep it from taking an
    // offer's payload type.
    audioHoldPad_ = gst_element_get_static_pad(payloader, "sink");
    // Returning OK from a blocking probe leaves it in place, so the pad stays shut until
    // releaseAudio removes the probe. The pad reference is kept because removal needs it.
    audioHold_ = gst_pad_add_probe(
        audioHoldPad_, GST_PAD_PROBE_TYPE_BLOCK_DOWNSTREAM,
        [](GstPad*, GstPadProbeInfo*, gpointer) { return GST_PAD_PROBE_OK; }, nullptr, nullptr);

    local_ = std::make_shared<MediaStream>();
    local_->id = QStringLiteral("local");
    audioTrack_ = std::make_shared<MediaTrack>(MediaTrack{QStringLiteral("audio"), label});
    watchTrack(audioTrack_);
    local_->tracks.append(audioTrack_);

    GstBus* bus = gst_pipeline_get_bus(GST_PIPELINE(pipeline_));
    busWatch_ =
        gst_bus_add_watch_full(bus, G_PRIORITY_DEFAULT, onBus, relayRef(relay_), freeRelayRef);
    gst_object_unref(bus);

    // Comes after the signals, the bus watch and the hold on the audio, so that nothing from the
    // running pipeline is missed or let through too early.
    if (gst_element_set_state(pipeline_, GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE)
        return fail(QStringLiteral("the media pipeline did not start"));

    // The camera chain is added to a pipeline that is already playing; openVideo brings its
    // elements to the same state. Its track is put on local_ only once it has a sender.
    if (video_) {
        QString cameraError;
        const MediaStreamPtr camera = openCamera(&cameraError);
        if (!camera)
            return fail(cameraError);
        const std::shared_ptr<MediaTrack> track = camera->tracks.first();
        if (!addTrack(track, local_))
            return fail(QStringLiteral("the video sender could not be built"));
        local_->tracks.append(track);
    }
    return true;
}

void GstCallSession::watchTrack(const std::shared_ptr<MediaTrack>& track) {
    const QPointer<GstCallSession> self(this);
    // Serves as a map key only. Capturing the shared_ptr instead would let the track keep itself
    // alive through its own callback, and the QPointer above likewise keeps a track from holding
    // the session.
    MediaTrack* key = track.get();
    track->changed = [self, key](MediaTrack& changed) {
        if (!self || self->closed_)
            return;
        if (changed.kind == QLatin1String("audio")) {
            self->updateSending();
            return;
        }
        // A source that has already been stopped is no longer in the map, so further changes to
        // its track do nothing.
        auto it = self->videoSources_.find(key);
        if (it == self->videoSources_.end())
            return;
        // Stopping takes the source's elements out of the pipeline for good. Disabling only sets
        // the flag that blackWhenDisabled reads, so it can be undone.
        if (changed.stopped)
            self->stopVideoSource(key);
        else
            it->second.enabled->store(changed.enabled);
    };
}

// The result says whether the bus watch stays installed. Errors and warnings are logged and
// nothing more; none of the cases here stops the pipeline or ends the session.
bool GstCallSession::onBusMessage(GstMessage* message) {
    if (closed_)
        return false;
    switch (GST_MESSAGE_TYPE(message)) {
    case GST_MESSAGE_ERROR:
    case GST_MESSAGE_WARNING: {
        GError* error = nullptr;
        gchar* debug = nullptr;
        const bool isError = GST_MESSAGE_TYPE(message) == GST_MESSAGE_ERROR;
        if (isError)
            gst_message_parse_error(message, &error, &debug);
        else
            gst_message_parse_warning(message, &error, &debug);
        g_free(debug);
        log(QString::fromLatin1(isError ? "Media error from " : "Media warning from ") +
            QString::fromUtf8(GST_OBJECT_NAME(GST_MESSAGE_SRC(message))) + QStringLiteral(": ") +
            (error ? QString::fromUtf8(error->message) : QString()));
        if (error)
            g_error_free(error);
        break;
    }
    case GST_MESSAGE_ELEMENT: {
        const GstStructure* structure = gst_message_get_structure(message);
        if (!structure || !gst_structure_has_name(structure, "level"))
            break;
        // level reports one value in decibels for each channel, and the first is logged. The
        // values come in a GValueArray, which GLib has deprecated, hence the macros around this
        // block.
        const GValue* rms = gst_structure_get_value(structure, "rms");
        G_GNUC_BEGIN_IGNORE_DEPRECATIONS
        const GValueArray* channels = rms && G_VALUE_HOLDS_BOXED(rms)
                                          ? static_cast<GValueArray*>(g_value_get_boxed(rms))
                                          : nullptr;
        if (channels && channels->n_values > 0)
            log(QStringLiteral("Heard audio at %1 dB")
                    .arg(g_value_get_double(
                             g_value_array_get_nth(const_cast<GValueArray*>(channels), 0)),
                         0, 'f', 1));
        G_GNUC_END_IGNORE_DEPRECATIONS
        break;
    }
    case GST_MESSAGE_STATE_CHANGED:
        // Each element of the pipeline posts its own state changes; only those of the pipeline
        // itself are of interest.
        if (GST_MESSAGE_SRC(message) == GST_OBJECT(pipeline_)) {
            GstState from, to;
            gst_message_parse_state_changed(message, &from, &to, nullptr);
            if (to == GST_STATE_PLAYING && from != GST_STATE_PLAYING)
                log(QStringLiteral("Media pipeline playing"));
        }
        break;
    default:
        break;
    }
    return true;
}

// --- negotiation ---------------------------------------------------------------------------

void GstCallSession::enqueue(Op op) {
    Q_ASSERT(QThread::currentThread() == thread());
    // On a closed session the callback is answered with an error before enqueue returns, so a
    // caller must be ready to be called back from within its own call.
    if (closed_) {
        if (op.sdpDone)
            op.sdpDone(std::nullopt, QStringLiteral("the media session is closed"));
        if (op.done)
            op.done(false, QStringLiteral("the media session is closed"));
        if (op.statsDone)
            op.statsDone(std::nullopt, QStringLiteral("the media session is closed"));
        return;
    }
    op.id = nextOp_++;
    ops_.push_back(std::move(op));
    runNext();
}

void GstCallSession::runNext() {
    // The running operation stays at the front of ops_, because the handlers check its id and read
    // its sdp and offered there. finishOp and onStats take it out and call here again.
    if (opRunning_ || ops_.empty() || closed_)
        return;
    opRunning_ = true;
    // ops_ is a deque, so this reference stays valid while further operations are added at the
    // back.
    Op& op = ops_.front();
    switch (op.kind) {
    case Op::Kind::Offer: {
        // Once negotiated, an offer stays ours alone until the peer answers it: webrtcbin
        // remains stable, so a refused offer needs no undo (webrtcbin refuses to roll one
        // back) and the peer's own offer is taken meanwhile.
        GstWebRTCSessionDescription* current = nullptr;
        g_object_get(webrtc_, "current-local-description", &current, nullptr);
        // A current description exists only once an exchange has completed. The first offer
        // therefore has keep false, becomes the local description at once and so starts the
        // gathering of candidates.
        const bool keep = current != nullptr;
        if (current)
            gst_webrtc_session_description_free(current);
        // Our own offer goes out with the payload type the sender already has, so there is no
        // reason to hold the audio any longer.
        releaseAudio();
        GstPromise* promise = gst_promise_new_with_change_func(
            onDescriptionCreated, relayRef(relay_, op.id, keep), freeRelayRef);
        g_signal_emit_by_name(webrtc_, "create-offer", nullptr, promise);
        break;
    }
    case Op::Kind::ApplyAnswer:
        if (!pendingReoffer_.isEmpty()) {
            GstSDPMessage* message = nullptr;
            // The slot is emptied as the offer is taken out, so one re-offer cannot be applied
            // twice. An answer to a first offer finds it empty and goes straight to the remote
            // description below.
            const QByteArray reoffer = std::exchange(pendingReoffer_, {});
            if (gst_sdp_message_new_from_text(reoffer.constData(), &message) != GST_SDP_OK ||
                !message) {
                if (message)
                    gst_sdp_message_free(message);
                finishOp(std::nullopt, false, QStringLiteral("the offer is not readable"));
                break;
            }
            // The description takes over the message, so freeing the one frees both.
            GstWebRTCSessionDescription* description =
                gst_webrtc_session_description_new(GST_WEBRTC_SDP_TYPE_OFFER, message);
            GstPromise* promise = gst_promise_new_with_change_func(
                onReofferSetLocally, relayRef(relay_, op.id), freeRelayRef);
            g_signal_emit_by_name(webrtc_, "set-local-description", description, promise);
            gst_webrtc_session_description_free(description);
            break;
        }
        [[fallthrough]];
    case Op::Kind::Answer: {
        // The peer's offer overtakes one of ours it never answered.
        if (op.kind == Op::Kind::Answer)
            pendingReoffer_.clear();
        // A video line the peer opens goes to a sender of ours from the start, idle until a
        // camera feeds it: webrtcbin cannot turn a receive-only line into a sending one later.
        // On the offer's VP8 payload type: webrtcbin matches no sender of another one.
        if (op.kind == Op::Kind::Answer && !selector_ && offersVideoLine(op.sdp) &&
            !buildVideoSender(
                SdpNormalizer::payloadType(op.sdp, "video", "VP8").value_or(kVideoPayload)))
            log(QStringLiteral("The video sender could not be built; video is received only"));
        // Has to come before releaseAudio: it changes the payloader and its caps, which works only
        // while the payloader has seen no data.
        if (op.kind == Op::Kind::Answer)
            matchAudioSender(op.sdp);
        releaseAudio();
        QString error;
        // On success the operation stays open, and onRemoteDescriptionSet carries it on. Only a
        // description that cannot be read ends it here.
        if (!setRemoteDescription(op, &error))
            finishOp(std::nullopt, false, error);
        break;
    }
    case Op::Kind::Stats: {
        GstPromise* promise =
            gst_promise_new_with_change_func(onStatsReplied, relayRef(relay_, op.id), freeRelayRef);
        // No pad is given, so the reply covers the whole connection and not a single stream.
        g_signal_emit_by_name(webrtc_, "get-stats", nullptr, promise);
        break;
    }
    }
}

bool GstCallSession::setRemoteDescription(Op& op, QString* error) {
    const bool offer = op.kind == Op::Kind::Answer;
    // Other stacks leave out mids and give ICE and DTLS once for the session; webrtcbin
    // wants both in every media section.
    const QByteArray remote =
        SdpNormalizer::remote(op.sdp, descriptionText(webrtc_, "local-description"));
    QByteArray sdp;
    if (offer) {
        // webrtcbin answers "sendrecv" as ever; the answer handed over says what the peer asked.
        op.offered = sdpDirections(remote);
        // The directions the peer really offered stay in op.offered, from which
        // handOverDescription later limits the answer's text.
        sdp = sdpWithDirections(remote,
                                [](int, const QByteArray&) { return QByteArray("sendrecv"); });
    } else {
        // The reverse of what webrtcbin itself offered, whatever the peer's answer says of hold.
        QList<QByteArray> local;
        GstWebRTCSessionDescription* description = nullptr;
        g_object_get(webrtc_, "local-description", &description, nullptr);
        if (description) {
            gchar* text = gst_sdp_message_as_text(description->sdp);
            local = sdpDirections(QByteArray(text));
            g_free(text);
            gst_webrtc_session_description_free(description);
        }
        // On a line for which we had a direction, the peer's own is overwritten, so a hold in its
        // answer does not change webrtcbin's transceivers. The hold is not lost:
        // onRemoteDescriptionSet reads it from op.sdp, which stays as it came.
        sdp = sdpWithDirections(remote, [&local](int index, const QByteArray& direction) {
            return index < local.size() && !local[index].isEmpty()
                       ? sdpReverseDirection(local[index])
                       : direction;
        });
    }
    GstSDPMessage* message = nullptr;
    // A text that parses but has no media section is refused as well, as there would be nothing to
    // negotiate.
    if (gst_sdp_message_new_from_text(sdp.constData(), &message) != GST_SDP_OK || !message ||
        gst_sdp_message_medias_len(message) == 0) {
        if (message)
            gst_sdp_message_free(message);
        *error = offer ? QStringLiteral("the offer is not a readable session description")
                       : QStringLiteral("the answer is not a readable session description");
        return false;
    }
    GstWebRTCSessionDescription* description = gst_webrtc_session_description_new(
        offer ? GST_WEBRTC_SDP_TYPE_OFFER : GST_WEBRTC_SDP_TYPE_ANSWER, message);
    GstPromise* promise =
        gst_promise_new_with_change_func(onRemoteSet, relayRef(relay_, op.id), freeRelayRef);
    // Returning true says only that the request was made. Whether webrtcbin takes the description
    // is reported later through onRemoteSet.
    g_signal_emit_by_name(webrtc_, "set-remote-description", description, promise);
    gst_webrtc_session_description_free(description);
    return true;
}

// Before the first negotiation the audio transceiver is free to take the offer's Opus: other
// stacks number it as they like (96, 109, …), and webrtcbin matches a transceiver only when
// the payload types agree, on its pad as in its codec preferences; otherwise it adds one of its
// own that only receives.
void GstCallSession::releaseAudio() {
    // The first offer, the first remote description or close lifts the hold, whichever comes
    // first; later calls end here.
    if (!audioHold_)
        return;
    gst_pad_remove_probe(audioHoldPad_, audioHold_);
    gst_object_unref(audioHoldPad_);
    audioHold_ = 0;
    audioHoldPad_ = nullptr;
}

bool GstCallSession::matchAudioSender(const QByteArray& offer) {
    if (!audioTransceiver_ || !audioRtpShape_ || !audioPayloader_)
        return false;
    GstWebRTCSessionDescription* current = nullptr;
    g_object_get(webrtc_, "current-local-description", &current, nullptr);
    // After a completed negotiation the peer already expects the current number, so it is left
    // alone. The false returned here and below means that nothing was changed, not that the answer
    // fails.
    if (current) {
        gst_webrtc_session_description_free(current);
        return false;
    }
    const std::optional<SdpNormalizer::OpusFormat> opus = SdpNormalizer::opusFormat(offer);
    // With audioPayload_ at 111 and an offer that numbers Opus 109, the payloader, the caps filter
    // and the codec preferences all move to 109. If the offer says 111 too, nothing changes. RTP
    // has seven bits for the number, hence the limit of 127.
    if (!opus || opus->payload == audioPayload_ || opus->payload < 0 || opus->payload > 127)
        return false;
    audioPayload_ = opus->payload;
    GstCaps* caps = rtpCaps(false, audioSsrc_, audioPayload_);
    // The payloader has seen no data yet (the audio is held): its first caps follow these.
    g_object_set(audioPayloader_, "pt", guint(audioPayload_), nullptr);
    g_object_set(audioRtpShape_, "caps", caps, nullptr);
    g_object_set(audioTransceiver_, "codec-preferences", caps, nullptr);
    gst_caps_unref(caps);
    log(QStringLiteral("Audio goes out as the offer's Opus, payload type ") +
        QString::number(audioPayload_));
    return true;
}

void GstCallSession::onRemoteDescriptionSet(quint64 op, const QString& error) {
    // A reply counts only for the operation at the front of the queue. The other handlers that
    // carry an op make the same check, which also protects the calls to ops_.front() that follow.
    if (closed_ || ops_.empty() || ops_.front().id != op)
        return;
    if (!error.isEmpty()) {
        finishOp(std::nullopt, false, error);
        return;
    }
    // Read from the text the peer sent, not from the one rewritten for webrtcbin, because only the
    // former still shows a hold.
    peerHeld_ = !peerTakesAudio(ops_.front().sdp);
    updateSending();
    if (ops_.front().kind == Op::Kind::ApplyAnswer) {
        finishOp(std::nullopt, true, {});
        return;
    }
    // An offer from the peer keeps the same operation running: create the answer, set it locally,
    // wait for candidates, then hand over the text.
    GstPromise* promise =
        gst_promise_new_with_change_func(onDescriptionCreated, relayRef(relay_, op), freeRelayRef);
    g_signal_emit_by_name(webrtc_, "create-answer", nullptr, promise);
}

void GstCallSession::onReofferMade(quint64 op, const QByteArray& made) {
    if (closed_ || ops_.empty() || ops_.front().id != op)
        return;
    QByteArray sdp = made;
    // A video line never negotiated and without a camera is what a failed upgrade left.
    if (!senderTrack_)
        sdp = SdpNormalizer::withoutNewMedia(
            sdp, descriptionText(webrtc_, "current-local-description"), "video");
    // Kept as it was before directions and candidates are edited for the peer, so webrtcbin later
    // gets its own wording back, apart from a video section taken out above.
    pendingReoffer_ = sdp;
    // There is no wait for gathering here, because this offer is not the local description yet.
    // withCandidates fills in what was found for the transport already in use.
    handOverDescription(sdp);
}

void GstCallSession::onReofferSet(quint64 op, const QString& error) {
    if (closed_ || ops_.empty() || ops_.front().id != op)
        return;
    // The operation is still the ApplyAnswer that runNext started, so its sdp is the peer's
    // answer. If the request can be made, onRemoteDescriptionSet ends the operation.
    QString unreadable;
    if (!error.isEmpty())
        finishOp(std::nullopt, false, error);
    else if (!setRemoteDescription(ops_.front(), &unreadable))
        finishOp(std::nullopt, false, unreadable);
}

void GstCallSession::onLocalDescriptionSet(quint64 op, const QString& error) {
    if (closed_ || ops_.empty() || ops_.front().id != op)
        return;
    if (!error.isEmpty()) {
        finishOp(std::nullopt, false, error);
        return;
    }
    // SIP carries no trickled candidates: the description goes out once gathering is done.
    GstWebRTCICEGatheringState state = GST_WEBRTC_ICE_GATHERING_STATE_NEW;
    g_object_get(webrtc_, "ice-gathering-state", &state, nullptr);
    if (state == GST_WEBRTC_ICE_GATHERING_STATE_COMPLETE) {
        handOverLocalDescription();
        return;
    }
    // From here on, whichever comes first, onGatheringComplete or the deadline, hands the
    // description over. Clearing the flag then makes the other one do nothing.
    awaitingGather_ = true;
    time_.cancel(gatherDeadline_);
    gatherDeadline_ = time_.singleShot(kGatherDeadlineMs, this, [this] {
        // The timer has fired, so its id no longer names anything; 0 stands for no timer running.
        gatherDeadline_ = 0;
        if (!awaitingGather_)
            return;
        log(QStringLiteral("ICE gathering still running after 5 s; handing over the candidates "
                           "found so far"));
        handOverLocalDescription();
    });
}

void GstCallSession::onGatheringComplete() {
    // A completion that falls between the state check in onLocalDescriptionSet and the setting of
    // the flag is not missed: it is queued to the same thread and gets its turn only after that
    // method has returned.
    if (!closed_ && awaitingGather_)
        handOverLocalDescription();
}

void GstCallSession::handOverLocalDescription() {
    awaitingGather_ = false;
    time_.cancel(gatherDeadline_);
    gatherDeadline_ = 0;
    if (ops_.empty())
        return;
    GstWebRTCSessionDescription* description = nullptr;
    // Read only now and not when it was set, since the wait before this was for its candidates.
    g_object_get(webrtc_, "local-description", &description, nullptr);
    if (!description) {
        finishOp(std::nullopt, false, QStringLiteral("no local description"));
        return;
    }
    gchar* text = gst_sdp_message_as_text(description->sdp);
    const QByteArray sdp(text);
    g_free(text);
    gst_webrtc_session_description_free(description);
    handOverDescription(sdp);
}

void GstCallSession::handOverDescription(QByteArray sdp) {
    QList<QPair<unsigned, QByteArray>> candidates;
    {
        // webrtcbin may report another candidate from its own thread at any moment, so the list is
        // copied and the work is done without the lock.
        std::lock_guard lock(relay_->mutex);
        candidates = relay_->candidates;
    }
    // Hold and the peer's own directions live in the text only.
    const Op& op = ops_.front();
    const bool held = held_;
    const bool sendsVideo = senderTrack_ != nullptr;
    const QList<QByteArray> media = sectionMedia(sdp);
    sdp = sdpWithDirections(sdp, [&](int index, const QByteArray& direction) {
        QByteArray said = direction;
        // An idle video sender (no camera yet) only receives.
        if (!sendsVideo && index < media.size() && media[index] == "video")
            said = sdpDirectionMeet(said, "recvonly");
        // webrtcbin was told "sendrecv" for each section of the peer's offer and answers
        // accordingly. A peer that offered "sendonly" must not be told that we send, so the answer
        // is cut down to the reverse of what it offered.
        if (op.kind == Op::Kind::Answer && index < op.offered.size() &&
            !op.offered[index].isEmpty())
            said = sdpDirectionMeet(said, sdpReverseDirection(op.offered[index]));
        // Our own hold comes last, so it works on a direction already limited by the missing
        // camera and by the peer's offer.
        return held ? sdpHeldDirection(said) : said;
    });
    // The arguments are worked out before finishOp moves the operation out of the queue, so op may
    // still be read here.
    finishOp(SdpNormalizer::local(withCandidates(sdp, candidates),
                                  op.kind == Op::Kind::Answer ? op.sdp : QByteArray()),
             true, {});
}

void GstCallSession::finishOp(std::optional<QByteArray> sdp, bool ok, const QString& error) {
    if (ops_.empty())
        return;
    // The operation leaves the queue and the flag is cleared before the callback runs, because the
    // callback may well ask for the next operation. If it does, that one starts at once and the
    // runNext below finds it running.
    Op op = std::move(ops_.front());
    ops_.pop_front();
    opRunning_ = false;
    // The callback may also destroy the session. The QPointer is then null, and no member is
    // touched any more.
    const QPointer<GstCallSession> self(this);
    if (op.sdpDone)
        op.sdpDone(ok ? std::move(sdp) : std::nullopt, error);
    else if (op.done)
        op.done(ok, error);
    else if (op.statsDone)
        op.statsDone(std::nullopt, error);
    if (self)
        runNext();
}

// The media of each SSRC the descriptions announce ("a=ssrc:<n> …" under "m=<media>").
static void addSsrcMedia(const QByteArray& sdp, QHash<quint32, QString>& media) {
    // Lines ahead of the first m-line belong to no media and are skipped. Under "m=audio …", the
    // line "a=ssrc:1234 cname:x" has its first space at index 11, so four characters from index 7
    // are read and 1234 maps to "audio".
    QString current;
    for (const QByteArray& raw : sdp.split('\n')) {
        const QByteArray line = raw.trimmed();
        if (line.startsWith("m="))
            current = QString::fromLatin1(line.mid(2, line.indexOf(' ') - 2));
        else if (line.startsWith("a=ssrc:") && !current.isEmpty())
            media.insert(line.mid(7, line.indexOf(' ') - 7).toUInt(), current);
    }
}

void GstCallSession::onStats(quint64 op, std::optional<QList<QVariantMap>> reports,
                             const QString& error) {
    if (closed_ || ops_.empty() || ops_.front().id != op)
        return;
    if (reports) {
        // With BUNDLE, webrtcbin files every stream under the first transceiver's kind; the
        // descriptions know better.
        QHash<quint32, QString> media;
        addSsrcMedia(descriptionText(webrtc_, "local-description"), media);
        addSsrcMedia(descriptionText(webrtc_, "remote-description"), media);
        for (QVariantMap& report : *reports) {
            const auto ssrc = report.constFind(QStringLiteral("ssrc"));
            // Reports that name no SSRC keep the kind they came with, as do those whose SSRC is in
            // neither description.
            if (ssrc == report.constEnd())
                continue;
            const QString kind = media.value(ssrc->toUInt());
            if (!kind.isEmpty())
                report.insert(QStringLiteral("kind"), kind);
        }
    }
    // Does not go through finishOp, because that one hands statsDone an empty result whatever
    // happened. The order is the same, though: out of the queue first, callback next, then the
    // check that the session still exists.
    Op done = std::move(ops_.front());
    ops_.pop_front();
    opRunning_ = false;
    const QPointer<GstCallSession> self(this);
    if (done.statsDone)
        done.statsDone(std::move(reports), error);
    if (self)
        runNext();
}

// Returns at once. The text comes through done after gathering or its deadline, or as soon as the
// offer is made when it is a re-offer; a failure or a close gives no text and an error.
void GstCallSession::createOffer(SdpDone done) {
    Op op;
    op.kind = Op::Kind::Offer;
    op.sdpDone = std::move(done);
    enqueue(std::move(op));
}

void GstCallSession::createAnswer(const QByteArray& remoteOffer, SdpDone done) {
    Op op;
    op.kind = Op::Kind::Answer;
    op.sdp = remoteOffer;
    op.sdpDone = std::move(done);
    enqueue(std::move(op));
}

// Takes the answer to the last offer handed out. Whether that was a re-offer is decided when the
// operation runs, not when it is queued.
void GstCallSession::applyAnswer(const QByteArray& remoteAnswer, Done done) {
    Op op;
    op.kind = Op::Kind::ApplyAnswer;
    op.sdp = remoteAnswer;
    op.done = std::move(done);
    enqueue(std::move(op));
}

void GstCallSession::getStats(StatsDone done) {
    Op op;
    op.kind = Op::Kind::Stats;
    op.statsDone = std::move(done);
    enqueue(std::move(op));
}

void GstCallSession::setHeld(bool held) {
    Q_ASSERT(QThread::currentThread() == thread());
    if (closed_ || held == held_)
        return;
    // Takes effect on what we send at once, but negotiates nothing. The peer is told by the next
    // offer or answer, where handOverDescription reads held_.
    held_ = held;
    updateSending();
}

// Nothing goes out while either side holds the call, or while the track is disabled.
void GstCallSession::updateSending() {
    if (closed_)
        return;
    const bool paused = held_ || peerHeld_;
    // The black probe of each video source reads this one flag, so a hold covers them all without
    // changing whether a track is enabled.
    paused_->store(paused);
    // Muting replaces the samples with silence while buffers go on to the encoder, so sound can
    // come back without a new negotiation. The hold, the track's enabled flag and its stopped flag
    // are combined here, so ending a hold does not unmute a disabled microphone.
    if (volume_)
        g_object_set(
            volume_, "mute",
            paused || !audioTrack_ || !audioTrack_->enabled || audioTrack_->stopped ? TRUE : FALSE,
            nullptr);
}

void GstCallSession::setAudioEnabled(bool enabled) {
    Q_ASSERT(QThread::currentThread() == thread());
    if (audioTrack_)
        audioTrack_->setEnabled(enabled);
}

// --- video ---------------------------------------------------------------------------------

MediaStreamPtr GstCallSession::openCamera(QString* error) {
    Q_ASSERT(QThread::currentThread() == thread());
    if (settings_.testSources) {
        GstElement* pattern = make("videotestsrc");
        if (pattern) {
            g_object_set(pattern, "is-live", TRUE, "horizontal-speed", 4, nullptr);
            gst_util_set_object_arg(G_OBJECT(pattern), "pattern", "smpte");
        }
        return openVideo(pattern, QStringLiteral("test pattern"), kCameraWidth, kCameraHeight,
                         kCameraFps, error);
    }
    // "user" facing: the first camera.
    GstElement* camera = make("v4l2src");
    if (!opens(camera)) {
        if (camera)
            gst_object_unref(camera);
        if (error)
            *error = QStringLiteral("no camera opened");
        return nullptr;
    }
    gchar* name = nullptr;
    // Asked for after opens has succeeded, because the name belongs to the opened device.
    // fromGString frees the string, and an empty one falls back to a general label.
    g_object_get(camera, "device-name", &name, nullptr);
    QString label = fromGString(name);
    if (label.isEmpty())
        label = QStringLiteral("camera");
    return openVideo(camera, label, kCameraWidth, kCameraHeight, kCameraFps, error);
}

MediaStreamPtr GstCallSession::openScreen(const QString& sourceId, double frameRate,
                                          QString* error) {
    Q_ASSERT(QThread::currentThread() == thread());
    // "screen:<x>,<y>,<width>,<height>" (a region of the root window) or "window:<id>".
    const QString kind = sourceId.section(QLatin1Char(':'), 0, 0);
    // "screen:1920,0,1280,1024" gives the kind "screen" and the numbers 1920, 0, 1280 and 1024;
    // "window:" is followed by a single number.
    const QStringList values = sourceId.section(QLatin1Char(':'), 1).split(QLatin1Char(','));
    QList<qulonglong> numbers;
    for (const QString& value : values) {
        bool ok = false;
        numbers.append(value.toULongLong(&ok));
        // One value that does not parse empties the list, and an empty list fails both count
        // checks below, so the whole id is refused.
        if (!ok)
            numbers.clear();
        if (!ok)
            break;
    }
    const bool screen =
        kind == QLatin1String("screen") && numbers.size() == 4 && numbers[2] > 0 && numbers[3] > 0;
    const bool window = kind == QLatin1String("window") && numbers.size() == 1 && numbers[0] > 0;
    if (!screen && !window) {
        if (error)
            *error = QStringLiteral("unknown screen source ") + sourceId;
        return nullptr;
    }
    GstElement* capture = make("ximagesrc");
    if (!capture) {
        if (error)
            *error = QStringLiteral("ximagesrc is not installed");
        return nullptr;
    }
    g_object_set(capture, "use-damage", FALSE, "show-pointer", TRUE, nullptr);
    QString label;
    if (screen) {
        // The end coordinates are inclusive, hence the minus one: x 1920 with width 1280 ends at
        // 3199, y 0 with height 1024 at 1023.
        g_object_set(capture, "startx", guint(numbers[0]), "starty", guint(numbers[1]), "endx",
                     guint(numbers[0] + numbers[2] - 1), "endy", guint(numbers[1] + numbers[3] - 1),
                     nullptr);
        label = QStringLiteral("screen %1x%2+%3+%4")
                    .arg(numbers[2])
                    .arg(numbers[3])
                    .arg(numbers[0])
                    .arg(numbers[1]);
    } else {
        g_object_set(capture, "xid", gulong(numbers[0]), nullptr);
        label = QStringLiteral("window ") + QString::number(numbers[0]);
    }
    if (!opens(capture)) {
        gst_object_unref(capture);
        if (error)
            *error = QStringLiteral("the display could not be captured");
        return nullptr;
    }
    // Rounds to the nearest whole rate and keeps it between 1 and 60: 29.97 gives 30, 0 gives 1
    // and 144 gives 60.
    const int fps = qBound(1, int(frameRate + 0.5), 60);
    return openVideo(capture, label, kScreenWidth, kScreenHeight, fps, error);
}

MediaStreamPtr GstCallSession::openVideo(GstElement* device, const QString& label, int width,
                                         int height, int fps, QString* error) {
    // The device belongs to this method from here on: it is unreffed when the request is refused
    // and otherwise goes into the pipeline.
    if (closed_ || !device) {
        if (device)
            gst_object_unref(device);
        if (error)
            *error = closed_ ? QStringLiteral("the media session is closed")
                             : QStringLiteral("the video source is not installed");
        return nullptr;
    }
    GstElement* shape = make("capsfilter");
    // The format must stay I420, because blackWhenDisabled overwrites the planes of just that
    // layout.
    GstCaps* caps =
        gst_caps_new_simple("video/x-raw", "format", G_TYPE_STRING, "I420", "width", G_TYPE_INT,
                            width, "height", G_TYPE_INT, height, "framerate", GST_TYPE_FRACTION,
                            fps, 1, "pixel-aspect-ratio", GST_TYPE_FRACTION, 1, 1, nullptr);
    g_object_set(shape, "caps", caps, nullptr);
    gst_caps_unref(caps);
    GstElement* tee = make("tee");
    // Lets the tee go on when no branch is linked, where it would otherwise stop the source with a
    // flow error.
    g_object_set(tee, "allow-not-linked", TRUE, nullptr);
    auto frames = std::make_shared<VideoFrameSink>();
    QList<GstElement*> chain{
        device, make("videoconvert"), make("videoscale"), make("videorate"), shape, tee};
    QList<GstElement*> preview = frameSinkChain(frames->mailbox());
    if (!addAndLink(pipeline_, chain) || !addAndLink(pipeline_, preview) ||
        !gst_element_link(tee, preview.first())) {
        dropElements(pipeline_, chain + preview);
        if (error)
            *error = QStringLiteral("the video source could not be built");
        return nullptr;
    }
    VideoSource source;
    // The tee stands for the whole source: linkToSender attaches the sender to it, and
    // stopVideoSource finds the element list on it.
    source.bin = tee;
    source.enabled = std::make_shared<std::atomic<bool>>(true);
    GstPad* shaped = gst_element_get_static_pad(shape, "src");
    gst_pad_add_probe(shaped, GST_PAD_PROBE_TYPE_BUFFER, blackWhenDisabled,
                      new BlackFlags{source.enabled, paused_}, freeBlackFlags);
    gst_object_unref(shaped);
    // The preview comes first, so the tee has a running branch by the time the source starts to
    // push.
    syncStates(preview);
    syncStates(chain);

    auto track = std::make_shared<MediaTrack>(MediaTrack{QStringLiteral("video"), label});
    track->frames = frames;
    source.track = track;
    // The source's elements, removed together when the track stops.
    auto* elements = new QList<GstElement*>(chain + preview);
    // The list lives as long as the tee and is deleted with it. It holds plain pointers, not
    // references to the elements.
    g_object_set_data_full(G_OBJECT(tee), "velmora-elements", elements,
                           [](gpointer data) { delete static_cast<QList<GstElement*>*>(data); });
    // The track's address is the key. addTrack and replaceVideoTrack accept only a track found
    // here, that is, one whose source this session opened and has not stopped.
    videoSources_.emplace(track.get(), std::move(source));
    watchTrack(track);
    auto stream = std::make_shared<MediaStream>();
    stream->id = label;
    stream->tracks.append(track);
    return stream;
}

void GstCallSession::stopVideoSource(MediaTrack* track) {
    auto it = videoSources_.find(track);
    if (it == videoSources_.end())
        return;
    // Moved out and erased before anything is taken down, so another call for the same track finds
    // nothing to do.
    VideoSource source = std::move(it->second);
    videoSources_.erase(it);
    GstElement* tee = source.bin;
    // Copied, because the original is deleted along with the tee.
    QList<GstElement*> elements =
        *static_cast<QList<GstElement*>*>(g_object_get_data(G_OBJECT(tee), "velmora-elements"));
    // The references keep the elements alive after they leave the bin, until the sender's side has
    // been detached as well.
    for (GstElement* element : std::as_const(elements))
        gst_object_ref(element);
    dropElements(pipeline_, elements);
    if (source.feed) {
        gst_element_set_state(source.feed, GST_STATE_NULL);
        gst_bin_remove(GST_BIN(pipeline_), source.feed);
    }
    if (source.selectorPad && selector_) {
        // Gives the pad back to the selector; the unref after it drops the reference linkToSender
        // had kept.
        gst_element_release_request_pad(selector_, source.selectorPad);
        gst_object_unref(source.selectorPad);
    }
    for (GstElement* element : std::as_const(elements))
        gst_object_unref(element);
    // The sender chain stays in place without a source, so replaceVideoTrack can feed another one
    // into it. Until then descriptions offer at most to receive video.
    if (senderTrack_.get() == track)
        senderTrack_.reset();
}

bool GstCallSession::buildVideoSender(int payload) {
    // A sender that already exists keeps the payload type it was built with, whatever is passed in
    // now.
    if (selector_)
        return true;
    selector_ = make("input-selector");
    GstElement* encoder = make("vp8enc");
    GstElement* payloader = make("rtpvp8pay");
    if (!selector_ || !encoder || !payloader) {
        // None of these is in a bin yet, so nothing else would free them.
        for (GstElement* element : {selector_, encoder, payloader}) {
            if (element)
                gst_object_unref(element);
        }
        selector_ = nullptr;
        return false;
    }
    g_object_set(selector_, "sync-streams", FALSE, nullptr);
    // Real time, one thread: libvpx's row threads spin while they wait for each other, which
    // costs more than they save at this size.
    g_object_set(encoder, "deadline", gint64(1), "cpu-used", 8, "target-bitrate", 800000,
                 "keyframe-max-dist", 60, "lag-in-frames", 0, "threads", 1, nullptr);
    gst_util_set_object_arg(G_OBJECT(encoder), "end-usage", "cbr");
    gst_util_set_object_arg(G_OBJECT(encoder), "error-resilient", "default");
    const guint videoSsrc = QRandomGenerator::global()->generate();
    g_object_set(payloader, "pt", payload, "ssrc", videoSsrc, nullptr);
    gst_util_set_object_arg(G_OBJECT(payloader), "picture-id-mode", "15-bit");
    GstElement* queue = make("queue");
    GstCaps* caps = rtpCaps(true, videoSsrc, payload);
    // Fixed caps before any data flows: webrtcbin reads them for every offer, also when it
    // reuses a video line the peer opened.
    GstElement* rtpShape = make("capsfilter");
    if (rtpShape)
        g_object_set(rtpShape, "caps", caps, nullptr);
    const QList<GstElement*> chain{selector_, queue, encoder, payloader, rtpShape};
    if (!addAndLink(pipeline_, chain)) {
        gst_caps_unref(caps);
        dropElements(pipeline_, chain);
        selector_ = nullptr;
        return false;
    }
    // A single element that stands for the whole chain: the list stored on it is what
    // dropVideoSender takes apart.
    encoderBin_ = rtpShape;
    g_object_set_data_full(G_OBJECT(rtpShape), "velmora-elements", new QList<GstElement*>(chain),
                           [](gpointer data) { delete static_cast<QList<GstElement*>*>(data); });
    GstPadTemplate* templ =
        gst_element_class_get_pad_template(GST_ELEMENT_GET_CLASS(webrtc_), "sink_%u");
    // The reference is kept, as the pad has to be released by name when the sender is dropped.
    webrtcVideoPad_ = gst_element_request_pad(webrtc_, templ, nullptr, caps);
    if (webrtcVideoPad_)
        preferCodec(webrtcVideoPad_, caps);
    // A video line the peer opened (we only received on it) now carries our sender: it must
    // offer what the sender sends, not what the receiving side would take.
    GArray* transceivers = nullptr;
    g_signal_emit_by_name(webrtc_, "get-transceivers", &transceivers);
    for (guint i = 0; transceivers && i < transceivers->len; ++i) {
        GstWebRTCRTPTransceiver* transceiver =
            g_array_index(transceivers, GstWebRTCRTPTransceiver*, i);
        GstWebRTCKind kind = GST_WEBRTC_KIND_UNKNOWN;
        g_object_get(transceiver, "kind", &kind, nullptr);
        if (kind == GST_WEBRTC_KIND_VIDEO)
            g_object_set(transceiver, "codec-preferences", caps, nullptr);
    }
    if (transceivers)
        g_array_unref(transceivers);
    gst_caps_unref(caps);
    GstPad* out = gst_element_get_static_pad(rtpShape, "src");
    const bool linked = webrtcVideoPad_ && gst_pad_link(out, webrtcVideoPad_) == GST_PAD_LINK_OK;
    gst_object_unref(out);
    if (!linked) {
        // The chain is in the pipeline and recorded on encoderBin_ by now, so dropVideoSender can
        // undo all of it, including the pad requested from webrtcbin.
        dropVideoSender();
        return false;
    }
    syncStates(chain);
    return true;
}

void GstCallSession::dropVideoSender() {
    if (!selector_)
        return;
    // Sources fed into the sender lose their link, not their preview.
    for (auto& [key, source] : videoSources_) {
        if (source.feed) {
            // The queue between the tee and the selector is stopped first. Then the tee gives up
            // the pad it had made for it, so no dead branch remains, and the queue leaves the
            // pipeline. The source itself keeps running for its preview.
            gst_element_set_state(source.feed, GST_STATE_NULL);
            GstPad* teeSide = gst_element_get_static_pad(source.feed, "sink");
            GstPad* peer = teeSide ? gst_pad_get_peer(teeSide) : nullptr;
            if (peer) {
                gst_pad_unlink(peer, teeSide);
                gst_element_release_request_pad(source.bin, peer);
                gst_object_unref(peer);
            }
            if (teeSide)
                gst_object_unref(teeSide);
            gst_bin_remove(GST_BIN(pipeline_), source.feed);
            source.feed = nullptr;
        }
        if (source.selectorPad) {
            gst_element_release_request_pad(selector_, source.selectorPad);
            gst_object_unref(source.selectorPad);
            source.selectorPad = nullptr;
        }
    }
    QList<GstElement*> chain;
    if (encoderBin_)
        chain = *static_cast<QList<GstElement*>*>(
            g_object_get_data(G_OBJECT(encoderBin_), "velmora-elements"));
    // The chain must outlive its removal from the pipeline until webrtcbin's pad has been
    // released, hence the extra references.
    for (GstElement* element : std::as_const(chain))
        gst_object_ref(element);
    dropElements(pipeline_, chain);
    if (webrtcVideoPad_) {
        gst_element_release_request_pad(webrtc_, webrtcVideoPad_);
        gst_object_unref(webrtcVideoPad_);
        webrtcVideoPad_ = nullptr;
    }
    for (GstElement* element : std::as_const(chain))
        gst_object_unref(element);
    selector_ = nullptr;
    encoderBin_ = nullptr;
    // Without a sender track the next description does not offer to send video, and a re-offer may
    // leave out a video line that was never negotiated.
    senderTrack_.reset();
}

bool GstCallSession::linkToSender(VideoSource& source) {
    // The pad doubles as the mark of a linked source. A source stays linked when another takes
    // over, so switching back to it needs no new elements.
    if (source.selectorPad)
        return true;
    // Each source gets a small queue of its own. It drops its oldest frame when full, so an
    // encoder that falls behind does not hold up the tee and with it the preview.
    GstElement* feed = make("queue");
    g_object_set(feed, "max-size-buffers", 3, "max-size-bytes", 0, "max-size-time", guint64(0),
                 nullptr);
    gst_util_set_object_arg(G_OBJECT(feed), "leaky", "downstream");
    gst_bin_add(GST_BIN(pipeline_), feed);
    GstPad* selectorPad = gst_element_request_pad_simple(selector_, "sink_%u");
    GstPad* feedOut = gst_element_get_static_pad(feed, "src");
    const bool outLinked = selectorPad && gst_pad_link(feedOut, selectorPad) == GST_PAD_LINK_OK;
    gst_object_unref(feedOut);
    const bool inLinked = outLinked && gst_element_link(source.bin, feed);
    // Undoes whatever part was done. source has not been changed yet, so it still counts as not
    // linked.
    if (!inLinked) {
        gst_element_set_state(feed, GST_STATE_NULL);
        gst_bin_remove(GST_BIN(pipeline_), feed);
        if (selectorPad) {
            gst_element_release_request_pad(selector_, selectorPad);
            gst_object_unref(selectorPad);
        }
        return false;
    }
    source.feed = feed;
    source.selectorPad = selectorPad;
    gst_element_sync_state_with_parent(feed);
    return true;
}

bool GstCallSession::addTrack(const std::shared_ptr<MediaTrack>& track, const MediaStreamPtr&) {
    Q_ASSERT(QThread::currentThread() == thread());
    if (closed_ || !track || track->stopped || track->kind != QLatin1String("video"))
        return false;
    auto it = videoSources_.find(track.get());
    // One video track is sent at a time; a second has to come in through replaceVideoTrack. This
    // changes the pipeline only, and the peer learns of it with the next offer or answer.
    if (it == videoSources_.end() || senderTrack_)
        return false;
    // Succeeds at once when answering the peer's video line has already built a sender that is
    // still idle.
    if (!buildVideoSender())
        return false;
    if (!linkToSender(it->second)) {
        dropVideoSender();
        return false;
    }
    // The selector passes on the active pad's frames alone; those of other linked sources end
    // there.
    g_object_set(selector_, "active-pad", it->second.selectorPad, nullptr);
    senderTrack_ = track;
    return true;
}

bool GstCallSession::removeTrack(const std::shared_ptr<MediaTrack>& track) {
    Q_ASSERT(QThread::currentThread() == thread());
    if (closed_ || !track || track != senderTrack_)
        return false;
    // Takes apart the sender, not the source: the camera and its preview go on, and the same track
    // can be added again.
    dropVideoSender();
    return true;
}

std::shared_ptr<MediaTrack> GstCallSession::videoSenderTrack() const {
    return senderTrack_;
}

bool GstCallSession::replaceVideoTrack(const std::shared_ptr<MediaTrack>& track) {
    Q_ASSERT(QThread::currentThread() == thread());
    // Asks for a sender chain but not for a current track, so a sender built for the peer's video
    // line can get its first camera here. The encoder and SSRC stay the same, and the track
    // replaced goes on running until it is stopped.
    if (closed_ || !selector_ || !track || track->stopped)
        return false;
    auto it = videoSources_.find(track.get());
    if (it == videoSources_.end() || !linkToSender(it->second))
        return false;
    g_object_set(selector_, "active-pad", it->second.selectorPad, nullptr);
    senderTrack_ = track;
    return true;
}

void GstCallSession::onRemoteTrack(const QString& kind,
                                   const std::shared_ptr<VideoFrameMailbox>& frames) {
    if (closed_)
        return;
    auto track = std::make_shared<MediaTrack>(MediaTrack{kind, kind == QLatin1String("video")
                                                                   ? QStringLiteral("peer video")
                                                                   : QStringLiteral("peer audio")});
    // Audio comes without a mailbox, as it is played inside the pipeline; its track only says that
    // it is there.
    if (frames)
        track->frames = std::make_shared<VideoFrameSink>(frames);
    remoteTracks_.append(track);
    log(QStringLiteral("Remote ") + kind + QStringLiteral(" track"));
    // Each new track hands up the stream with every track the peer sends so far.
    auto stream = std::make_shared<MediaStream>();
    // The counter gives each stream an id of its own, although it shares its track objects with
    // the streams handed up before.
    stream->id = QStringLiteral("remote-") + QString::number(++remoteStreams_);
    stream->tracks = remoteTracks_;
    emit remoteStreamAdded(stream);
}

void GstCallSession::close() {
    if (closed_)
        return;
    // Set first, so that whatever is called back from here on finds the session closed.
    closed_ = true;
    {
        // After this no callback reaches the session. The lock must be let go again before the
        // pipeline is stopped below: stopping waits for streaming threads, and one of them may
        // itself be waiting for this lock.
        std::lock_guard lock(relay_->mutex);
        relay_->session = nullptr;
    }
    time_.cancel(gatherDeadline_);
    gatherDeadline_ = 0;
    // Tracks handed out outlive the session; their changes go nowhere now.
    if (local_) {
        for (const auto& track : std::as_const(local_->tracks))
            track->changed = nullptr;
    }
    for (auto& [key, source] : videoSources_) {
        // The sources are not taken apart one by one, because the whole pipeline goes down below.
        // Only the tracks, which others may still hold, are marked as stopped.
        source.track->changed = nullptr;
        source.track->stopped = true;
    }
    if (audioTrack_)
        audioTrack_->stopped = true;
    videoSources_.clear();
    if (busWatch_) {
        // Also frees the RelayRef that the watch was given.
        g_source_remove(busWatch_);
        busWatch_ = 0;
    }
    // If nothing was ever negotiated, the audio is still held; this removes the block and drops
    // the pad reference before the pipeline goes.
    releaseAudio();
    if (pipeline_) {
        // Ends the streaming threads and closes the devices. The elements must be in NULL before
        // the last reference goes, and the relay still holds one until release.
        gst_element_set_state(pipeline_, GST_STATE_NULL);
        gst_object_unref(pipeline_);
        pipeline_ = nullptr;
    }
    if (audioTransceiver_) {
        gst_object_unref(audioTransceiver_);
        audioTransceiver_ = nullptr;
    }
    // These and the other pointers cleared below were borrowed from the pipeline and would dangle.
    audioPayloader_ = nullptr;
    audioRtpShape_ = nullptr;
    relay_->release();
    webrtc_ = nullptr;
    volume_ = nullptr;
    selector_ = nullptr;
    encoderBin_ = nullptr;
    // Only our reference is dropped. The pad is not handed back as in dropVideoSender, since
    // webrtc_ is no longer available here.
    if (webrtcVideoPad_) {
        gst_object_unref(webrtcVideoPad_);
        webrtcVideoPad_ = nullptr;
    }
    // Whoever waits on a description or statistics hears that none will come, on the next
    // turn of the event loop: the owner may be closing us from inside its own bookkeeping.
    auto pending = std::make_shared<std::deque<Op>>();
    // Moves the waiting operations, with their callbacks, out of the session, so they can be
    // answered even if it has been destroyed by then.
    pending->swap(ops_);
    opRunning_ = false;
    if (!pending->empty()) {
        // The application object is the context and not the session, whose destruction would
        // cancel the call and leave the callers without an answer.
        QTimer::singleShot(0, QCoreApplication::instance(), [pending] {
            const QString closed = QStringLiteral("the media session is closed");
            for (Op& op : *pending) {
                if (op.sdpDone)
                    op.sdpDone(std::nullopt, closed);
                else if (op.done)
                    op.done(false, closed);
                else if (op.statsDone)
                    op.statsDone(std::nullopt, closed);
            }
        });
    }
}
