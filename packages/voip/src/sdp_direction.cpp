/*
 * Reads and rewrites the direction of each media section in a session description.
 * sdpWithDirections looks up sections by their index in the sdpDirections result, so both must
 * count "m=" lines alike. The helpers at the end treat a direction as two flags, send and receive,
 * and combine those.
 */
#include "sdp_direction.h"

namespace {

bool isDirection(const QByteArray& line) {
    return line == "a=sendrecv" || line == "a=sendonly" || line == "a=recvonly" ||
           line == "a=inactive";
}

// The port is the second field: "m=video 0 RTP/AVP 96" counts as rejected.
bool isRejected(const QByteArray& mediaLine) {
    const QList<QByteArray> fields = mediaLine.split(' ');
    return fields.size() > 1 && fields[1] == "0";
}

bool sends(const QByteArray& d) {
    return d == "sendrecv" || d == "sendonly";
}

bool receives(const QByteArray& d) {
    return d == "sendrecv" || d == "recvonly";
}

QByteArray directionOf(bool send, bool receive) {
    if (send && receive)
        return "sendrecv";
    if (send)
        return "sendonly";
    if (receive)
        return "recvonly";
    return "inactive";
}

} // namespace

QList<QByteArray> sdpDirections(const QByteArray& sdp) {
    QList<QByteArray> out;
    int current = -1;
    QList<bool> explicitDirection;
    QList<bool> portZero;
    for (const QByteArray& raw : sdp.split('\n')) {
        const QByteArray line = raw.trimmed();
        if (line.startsWith("m=")) {
            // A section without a direction line counts as sendrecv.
            out.append("sendrecv");
            portZero.append(isRejected(line));
            explicitDirection.append(false);
            current = int(out.size()) - 1;
        } else if (current >= 0 && line == "a=bundle-only") {
            // Port 0 with BUNDLE: carried on the first section's transport, not rejected.
            portZero[current] = false;
        } else if (current >= 0 && isDirection(line) && !explicitDirection[current]) {
            // The first direction line of a section wins; later ones are ignored.
            out[current] = line.mid(2);
            explicitDirection[current] = true;
        }
    }
    // Left until all lines are read, because "a=bundle-only" comes after the "m=" line it affects.
    // An empty entry marks a rejected section and keeps the indexes aligned.
    for (qsizetype i = 0; i < out.size(); ++i) {
        if (portZero[i])
            out[i].clear();
    }
    return out;
}

QByteArray sdpWithDirections(
    const QByteArray& sdp,
    const std::function<QByteArray(int index, const QByteArray& direction)>& direction) {
    const QList<QByteArray> before = sdpDirections(sdp);
    QList<QByteArray> lines = sdp.split('\n');
    // Splitting text that ends in a newline leaves an empty last element. It is removed so that a
    // line added to the last section doesn't land after a blank one.
    const bool endsWithNewline = sdp.endsWith('\n');
    if (endsWithNewline)
        lines.removeLast();
    const bool crlf = !lines.isEmpty() && lines.first().endsWith('\r');
    QList<QByteArray> out;
    int current = -1;
    bool written = false;
    // Adds the line at the end of a section that had none. Rejected sections are left as they are.
    const auto closeSection = [&] {
        if (current >= 0 && !before[current].isEmpty() && !written)
            out.append("a=" + direction(current, before[current]) + (crlf ? "\r" : ""));
    };
    for (const QByteArray& raw : lines) {
        const QByteArray line = raw.trimmed();
        if (line.startsWith("m=")) {
            closeSection();
            ++current;
            written = false;
        } else if (current >= 0 && isDirection(line) && !before[current].isEmpty()) {
            // Only the first direction line is replaced and repeats are dropped, so `direction`
            // runs once per section that isn't rejected.
            if (!written)
                out.append("a=" + direction(current, before[current]) + (crlf ? "\r" : ""));
            written = true;
            continue;
        }
        out.append(raw);
    }
    // No "m=" line follows the last section, so it is closed here.
    closeSection();
    QByteArray joined = out.join('\n');
    if (endsWithNewline)
        joined.append('\n');
    return joined;
}

// Swaps the flags to give the other side's view: sendonly becomes recvonly, while sendrecv and
// inactive stay the same.
QByteArray sdpReverseDirection(const QByteArray& offered) {
    return directionOf(receives(offered), sends(offered));
}

// Keeps what both allow: sendrecv with recvonly gives recvonly, sendonly with recvonly gives
// inactive.
QByteArray sdpDirectionMeet(const QByteArray& a, const QByteArray& b) {
    return directionOf(sends(a) && sends(b), receives(a) && receives(b));
}

// Drops receiving only: sendrecv becomes sendonly, recvonly becomes inactive.
QByteArray sdpHeldDirection(const QByteArray& direction) {
    return directionOf(sends(direction), false);
}
