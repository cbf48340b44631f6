/*
 * Edits session descriptions as text: a description is split into session lines and one line list
 * per media section, the lists are changed, and the result is joined again with CRLF. No state is
 * kept between calls, so every entry point parses its input anew and the helpers work on plain
 * line lists. A peer's description gets missing mids and transport attributes filled in; an
 * outgoing one gets candidate addresses and, as an answer, is cut to what the offer used. Sections
 * of two descriptions are paired by index, except when new media is dropped, which goes by mid.
 */
#include "sdp_normalizer.h"

#include <QList>
#include <QSet>

namespace {

// No list in `media` is empty, since parse() opens one only with its "m=" line; the helpers rely
// on this when they read section.first() or section[0] unchecked.
struct Parsed {
    QList<QByteArray> session;
    QList<QList<QByteArray>> media; // each begins with its "m=" line
};

// Everything before the first "m=" belongs to the session, every later line to the section opened
// last. Blank lines are lost, so parse() followed by join() need not give back the same bytes.
Parsed parse(const QByteArray& sdp) {
    Parsed out;
    for (QByteArray line : sdp.split('\n')) {
        // Splitting at '\n' takes both CRLF and bare LF. A '\r' left on the line would break
        // comparisons that look at its end: "a=rtcp-mux\r" would not count as the attribute
        // "rtcp-mux".
        if (line.endsWith('\r'))
            line.chop(1);
        // The split yields an empty piece after the final line end, which would otherwise become a
        // line of the last section.
        if (line.trimmed().isEmpty())
            continue;
        if (line.startsWith("m="))
            out.media.append({line});
        else if (out.media.isEmpty())
            out.session.append(line);
        else
            out.media.last().append(line);
    }
    return out;
}

QByteArray join(const Parsed& parsed) {
    QByteArray out;
    const auto add = [&out](const QList<QByteArray>& lines) {
        for (const QByteArray& line : lines)
            out += line + "\r\n";
    };
    add(parsed.session);
    for (const QList<QByteArray>& section : parsed.media)
        add(section);
    return out;
}

// "a=<name>" or "a=<name>:…".
bool isAttribute(const QByteArray& line, const QByteArray& name) {
    if (!line.startsWith("a=" + name))
        return false;
    // The character after the name must be the end or a colon. Otherwise "a=rtcp-mux" would pass
    // for "rtcp": end is 2 + 4 = 6, and the character there is '-'.
    const qsizetype end = 2 + name.size();
    return line.size() == end || line.at(end) == ':';
}

bool hasAttribute(const QList<QByteArray>& lines, const QByteArray& name) {
    for (const QByteArray& line : lines) {
        if (isAttribute(line, name))
            return true;
    }
    return false;
}

// The first match wins. A missing attribute and one without a value both give an empty array, so
// callers treat the two alike.
QByteArray attributeValue(const QList<QByteArray>& lines, const QByteArray& name) {
    for (const QByteArray& line : lines) {
        if (isAttribute(line, name))
            return line.mid(3 + name.size());
    }
    return {};
}

// Runs of spaces count as one separator, so the indices used by callers count words, not spaces.
QList<QByteArray> fields(const QByteArray& line) {
    QList<QByteArray> out;
    for (const QByteArray& field : line.split(' ')) {
        if (!field.isEmpty())
            out.append(field);
    }
    return out;
}

// Port 0 without "a=bundle-only": refused or switched off.
bool isOff(const QList<QByteArray>& section) {
    // Only the port is tested here; the callers ask isBundleOnly() themselves.
    const QList<QByteArray> m = fields(section.first());
    return m.size() > 1 && m[1] == "0";
}

bool isBundleOnly(const QList<QByteArray>& section) {
    return hasAttribute(section, "bundle-only");
}

QByteArray mediaType(const QList<QByteArray>& section) {
    const QList<QByteArray> m = fields(section.first());
    return m.isEmpty() ? QByteArray() : m[0].mid(2);
}

QByteArray proto(const QList<QByteArray>& section) {
    const QList<QByteArray> m = fields(section.first());
    return m.size() > 2 ? m[2] : QByteArray();
}

// "a=rtpmap:<pt> opus/…" → pt, else -1.
int opusPayload(const QByteArray& line) {
    if (!line.startsWith("a=rtpmap:"))
        return -1;
    const qsizetype space = line.indexOf(' ');
    if (space < 0)
        return -1;
    bool ok = false;
    // 9 is the length of "a=rtpmap:". In "a=rtpmap:111 opus/48000/2" the space is at 12, so three
    // characters are read and the result is 111. The encoding name is compared in lower case.
    const int pt = line.mid(9, space - 9).toInt(&ok);
    const QByteArray encoding = line.mid(space + 1).trimmed().toLower();
    return ok && encoding.startsWith("opus/") ? pt : -1;
}

// Session-level attributes that RFC 8839 and RFC 8122 let stand for every media section.
const QList<QByteArray>& transportAttributes() {
    static const QList<QByteArray> names{"ice-ufrag", "ice-pwd", "ice-options", "setup",
                                         "fingerprint"};
    return names;
}

struct Candidate {
    QByteArray address;
    QByteArray port;
    int rank = 0; // host first
    qint64 priority = 0;
};

// The candidate type decides first and the priority only among equals, so a host candidate wins
// over a relay one of higher priority. On a full tie the earlier line stays. None is returned if
// no line qualifies.
std::optional<Candidate> defaultCandidate(const QList<QByteArray>& section) {
    std::optional<Candidate> best;
    for (const QByteArray& line : section) {
        if (!line.startsWith("a=candidate:"))
            continue;
        // foundation component transport priority address port "typ" type …
        const QList<QByteArray> f = fields(line.mid(12));
        // The size test must come first, as f[7] is read below. Component 1 is RTP; TCP candidates
        // cannot stand in the "m=" and "c=" lines of a UDP profile.
        if (f.size() < 8 || f[1] != "1" || f[2].toLower() != "udp" || f[6] != "typ")
            continue;
        // A hidden (mDNS) host name is no address for "c=".
        if (f[4].endsWith(".local"))
            continue;
        static const QList<QByteArray> order{"host", "srflx", "prflx", "relay"};
        // An unknown type is not found (-1) and gets rank 4, behind "relay"; the bare -1 would put
        // it ahead of "host".
        const qsizetype rank = order.indexOf(f[7]);
        Candidate c{f[4], f[5], int(rank < 0 ? order.size() : rank), f[3].toLongLong()};
        if (!best || c.rank < best->rank || (c.rank == best->rank && c.priority > best->priority))
            best = c;
    }
    return best;
}

// Without a usable candidate the section stays as it is, placeholder address included. Rejected
// and bundle-only sections keep their port 0, which carries their meaning.
void placeDefaultCandidate(QList<QByteArray>& section) {
    if (isOff(section) || isBundleOnly(section))
        return;
    const std::optional<Candidate> chosen = defaultCandidate(section);
    if (!chosen)
        return;
    // A colon occurs in IPv6 literals but not in IPv4 ones.
    const QByteArray family = chosen->address.contains(':') ? "IP6" : "IP4";
    const QByteArray connection = "IN " + family + " " + chosen->address;
    QList<QByteArray> m = fields(section[0]);
    if (m.size() > 1)
        m[1] = chosen->port;
    section[0] = m.join(' ');
    bool placed = false;
    for (QByteArray& line : section) {
        if (line.startsWith("c=")) {
            line = "c=" + connection;
            // Without "a=rtcp-mux" the line is left alone, since RTCP may then have an address of
            // its own.
            placed = true;
        } else if (isAttribute(line, "rtcp") && hasAttribute(section, "rtcp-mux")) {
            // Multiplexed: RTCP shares the RTP address.
            line = "a=rtcp:" + chosen->port + " " + connection;
        }
    }
    // A section may have relied on a session-level "c="; a line of its own overrides that one.
    if (!placed) {
        // "c=" follows "m=" and its "i=".
        const qsizetype at = section.size() > 1 && section[1].startsWith("i=") ? 2 : 1;
        section.insert(at, "c=" + connection);
    }
}

// webrtcbin carries RTCP on the RTP transport only. A peer that does not multiplex looks for
// an RTCP component of its own; it finds one on the same address, where RTCP and RTP are told
// apart by their payload types (RFC 5761). An offer gives it beside "a=rtcp-mux" for peers
// that answer without multiplexing.
void mirrorRtcpComponent(QList<QByteArray>& section) {
    if (isOff(section) || isBundleOnly(section))
        return;
    const std::optional<Candidate> chosen = defaultCandidate(section);
    if (!chosen)
        return;
    // Built as a new list because each mirrored candidate goes directly behind its original, while
    // old "a=rtcp" lines drop out and a single new one is added at the end.
    QList<QByteArray> out;
    for (const QByteArray& line : std::as_const(section)) {
        // "a=rtcp-mux-only" would forbid the very component that is added here.
        if (isAttribute(line, "rtcp") || isAttribute(line, "rtcp-mux-only"))
            continue;
        out.append(line);
        if (!line.startsWith("a=candidate:"))
            continue;
        QList<QByteArray> f = fields(line.mid(12));
        // Wider than the test in defaultCandidate(): hidden host names are mirrored too, although
        // they cannot be chosen as the default address.
        if (f.size() < 8 || f[1] != "1" || f[2].toLower() != "udp")
            continue;
        f[1] = "2";
        // The ICE priority formula adds 256 minus the component, so component 2 lies one below
        // component 1: 2130706431 becomes 2130706430. The lower bound keeps a zero or unreadable
        // priority from turning negative.
        f[3] = QByteArray::number(qMax<qint64>(f[3].toLongLong() - 1, 0));
        out.append("a=candidate:" + f.join(' '));
    }
    const QByteArray family = chosen->address.contains(':') ? "IP6" : "IP4";
    out.append("a=rtcp:" + chosen->port + " IN " + family + " " + chosen->address);
    section = out;
}

} // namespace

