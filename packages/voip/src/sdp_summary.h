#pragma once

#include <QList>
#include <QString>

#include <optional>

// One media description as a signalling stack hands it over, already parsed.
struct SdpMediaDescription {
    QString type;
    int port = 0;
    std::optional<QString> direction;
};

// One-line descriptions of a session description for the call log.

// "addr:port typ kind" of every component-1 candidate, joined by ", "; without candidates the
// connection address and audio port, marked "(no ICE candidates)".
QString sdpCandidateSummary(const QString& sdp);
// "audio:sendrecv, video:off"; "none" without media lines.
QString sdpStreamSummary(const QString& sdp);
QString sdpStreamSummary(const QList<SdpMediaDescription>& media);
// The distinct video codecs of the rtpmap lines, upper-cased; "none" without any.
QString sdpCodecSummary(const QString& sdp);
// Whether the description has a media line of type video.
bool sdpOffersVideo(const QString& sdp);
