/*
 * Condenses a session description into short strings and answers whether it has video. Each
 * function splits the text into lines and scans them by itself, without shared state or a full
 * parse, and malformed lines are skipped or shown as far as they go. The overload for parsed media
 * writes a small description and hands it to the text version, so both follow the same rules.
 */
#include "sdp_summary.h"

#include <QRegularExpression>
#include <QStringList>

namespace {

QStringList sdpLines(const QString& sdp) {
    static const QRegularExpression lineBreak(QStringLiteral("\r?\n"));
    return sdp.split(lineBreak);
}

QStringList sdpFields(const QString& line) {
    return line.split(QLatin1Char(' '));
}

} // namespace

QString sdpCandidateSummary(const QString& sdp) {
    const QStringList lines = sdpLines(sdp);
    QStringList candidates;
    for (const QString& line : lines) {
        if (!line.startsWith(QLatin1String("a=candidate:")))
            continue;
        // The line is split with its prefix, so field 0 is "a=candidate:" plus the foundation.
        // Component, address, port, "typ" and kind are then fields 1, 4, 5, 6 and 7, hence the
        // minimum of 8.
        const QStringList fields = sdpFields(line);
        if (fields.size() < 8 || fields.at(1) != QLatin1String("1"))
            continue;
        candidates.append(fields.at(4) + QLatin1Char(':') + fields.at(5) + QLatin1Char(' ') +
                          fields.at(6) + QLatin1Char(' ') + fields.at(7));
    }
    if (!candidates.isEmpty())
        return candidates.join(QLatin1String(", "));

    // The first "c=" line and the first audio line count, wherever they stand. Without a usable
    // port the address is shown alone.
    QString address;
    QString port;
    bool haveAddress = false;
    bool haveAudio = false;
    for (const QString& line : lines) {
        if (!haveAddress && line.startsWith(QLatin1String("c=IN"))) {
            haveAddress = true;
            address = sdpFields(line.trimmed()).last();
        } else if (!haveAudio && line.startsWith(QLatin1String("m=audio"))) {
            haveAudio = true;
            const QStringList fields = sdpFields(line);
            if (fields.size() >= 4)
                port = fields.at(1);
        }
    }
    QString summary = address;
    if (!port.isEmpty())
        summary += QLatin1Char(':') + port;
    return summary + QLatin1String(" (no ICE candidates)");
}

// A media line opens an entry as "sendrecv", the default in SDP, and a later direction line of
// that section replaces it. Direction lines before the first media line have no effect, and an
// entry marked "off" stays so.
QString sdpStreamSummary(const QString& sdp) {
    QStringList entries;
    for (const QString& line : sdpLines(sdp)) {
        if (line.startsWith(QLatin1String("m="))) {
            const QStringList fields = sdpFields(line.mid(2));
            const bool off = fields.size() >= 4 && fields.at(1) == QLatin1String("0");
            entries.append(fields.at(0) +
                           (off ? QLatin1String(":off") : QLatin1String(":sendrecv")));
        } else if (!entries.isEmpty() && !entries.last().endsWith(QLatin1String(":off"))) {
            for (const char* direction : {"sendrecv", "sendonly", "recvonly", "inactive"}) {
                if (line == QLatin1String("a=") + QLatin1String(direction)) {
                    QString& last = entries.last();
                    // Everything up to the colon is kept: "audio:sendrecv" is cut to "audio:" and
                    // becomes "audio:sendonly".
                    last = last.left(last.indexOf(QLatin1Char(':')) + 1) + QLatin1String(direction);
                }
            }
        }
    }
    return entries.isEmpty() ? QStringLiteral("none") : entries.join(QLatin1String(", "));
}

// A video entry with port 0 becomes "m=video 0 - -" and so reads "video:off"; a direction that is
// not set falls back to "sendrecv".
QString sdpStreamSummary(const QList<SdpMediaDescription>& media) {
    QStringList lines;
    for (const auto& description : media) {
        // Protocol and formats are not known here; they only make the line count as whole.
        lines.append(QStringLiteral("m=%1 %2 - -").arg(description.type).arg(description.port));
        if (description.direction)
            lines.append(QLatin1String("a=") + *description.direction);
    }
    return sdpStreamSummary(lines.join(QLatin1Char('\n')));
}

QString sdpCodecSummary(const QString& sdp) {
    // The slash ends the name, and helper formats such as rtx are left out because only these four
    // codecs match.
    static const QRegularExpression rtpmap(QStringLiteral("^a=rtpmap:\\d+ (VP8|VP9|H264|AV1)/"),
                                           QRegularExpression::CaseInsensitiveOption);
    QStringList codecs;
    for (const QString& line : sdpLines(sdp)) {
        const auto match = rtpmap.match(line);
        if (!match.hasMatch())
            continue;
        const QString codec = match.captured(1).toUpper();
        // One codec often has several payload types, for instance one for each H264 profile; it is
        // listed once, at its first place.
        if (!codecs.contains(codec))
            codecs.append(codec);
    }
    return codecs.isEmpty() ? QStringLiteral("none") : codecs.join(QLatin1String(", "));
}

bool sdpOffersVideo(const QString& sdp) {
    for (const QString& line : sdpLines(sdp)) {
        // The port is not looked at, so a video section with port 0 counts as well.
        if (line.startsWith(QLatin1String("m=video ")) || line == QLatin1String("m=video"))
            return true;
    }
    return false;
}
