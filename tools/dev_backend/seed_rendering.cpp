// "Rendering Showcase" of Shwe Pyi Trading: every row the message list can draw that the
// other seeded chats do not show together (quotes of each attachment kind, links, reactions
// of several members, reader previews shorter than their counts, long bodies, self-delete
// windows, and each system-message type with calls that have durations).
#include "dev_chat_world.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QTimeZone>
#include <QtEndian>

#include <cmath>
#include <functional>

namespace {

// A short 8 kHz mono WAV tone, so the voice message has a real clip to play.
QByteArray renderingVoiceClip() {
    constexpr int kRate = 8000;
    constexpr int kSamples = kRate * 2;
    QByteArray pcm(kSamples * 2, Qt::Uninitialized);
    for (int i = 0; i < kSamples; ++i) {
        // Half a sine wave over the 16000 samples: 0 at the start, 1 at sample 8000 and close to 0
        // at the end, so the tone fades in and out without a click.
        const double envelope = std::sin(M_PI * i / kSamples);
        const auto sample = qint16(9000 * envelope * std::sin(2 * M_PI * 440 * i / kRate));
        qToLittleEndian(sample, pcm.data() + 2 * i);
    }
    QByteArray wav("RIFF");
    const auto put32 = [&wav](quint32 v) {
        char b[4];
        qToLittleEndian(v, b);
        wav.append(b, 4);
    };
    const auto put16 = [&wav](quint16 v) {
        char b[2];
        qToLittleEndian(v, b);
        wav.append(b, 2);
    };
    // Counts what follows this field: 36 bytes of headers and 32000 of samples, 32036 in all. It
    // has to match the buffer, as does the data length further down.
    put32(quint32(36 + pcm.size()));
    wav.append("WAVEfmt ");
    put32(16);
    put16(1); // PCM
    put16(1); // mono
    put32(kRate);
    put32(kRate * 2);
    put16(2);
    put16(16);
    wav.append("data");
    put32(quint32(pcm.size()));
    return wav + pcm;
}

// Draws a landscape in memory and returns it as JPEG bytes. The gradient has to fill the whole
// image first, as a new QImage holds undefined pixels; the ground then covers the lowest 90 rows
// and a disc of radius 40 sits above it.
QByteArray renderingPicture() {
    QImage image(480, 300, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient sky(0, 0, 0, 300);
    sky.setColorAt(0, QColor(0xF6, 0xB2, 0x6B));
    sky.setColorAt(1, QColor(0x8E, 0x7C, 0xC3));
    painter.fillRect(image.rect(), sky);
    painter.fillRect(QRect(0, 210, 480, 90), QColor(0x3D, 0x55, 0x3D));
    painter.setBrush(QColor(0xFF, 0xE5, 0x99));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QPoint(360, 110), 40, 40);
    // The painter has to finish before the image is saved.
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", 85);
    return bytes;
}

// One paragraph without line breaks, so its height comes from wrapping; fourteenLines covers the
// other case, with explicit breaks.
const QString kRenderingLongBody = QStringLiteral(
    "Handover notes for the night shift at the Hlaing Tharyar warehouse. The forklift in bay 3 "
    "needs a new battery; until it arrives use the one from bay 5 and log every swap on the "
    "board. The roller door on the east side sticks halfway; do not force it, call the "
    "maintenance number instead. Forty bags of cement on pallet C-14 got wet during the storm "
    "and are marked with red tape; keep them apart from the rest and do not load them on any "
    "truck. The Thanlyin order ships at 6:00 tomorrow: 120 bags of cement, 4 tonnes of steel "
    "bars and 60 roofing sheets, loaded in that order so the sheets come off first. The "
    "driver will bring the straps. Please count the roofing sheets twice, we "
    "were short last week. If the "
    "power goes out, the generator key hangs in the office behind the calendar. Thanks to you all");

// Numbers the items from 1 and joins them with line breaks, none after the last. The function's
// name states the count, so it has to follow the array.
QString fourteenLines() {
    QStringList lines;
    const char* items[] = {
        "Cement 42.5R", "Steel bars 12 mm", "Steel bars 16 mm", "Roofing sheets", "Nails 3 inch",
        "Paint, white", "Paint, grey",      "PVC pipe 4 inch",  "Sand (truck)",   "Gravel (truck)",
        "Bricks",       "Tiles 60 x 60",    "Door frames",      "Window glass"};
    int n = 1;
    for (const char* item : items) {
        lines.append(QString::number(n++) + QStringLiteral(". ") + QLatin1String(item));
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace

// Gives 03:00 UTC on the date four days before now: for any time on the 10th that is the 6th at
// 03:00. The result does not depend on the hour at which the backend starts.
QDateTime DevChatWorld::renderingFirstDay(const QDateTime& now) {
    return QDateTime(now.addDays(-4).date(), QTime(3, 0), QTimeZone::utc());
}

// Fills the conversation in time order: post moves a running clock forward, and the clock is set
// anew for the second and the last day. Moving a post shifts the times of those after it, because
// minutes count from the previous post.
void DevChatWorld::seedRendering(const QDateTime& now) {
    // The bot that the system rows add; a name to look up, never a member or a sign-in.
    people_.append({QStringLiteral("bot-stock"), QStringLiteral("Stock Bot"), QString()});

    Conversation showcase;
    showcase.slug = QStringLiteral("shwe-pyi-rendering-showcase");
    showcase.name = QStringLiteral("Rendering Showcase");
    showcase.companyId = QStringLiteral("1");
    showcase.creatorId = QStringLiteral("1");
    showcase.type = QStringLiteral("group");
    // Order matters: the profile card names the participant at index 1 admin, here 101, and the
    // creator owner.
    showcase.participantIds = {"1", "101", "102", "103", "104"};
    // Everything here is older than the other Shwe Pyi chats, so their order stays.
    const QDateTime firstDay = renderingFirstDay(now);
    showcase.createdAt = firstDay;
    Conversation& c = addConversation(showcase);

    QDateTime at = firstDay;
    // Adds one message minutesLater after the previous one and lets fill set what is special about
    // it. The clock is captured by reference, so offsets add up: 0, 2, 1 and 3 minutes give 03:00,
    // 03:02, 03:03 and 03:06. The code below uses the returned reference before the next post and
    // copies the ids that later quotes need.
    const auto post = [this, &c, &at](const QString& sender, int minutesLater,
                                      const std::function<void(Message&)>& fill) -> Message& {
        at = at.addSecs(60LL * minutesLater);
        return seedSeenMessage(c, sender, at, 45, fill);
    };
    // Returns a filler and does not change a message itself. The values are captured by copy,
    // since these parameters are gone when the filler runs.
    const auto system = [](const QString& type, const QString& target = QString(),
                           std::optional<int> seconds = std::nullopt) {
        return [type, target, seconds](Message& m) {
            m.messageType = QStringLiteral("system");
            m.systemType = type;
            m.targetPersonId = target;
            m.callSeconds = seconds;
        };
    };
    const auto text = [](const QString& content) {
        return [content](Message& m) { m.content = content; };
    };
    // Adds one reaction per person, each with an id of its own, so the count for an emoji is the
    // number of entries that carry it.
    const auto react = [this](Message& m, const QString& emoji, const QStringList& who) {
        for (const QString& id : who) {
            m.reactions.append({nextReactionId(), emoji, id});
        }
    };

    // First day: the group forms, a bot is added, calls are made and missed.
    post("1", 0, system("conversation_created"));
    post("1", 2, system("member_invited", "102"));
    post("101", 1, system("member_invited", "103"));
    post("102", 3, system("member_joined"));
    post("103", 2, system("member_joined"));
    post("104", 2, system("external_user_joined"));
    post("1", 6, system("bot_added", "bot-stock"));
    post("101", 1, system("bot_added", "bot-stock"));
    post("101", 4,
         text(QStringLiteral("Welcome! This chat shows how every kind of message "
                             "looks. Calls and system rows come first.")));
    // Durations are in seconds: 75 is 1:15, 3725 in the next row is 1:02:05, and 600 is ten
    // minutes. The missed calls leave the duration unset, which is not the same as zero.
    post("1", 12, system("voice_call", "101", 75));
    post("102", 30, system("voice_call", "1", 3725));
    post("1", 20, system("video_call", "104", 600));
    post("1", 9, system("missed_call", "103"));
    post("104", 15, system("missed_call", "1"));
    post("1", 5, system("missed_video_call", "102"));
    post("101", 7, system("missed_video_call", "1"));
    post("101", 3, system("screen_share_started"));

    // Second day: quotes of each kind, a link, reactions and reader previews.
    at = firstDay.addDays(1);
    const QString greeting =
        post("102", 0,
             text(QStringLiteral("Morning all. The supplier's catalogue is here: "
                                 "https://example.com/catalogue")))
            .id;
    Message& photo = post("104", 4, [this](Message& m) {
        m.messageType = QStringLiteral("image");
        const QByteArray bytes = renderingPicture();
        Attachment a{nextAttachmentId(), QStringLiteral("image"), QStringLiteral("sunset-yard.jpg"),
                     bytes.size()};
        // The attachment's id is the key of its bytes, so the two belong together; the size given
        // above is that of these same bytes.
        generatedFiles_.insert(a.id, {bytes, QByteArrayLiteral("image/jpeg")});
        m.attachments.append(a);
    });
    const QString photoId = photo.id;
    const QString fileId =
        post("102", 3, [this](Message& m) {
            m.messageType = QStringLiteral("file");
            // Padded with dots to exactly 2048 bytes, so the attachment has a fixed size.
            QByteArray bytes = QByteArray("Stock count, Yard B\n").leftJustified(2048, '.');
            Attachment a{nextAttachmentId(), QStringLiteral("file"),
                         QStringLiteral("stock-count-yard-b.xlsx"), bytes.size()};
            generatedFiles_.insert(a.id, {bytes, QByteArrayLiteral("application/octet-stream")});
            m.attachments.append(a);
        }).id;
    const QString voiceId =
        post("103", 2, [this](Message& m) {
            m.messageType = QStringLiteral("audio");
            m.content = QStringLiteral("🎤 Voice message");
            const QByteArray bytes = renderingVoiceClip();
            Attachment a{nextAttachmentId(), QStringLiteral("audio"), QStringLiteral("voice.wav"),
                         bytes.size()};
            generatedFiles_.insert(a.id, {bytes, QByteArrayLiteral("audio/wav")});
            m.attachments.append(a);
        }).id;
    post("1", 5, [&](Message& m) {
        m.content = QStringLiteral("Thanks, I will check the cement prices.");
        m.replyToId = greeting;
    });
    post("101", 2, [&](Message& m) {
        m.content = QStringLiteral("Lovely light on the yard.");
        m.replyToId = photoId;
    });
    post("1", 3, [&](Message& m) {
        m.content = QStringLiteral("Which sheet has the roofing count?");
        m.replyToId = fileId;
    });
    post("104", 2, [&](Message& m) {
        m.content = QStringLiteral("Got it, I will call the driver.");
        m.replyToId = voiceId;
    });
    Message& popular = post("103", 6, text(QStringLiteral("The new loading bay opens on Monday!")));
    // Seven reactions come from five ids, since 101 and 102 each use two emoji; the number of
    // reactions is therefore not the number of people.
    react(popular, QStringLiteral("👍"), {"1", "101", "102"});
    react(popular, QStringLiteral("❤️"), {"104", "101"});
    react(popular, QStringLiteral("😮"), {"102"});
    // A reactor the world has no name for.
    react(popular, QStringLiteral("🎉"), {"guest-9"});
    Message& ticked = post("101", 3, text(QStringLiteral("Invoices for October are filed.")));
    react(ticked, QStringLiteral("✅"), {"1"});
    Message& busy = post("1", 4, text(QStringLiteral("Please confirm you read the safety note.")));
    busy.readerPreviewLimit = 2;
    Message& pending = post("1", 2, text(QStringLiteral("Who can cover Saturday morning?")));
    // Members 103 and 104 are taken out of seenAt below and count as not having read the message,
    // while 101 and 102 stay as seedSeenMessage left them. A limit of 1 is still less than those
    // two.
    pending.readerPreviewLimit = 1;
    pending.seenAt.remove(QStringLiteral("103"));
    pending.seenAt.remove(QStringLiteral("104"));
    post("103", 5, [&](Message& m) {
        m.content = QStringLiteral("Forwarded from Site Updates: the truck is at the gate.");
        m.forwarded = true;
    });
    post("101", 9, text(kRenderingLongBody));
    post("102", 4, text(fourteenLines()));
    post("1", 3, [](Message& m) {
        m.content = QStringLiteral("The gate code for tonight is 4471.");
        m.autoDeleteSeconds = 1;
    });
    post("101", 2, [](Message& m) {
        m.content = QStringLiteral("Temporary Wi-Fi password: yard-b-2025");
        // Two minutes and five seconds, a window that is not a whole number of minutes, against
        // the single second of the message before.
        m.autoDeleteSeconds = 125;
    });

    // Last day: a short exchange, still older than every other Shwe Pyi chat.
    at = std::min(firstDay.addDays(2), now.addSecs(-3600 * 36));
    // The clock now stands at the earlier of 03:00 UTC two days before now and 36 hours before
    // now; the rows follow after 0, 2 and 5 minutes.
    const QString briefing =
        post("104", 0, text(QStringLiteral("See you all at the Monday briefing."))).id;
    post("1", 2, system("voice_call", "104", 75));
    post("1", 3, [&](Message& m) {
        m.content = QStringLiteral("👍 See you there.");
        m.replyToId = briefing;
    });
}