// Works in four steps: ice-lite is raised to the session, Opus parameters are trimmed, session
// transport attributes are copied down, and mids are filled in. Text without any media section is
// returned untouched.
QByteArray SdpNormalizer::remote(const QByteArray& sdp, const QByteArray& local) {
    Parsed parsed = parse(sdp);
    if (parsed.media.isEmpty())
        return sdp;
    const Parsed ours = parse(local);

    // ICE-lite is a session attribute; a stack that writes it per section still means it.
    bool lite = hasAttribute(parsed.session, "ice-lite");
    for (const QList<QByteArray>& section : std::as_const(parsed.media))
        lite = lite || hasAttribute(section, "ice-lite");
    if (lite && !hasAttribute(parsed.session, "ice-lite"))
        parsed.session.append("a=ice-lite");

    // "stereo" and "sprop-stereo" only hint at the peer's channels; webrtcbin takes them for
    // conditions and matches no sender of ours (mono, "sprop-stereo=0") to an offer of stereo.
    for (QList<QByteArray>& section : parsed.media) {
        // The Opus payload types are collected before any fmtp line is edited, because a fmtp line
        // may precede its rtpmap. Parameters of other codecs are not touched.
        QSet<QByteArray> opus;
        for (const QByteArray& line : std::as_const(section)) {
            const int pt = opusPayload(line);
            if (pt >= 0)
                opus.insert(QByteArray::number(pt));
        }
        for (QByteArray& line : section) {
            if (!line.startsWith("a=fmtp:"))
                continue;
            const qsizetype space = line.indexOf(' ');
            if (space < 0 || !opus.contains(line.mid(7, space - 7)))
                continue;
            QList<QByteArray> kept;
            for (const QByteArray& parameter : line.mid(space + 1).split(';')) {
                const QByteArray name = parameter.trimmed().split('=').first().toLower();
                if (name != "stereo" && name != "sprop-stereo" && !parameter.trimmed().isEmpty())
                    kept.append(parameter.trimmed());
            }
            // "a=fmtp:111 minptime=10;stereo=1" becomes "a=fmtp:111 minptime=10". If nothing is
            // left, the line is only emptied here and removed after the loop, which is still
            // walking the list.
            line = kept.isEmpty() ? QByteArray() : line.left(space + 1) + kept.join(';');
        }
        section.removeIf([](const QByteArray& line) { return line.isEmpty(); });
    }

    // All mids the peer did give are gathered first, so that one made up for an early section
    // cannot clash with one given further down.
    QSet<QByteArray> mids;
    for (const QList<QByteArray>& section : std::as_const(parsed.media)) {
        const QByteArray mid = attributeValue(section, "mid");
        if (!mid.isEmpty())
            mids.insert(mid);
    }
    for (qsizetype i = 0; i < parsed.media.size(); ++i) {
        QList<QByteArray>& section = parsed.media[i];
        for (const QByteArray& name : transportAttributes()) {
            // A section's own attribute takes precedence over the session's. Otherwise every
            // matching session line is copied, so several fingerprints all arrive.
            if (hasAttribute(section, name))
                continue;
            for (const QByteArray& line : std::as_const(parsed.session)) {
                if (isAttribute(line, name))
                    section.append(line);
            }
        }
        if (!attributeValue(section, "mid").isEmpty())
            continue;
        // The mid our side gave this section keeps webrtcbin's transceiver on it.
        section.removeIf([](const QByteArray& line) { return isAttribute(line, "mid"); });
        QByteArray mid =
            i < ours.media.size() ? attributeValue(ours.media[i], "mid") : QByteArray();
        // Our mid is passed over if another section already has it. With no usable one, the
        // section at index 2 gets "2", or "2x" if "2" is taken.
        if (mid.isEmpty() || mids.contains(mid))
            mid = QByteArray::number(i);
        while (mids.contains(mid))
            mid += "x";
        mids.insert(mid);
        section.append("a=mid:" + mid);
    }
    return join(parsed);
}

