// The conversations of Shwe Pyi Trading (the company user 1 opens first) that carry every
// kind of row the chat page draws, and the small real files their attachments serve.
#include "dev_chat_world.h"
#include "dev_pdf.h"

#include <QBuffer>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTimeZone>

#include <functional>

namespace {

// Draws a 320 by 200 picture in memory and returns it encoded. Each row has one colour, blended
// from the first colour at the top to the second at the bottom.
QByteArray encodedPicture(const char* format, QRgb from, QRgb to) {
    QImage image(320, 200, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        // Dividing by height - 1 makes t exactly 1 on the last row. With red going from 111 to 43,
        // row 0 gives 111, row 100 gives 76 and row 199 gives 43.
        const double t = double(y) / (image.height() - 1);
        const QColor a = QColor::fromRgb(from);
        const QColor b = QColor::fromRgb(to);
        const QRgb row = qRgb(int(a.red() + (b.red() - a.red()) * t),
                              int(a.green() + (b.green() - a.green()) * t),
                              int(a.blue() + (b.blue() - a.blue()) * t));
        for (int x = 0; x < image.width(); ++x) {
            image.setPixel(x, y, row);
        }
    }
    // A plain "building" block, so the picture is recognisably not a flat colour.
    for (int y = 80; y < 170; ++y) {
        for (int x = 110; x < 210; ++x) {
            image.setPixel(x, y, qRgb(245, 245, 240));
        }
    }
    // The buffer writes straight into this array, so it holds the finished file once save returns.
    // If Qt has no writer for the format, the array stays empty.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format, 85);
    return bytes;
}

QByteArray quotationPdf() {
    return devOnePagePdf("Shwe Pyi Trading - Quotation Q-2025-031",
                         "Cement 42.5R, 400 bags, delivery Hlaing Tharyar");
}

// Builds rich text as a Delta, stored in the message as a compact JSON string. In that format a
// list mark belongs to the newline that ends a line, so every bullet is two inserts: the text,
// then "\n" with the list attribute. The plain "\n" after the heading keeps the heading out of the
// list.
QString deltaWithList() {
    const QJsonArray ops = {
        QJsonObject{{"insert", "Delivery checklist for Thursday"},
                    {"attributes", QJsonObject{{"bold", true}}}},
        QJsonObject{{"insert", "\n"}},
        QJsonObject{{"insert", "Confirm the truck with Golden Land"}},
        QJsonObject{{"insert", "\n"}, {"attributes", QJsonObject{{"list", "bullet"}}}},
        QJsonObject{{"insert", "Print two copies of the delivery note"}},
        QJsonObject{{"insert", "\n"}, {"attributes", QJsonObject{{"list", "bullet"}}}},
        QJsonObject{{"insert", "Call the site manager before 9:00"}},
        QJsonObject{{"insert", "\n"}, {"attributes", QJsonObject{{"list", "bullet"}}}},
    };
    return QString::fromUtf8(QJsonDocument(ops).toJson(QJsonDocument::Compact));
}

// The pieces join into one paragraph without line breaks, so each needs its trailing space to keep
// the words apart.
const QString kShowcaseLongText = QStringLiteral(
    "Summary of this week's site visits. Monday: the Hlaing Tharyar warehouse received 400 bags "
    "of cement and 12 tonnes of steel bars; two pallets were damaged in unloading and have been "
    "set aside for the insurer. Tuesday: the Thanlyin site asked to move its delivery to next "
    "week because the access road is flooded; the driver confirmed. Wednesday: we counted the "
    "stock in Yard B with Hnin Wai Phyo; the numbers match the system except for roofing sheets, "
    "where we are 30 sheets short. Thursday: meeting with Golden Land about the Muse border "
    "shipments; they can guarantee two trucks a week from next month. Friday: quotations sent "
    "to three new customers in Mandalay. Please read the attached quotation and reply with "
    "questions before Monday so we can confirm prices with the suppliers.");

} // namespace

