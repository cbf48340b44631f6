/*
 * Encodes a short clip with GStreamer into a temporary folder and returns the file's bytes,
 * blocking the caller while it waits up to 60 seconds for the encoder. An empty array stands for
 * failure, whether the folder, the pipeline, the encoding or the final read went wrong.
 */
#include "dev_video.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtGlobal>

#include <gst/gst.h>

QByteArray devTestPatternMp4(int width, int height, int seconds) {
    if (!gst_is_initialized()) {
        gst_init(nullptr, nullptr);
    }
    // Removed together with the clip when the function returns, so the bytes are read into memory
    // before that.
    QTemporaryDir folder;
    if (!folder.isValid()) {
        return {};
    }
    const QString path = folder.filePath(QStringLiteral("pattern.mp4"));
    // The muxer seeks back to put its index first (the player streams it over plain HTTP):
    // a file, not a pipe.
    // H.264 through openh264: libav's MPEG-4 encoder leaves the muxer frames without
    // durations, and the file then plays as a single frame.
    const QByteArray description =
        QStringLiteral(
            "videotestsrc num-buffers=%1 pattern=smpte ! "
            "video/x-raw,width=%2,height=%3,framerate=25/1 ! videoconvert ! "
            "openh264enc bitrate=%4 ! h264parse ! mp4mux faststart=true ! filesink location=\"%5\"")
            .arg(seconds * 25)
            .arg(width)
            .arg(height)
            .arg(qint64(width) * height * 4)
            .arg(path)
            .toUtf8();
    GError* error = nullptr;
    GstElement* pipeline = gst_parse_launch(description.constData(), &error);
    // gst_parse_launch can return a pipeline along with an error, so the error is logged and the
    // null check below decides.
    if (error) {
        qWarning("dev backend: test pattern pipeline: %s", error->message);
        g_error_free(error);
    }
    if (!pipeline) {
        return {};
    }
    gst_element_set_state(pipeline, GST_STATE_PLAYING);
    GstBus* bus = gst_element_get_bus(pipeline);
    // A timeout gives a null message, which counts as not finished just like an error.
    GstMessage* message = gst_bus_timed_pop_filtered(
        bus, 60 * GST_SECOND, GstMessageType(GST_MESSAGE_EOS | GST_MESSAGE_ERROR));
    const bool finished = message && GST_MESSAGE_TYPE(message) == GST_MESSAGE_EOS;
    if (message && GST_MESSAGE_TYPE(message) == GST_MESSAGE_ERROR) {
        GError* failure = nullptr;
        gst_message_parse_error(message, &failure, nullptr);
        qWarning("dev backend: test pattern encoding failed: %s",
                 failure ? failure->message : "unknown error");
        if (failure) {
            g_error_free(failure);
        }
    }
    if (message) {
        gst_message_unref(message);
    }
    gst_object_unref(bus);
    // GStreamer wants a pipeline in the NULL state before its last reference goes.
    gst_element_set_state(pipeline, GST_STATE_NULL);
    gst_object_unref(pipeline);
    if (!finished) {
        return {};
    }
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