// Opus naming and default addresses apply to offers and answers alike. An empty `remoteOffer`
// marks the description as an offer and ends the work after mirroring; the steps below fit an
// answer to the offer.
QByteArray SdpNormalizer::local(const QByteArray& sdp, const QByteArray& remoteOffer) {
    Parsed parsed = parse(sdp);
    if (parsed.media.isEmpty())
        return sdp;
    for (QList<QByteArray>& section : parsed.media) {
        // RFC 7587: always "opus/48000/2", whatever the encoder's channels.
        for (QByteArray& line : section) {
            const int pt = opusPayload(line);
            if (pt >= 0)
                line = "a=rtpmap:" + QByteArray::number(pt) + " opus/48000/2";
        }
        placeDefaultCandidate(section);
    }
    if (remoteOffer.isEmpty()) {
        for (QList<QByteArray>& section : parsed.media)
            mirrorRtcpComponent(section);
        return join(parsed);
    }

    const Parsed offer = parse(remoteOffer);
    // One section with a mid is enough for the whole offer to count as using mids.
    bool offeredMid = false;
    for (const QList<QByteArray>& section : offer.media)
        offeredMid = offeredMid || !attributeValue(section, "mid").isEmpty();
    bool offeredBundle = false;
    for (const QByteArray& line : offer.session)
        offeredBundle = offeredBundle || line.startsWith("a=group:BUNDLE");
    // An answer may not group or name what the offer did not (RFC 8843, RFC 5888).
    if (!offeredBundle || !offeredMid)
        parsed.session.removeIf([](const QByteArray& line) { return line.startsWith("a=group:"); });
    for (qsizetype i = 0; i < parsed.media.size(); ++i) {
        QList<QByteArray>& section = parsed.media[i];
        if (!offeredMid)
            section.removeIf([](const QByteArray& line) { return isAttribute(line, "mid"); });
        if (i >= offer.media.size())
            continue;
        // If either description has "a=rtcp-mux" in this section, no second component is added.
        if (!hasAttribute(offer.media[i], "rtcp-mux") && !hasAttribute(section, "rtcp-mux"))
            mirrorRtcpComponent(section);
        // DTLS-SRTP with or without feedback: answered in the profile offered (RFC 3264).
        const QByteArray asked = proto(offer.media[i]);
        const QByteArray ours = proto(section);
        // Only DTLS profiles are exchanged for one another: "UDP/TLS/RTP/SAVPF" of ours becomes
        // "UDP/TLS/RTP/SAVP" if that was offered. The match also proves that the "m=" line has a
        // third field, so m[2] exists.
        if (asked != ours && asked.contains("TLS/RTP/SAVP") && ours.contains("TLS/RTP/SAVP")) {
            QList<QByteArray> m = fields(section[0]);
            m[2] = asked;
            section[0] = m.join(' ');
        }
    }
    return join(parsed);
}