// Seeds three conversations, each described in a local object, registered with addConversation and
// then filled through the reference it returns. Each reference is last used before the next
// addConversation call, an order worth keeping. All times count back from now, so the chats look
// recent on any day.
void DevChatWorld::seedShowcase(const QDateTime& now) {
    const QString company = QStringLiteral("1");
    // Messages made here are seen by everyone but the newest, spaced a few minutes apart.
    const auto post = [this](Conversation& c, const QString& sender, const QDateTime& at,
                             const std::function<void(Message&)>& fill) -> Message& {
        return seedSeenMessage(c, sender, at, 30, fill);
    };
    const auto text = [](const QString& content) {
        // Captures the text by value, because the inner function runs after the parameter of the
        // outer one has gone.
        return [content](Message& m) { m.content = content; };
    };
    // Leaves the content empty: the two type fields alone say what happened, and the sender is the
    // person who joined.
    const auto joined = [](Message& m) {
        m.messageType = QStringLiteral("system");
        m.systemType = QStringLiteral("member_joined");
    };

    // A team that five people joined on one morning.
    Conversation crew;
    crew.slug = QStringLiteral("shwe-pyi-new-warehouse-crew");
    crew.name = QStringLiteral("New Warehouse Crew");
    crew.companyId = company;
    crew.creatorId = QStringLiteral("1");
    crew.type = QStringLiteral("group");
    crew.participantIds = {"1", "101", "102", "103", "104"};
    crew.createdAt = now.addDays(-2);
    Conversation& team = addConversation(crew);
    // Takes the date from two days ago but sets the clock to 02:30 UTC, so the joins fall on one
    // morning whatever the time is now.
    const QDateTime morning = QDateTime(now.addDays(-2).date(), QTime(2, 30), QTimeZone::utc());
    int minute = 0;
    for (const QString& who : team.participantIds) {
        // The counter grows inside the argument, putting the five joins at 4, 8, 12, 16 and 20
        // minutes past 02:30. The welcome at 40 minutes therefore comes after the last of them.
        post(team, who, morning.addSecs(60 * (minute += 4)), joined);
    }
    post(team, QStringLiteral("1"), morning.addSecs(60 * 40),
         text(QStringLiteral("Welcome, everyone. Shifts start at 7:30 from Monday.")));
    // Five hours before now is still later than that morning two days ago, so the messages stay in
    // time order.
    post(team, QStringLiteral("103"), now.addSecs(-3600 * 5),
         text(QStringLiteral("Thank you! Where do we collect the safety boots?")));

    // Every kind of content in one group.
    Conversation showcase;
    showcase.slug = QStringLiteral("shwe-pyi-site-updates");
    showcase.name = QStringLiteral("Site Updates");
    showcase.companyId = company;
    showcase.creatorId = QStringLiteral("101");
    showcase.type = QStringLiteral("group");
    showcase.participantIds = {"1", "101", "102", "104"};
    showcase.createdAt = now.addDays(-1);
    Conversation& site = addConversation(showcase);
    QDateTime at = now.addSecs(-3600 * 6);
    // Moves the shared clock on by seven minutes and returns a copy of the new time. The first
    // message is thus at 5 hours 53 minutes before now, and the ninth at 4 hours 57 minutes
    // before.
    const auto next = [&at] { return at = at.addSecs(7 * 60); };
    post(site, QStringLiteral("101"), next(), joined);
    // Makes the picture, files its bytes under the new attachment's id and returns the attachment.
    // The format and the MIME type are passed separately and have to agree, as "JPG" does with
    // "image/jpeg".
    const auto picture = [this](const QString& name, const char* format, QRgb from, QRgb to,
                                const QByteArray& type) {
        const QByteArray bytes = encodedPicture(format, from, to);
        // The size comes from the very bytes that are stored, so what the message announces
        // matches what is served.
        Attachment a{nextAttachmentId(), QStringLiteral("image"), name, bytes.size()};
        generatedFiles_.insert(a.id, {bytes, type});
        return a;
    };
    const Message& photo = post(site, QStringLiteral("101"), next(), [&](Message& m) {
        m.messageType = QStringLiteral("image");
        m.content = QStringLiteral("Front of the Hlaing Tharyar warehouse this morning");
        m.attachments.append(picture(QStringLiteral("warehouse-front.jpg"), "JPG", 0xFF6FA8DC,
                                     0xFF2B4C7E, "image/jpeg"));
        // One entry per person and emoji, each with its own id: two people with the same thumbs-up
        // make two entries, not one with a count.
        m.reactions.append({nextReactionId(), QStringLiteral("👍"), QStringLiteral("1")});
        m.reactions.append({nextReactionId(), QStringLiteral("👍"), QStringLiteral("102")});
        m.reactions.append({nextReactionId(), QStringLiteral("❤️"), QStringLiteral("104")});
    });
    // Copies the id at once, so the replies below don't depend on a reference into a conversation
    // that keeps getting new messages.
    const QString photoId = photo.id;
    post(site, QStringLiteral("104"), next(), [&](Message& m) {
        m.messageType = QStringLiteral("image");
        m.attachments.append(picture(QStringLiteral("yard-b-stock.png"), "PNG", 0xFFB6D7A8,
                                     0xFF38761D, "image/png"));
    });
    post(site, QStringLiteral("102"), next(), [&](Message& m) {
        m.messageType = QStringLiteral("file");
        // Generated once and kept, because the size above the file and the stored content must
        // come from the same bytes.
        const QByteArray pdf = quotationPdf();
        Attachment a{nextAttachmentId(), QStringLiteral("file"),
                     QStringLiteral("quotation-Q-2025-031.pdf"), pdf.size()};
        generatedFiles_.insert(a.id, {pdf, QByteArrayLiteral("application/pdf")});
        m.attachments.append(a);
    });
    post(site, QStringLiteral("1"), next(), [&](Message& m) {
        m.content = QStringLiteral("Is this the pallet that was damaged?");
        m.replyToId = photoId;
    });
    // Forwarded from another conversation, still quoting what it replied to.
    post(site, QStringLiteral("104"), next(), [&](Message& m) {
        m.content = QStringLiteral("Forwarding Kyaw Zin Htet's answer: yes, the left one.");
        m.replyToId = photoId;
        m.forwarded = true;
    });
    post(site, QStringLiteral("101"), next(), [&](Message& m) {
        // The message type is left at its default; the rich text shows only in the content itself.
        m.content = deltaWithList();
        m.reactions.append({nextReactionId(), QStringLiteral("🙏"), QStringLiteral("1")});
    });
    post(site, QStringLiteral("102"), next(),
         text(QStringLiteral("The supplier's new price list is at https://example.com/catalogue "
                             "- prices change on the 1st.")));
    post(site, QStringLiteral("101"), next(), text(kShowcaseLongText));
    // Dated two minutes before now instead of using the seven-minute clock, which makes it the
    // newest message of the group.
    Message& unread = post(site, QStringLiteral("104"), now.addSecs(-120),
                           text(QStringLiteral("Truck is at the gate, unloading now.")));
    // The helper has already marked the message as seen, so user 1's mark is taken off afterwards
    // to leave one unread message.
    unread.seenAt.remove(QStringLiteral("1"));

    // Confidential: no copy, no forward, a watermark.
    Conversation pricing;
    pricing.slug = QStringLiteral("shwe-pyi-pricing-committee");
    pricing.name = QStringLiteral("Pricing Committee");
    pricing.companyId = company;
    pricing.creatorId = QStringLiteral("1");
    pricing.type = QStringLiteral("group");
    pricing.confidential = true;
    pricing.participantIds = {"1", "101", "103"};
    pricing.createdAt = now.addDays(-3);
    Conversation& board = addConversation(pricing);
    // Resets the clock that next() advances, so this group starts about 30 hours ago instead of
    // carrying on from the last one. The start lies after createdAt, three days back.
    at = now.addSecs(-3600 * 30);
    post(board, QStringLiteral("1"), next(), joined);
    // The price sheet as an ordinary file; the margin breakdown spotlight-locked, read only
    // under the lens.
    const auto pricingPdf = [&](const QString& name, const QByteArray& title,
                                const QByteArray& line, bool spotlight) {
        post(board, QStringLiteral("103"), next(), [&](Message& m) {
            m.messageType = QStringLiteral("file");
            const QByteArray pdf = devOnePagePdf(title, line);
            Attachment a{nextAttachmentId(), QStringLiteral("file"), name, pdf.size()};
            // The lock sits on the attachment and not on the message or the conversation, so a
            // locked and an ordinary file can stand side by side in one group.
            a.spotlight = spotlight;
            generatedFiles_.insert(a.id, {pdf, QByteArrayLiteral("application/pdf")});
            m.attachments.append(a);
        });
    };
    pricingPdf(QStringLiteral("price-sheet-Q3.pdf"), "Shwe Pyi Trading - Price sheet Q3",
               "Steel, cement and roofing at list price", false);
    pricingPdf(QStringLiteral("margin-breakdown-Q3.pdf"), "Margin breakdown Q3 - confidential",
               "Steel 8 %, cement 6 %, roofing 5 %", true);
    // Repeats the 8 % for steel from the locked PDF, and the answer below repeats its 6 % for
    // cement, so the three texts should change together.
    post(board, QStringLiteral("103"), next(),
         text(QStringLiteral("Proposed margin for Q3 steel: 8 %. Please do not share outside.")));
    post(board, QStringLiteral("1"), next(),
         text(QStringLiteral("Agreed for steel; cement stays at 6 %.")));
}