QByteArray SdpNormalizer::withoutNewMedia(const QByteArray& offer, const QByteArray& current,
                                          const QByteArray& media) {
    Parsed parsed = parse(offer);
    QSet<QByteArray> known;
    const Parsed currentParsed = parse(current);
    for (const QList<QByteArray>& section : currentParsed.media)
        known.insert(attributeValue(section, "mid"));
    QSet<QByteArray> dropped;
    parsed.media.removeIf([&](const QList<QByteArray>& section) {
        const QByteArray mid = attributeValue(section, "mid");
        // A section without a mid is kept, as nothing tells whether it is new.
        if (mediaType(section) != media || mid.isEmpty() || known.contains(mid))
            return false;
        dropped.insert(mid);
        return true;
    });
    // With nothing to drop, the caller gets the very bytes it passed in.
    if (dropped.isEmpty())
        return offer;
    for (QByteArray& line : parsed.session) {
        if (!line.startsWith("a=group:"))
            continue;
        QList<QByteArray> f = fields(line);
        f.removeIf([&](const QByteArray& mid) { return dropped.contains(mid); });
        // Dropping mid 2 turns "a=group:BUNDLE 0 1 2" into "a=group:BUNDLE 0 1". The first field
        // is the group's name, so a size of 1 means that no member is left and the line goes.
        line = f.size() > 1 ? f.join(' ') : QByteArray();
    }
    parsed.session.removeIf([](const QByteArray& line) { return line.isEmpty(); });
    return join(parsed);
}

// The outer loop follows the formats of the "m=" line, not the order of the rtpmap lines, so the
// sender's preference decides.
std::optional<int> SdpNormalizer::payloadType(const QByteArray& sdp, const QByteArray& media,
                                              const QByteArray& encoding) {
    const Parsed parsed = parse(sdp);
    for (const QList<QByteArray>& section : parsed.media) {
        if (mediaType(section) != media)
            continue;
        const QList<QByteArray> m = fields(section.first());
        // Fields 0 to 2 are type, port and profile; the formats start at 3.
        for (qsizetype f = 3; f < m.size(); ++f) {
            // The closing space keeps payload type 11 from matching "a=rtpmap:111", as the "/"
            // after the encoding keeps a longer codec name from matching.
            const QByteArray prefix = "a=rtpmap:" + m[f] + " ";
            for (const QByteArray& line : section) {
                if (line.startsWith(prefix) &&
                    line.mid(prefix.size()).toLower().startsWith(encoding.toLower() + "/")) {
                    bool ok = false;
                    const int pt = m[f].toInt(&ok);
                    // RTP has seven bits for the payload type.
                    if (ok && pt >= 0 && pt <= 127)
                        return pt;
                }
            }
        }
        // Later sections of the same type are not searched, even if they have the encoding.
        return std::nullopt;
    }
    return std::nullopt;
}

std::optional<SdpNormalizer::OpusFormat> SdpNormalizer::opusFormat(const QByteArray& sdp) {
    const Parsed parsed = parse(sdp);
    for (const QList<QByteArray>& section : parsed.media) {
        if (mediaType(section) != "audio")
            continue;
        // The first Opus the m-line lists: the peer's preference.
        const QList<QByteArray> m = fields(section.first());
        for (qsizetype f = 3; f < m.size(); ++f) {
            for (const QByteArray& line : section) {
                const int pt = opusPayload(line);
                // The payload type is compared as text with the field of the "m=" line, so an Opus
                // rtpmap that the line does not list is ignored.
                if (pt < 0 || QByteArray::number(pt) != m[f])
                    continue;
                OpusFormat format;
                format.payload = pt;
                const QByteArray prefix = "a=fmtp:" + QByteArray::number(pt) + " ";
                // The fmtp line may stand anywhere in the section; if there are several for this
                // payload type, the last one counts.
                for (const QByteArray& fmtp : section) {
                    if (fmtp.startsWith(prefix))
                        format.fmtp = fmtp.mid(prefix.size()).trimmed();
                }
                return format;
            }
        }
        return std::nullopt;
    }
    return std::nullopt;
}
