// Shwe Pyi's "Media Desk": every kind of attachment a message shows, with generated
// pictures, a short voice clip, a video and documents, and pins of each kind.
#include "dev_chat_world.h"
#include "dev_files.h"
#include "dev_office.h"
#include "dev_pdf.h"
#include "dev_video.h"

#include <QBuffer>
#include <QDataStream>
#include <QImage>
#include <QPainter>
#include <QtMath>

#include <algorithm>

namespace {

// Shared by the two self-deleting messages, the gate codes and the alarm panel: 300 seconds are
// five minutes.
constexpr int kMediaSelfDeleteSeconds = 300;

// A picture of `size` in two colours with a frame, as JPEG (large ones for full-size
// previews) or PNG.
QByteArray mediaPicture(QSize size, int hue, const char* format) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor::fromHsv(hue % 360, 110, 225));
    QPainter painter(&image);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromHsv((hue + 180) % 360, 160, 140));
    painter.drawRect(
        QRect(size.width() / 6, size.height() / 4, size.width() / 2, size.height() / 2));
    // The frame grows with the picture so it still shows when scaled down: 2400 pixels wide gives
    // a 20 pixel pen, 640 gives 5, and narrow pictures keep at least 2.
    painter.setPen(QPen(QColor(250, 250, 245), std::max(2, size.width() / 120)));
    painter.setBrush(Qt::NoBrush);
    // drawRect puts the right and bottom lines one pixel beyond the rectangle, so those sides move
    // in by 9 where the left and top move in by 8. The margins then match on all four sides.
    painter.drawRect(image.rect().adjusted(8, 8, -9, -9));
    // Painting ends here so that the image is finished before it is encoded below.
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format, 85);
    return bytes;
}

// Two seconds of a falling tone, so a player that starts it is heard.
QByteArray mediaVoiceClip() {
    constexpr int rate = 8000;
    QByteArray samples;
    QDataStream out(&samples, QIODevice::WriteOnly);
    // WAV samples are little-endian, while QDataStream writes big-endian unless told otherwise;
    // without this line the clip would play as noise.
    out.setByteOrder(QDataStream::LittleEndian);
    for (int i = 0; i < rate * 2; ++i) {
        // The factor falls evenly from 520 to 360, but it is multiplied by the elapsed time in the
        // sine, so the pitch heard falls twice as fast: at time t it is 520 - 160t, which ends
        // near 200 Hz after two seconds.
        const double hertz = 520 - 160.0 * i / (rate * 2);
        // The cast sets the sample width. Streamed as a double, each sample would take eight bytes
        // instead of the two that 16-bit audio needs.
        out << static_cast<qint16>(5000 * qSin(2 * M_PI * hertz * i / rate));
    }
    return devMonoWav(samples, rate);
}

// Bytes that start like the named kind of file, padded to `size`.
QByteArray mediaDocument(const QByteArray& head, qint64 size) {
    QByteArray bytes = head;
    bytes.append('\n');
    // The larger of the two sizes is used, so a size smaller than the head returns the head and
    // its newline uncut.
    return bytes.leftJustified(std::max<qint64>(size, bytes.size()), ' ');
}

// One page of a hand-written PDF: its media box in points, its /Rotate and a line of text.
struct HandPdfPage {
    int width;
    int height;
    // Degrees clockwise, in multiples of 90 as PDF requires. The media box is not swapped for it:
    // width and height stay those of the unturned page.
    int rotate = 0;
    // Written between the parentheses of a PDF string as it stands, so it must hold no backslash
    // and no unpaired parenthesis.
    QByteArray text;
};

// A PDF written by hand (Helvetica needs no embedded font; the backend has no fonts of its
// own to draw with).
QByteArray handWrittenPdf(const QList<HandPdfPage>& pages) {
    // The empty second entry holds the page tree's place. The tree lists its pages, which are not
    // known until the loop is done, yet each page already names it as parent 2.
    QList<QByteArray> objects = {"<< /Type /Catalog /Pages 2 0 R >>", QByteArray(),
                                 "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"};
    QByteArray kids;
    for (const HandPdfPage& page : pages) {
        // Object numbers count from 1, so the next object to be appended has the number size + 1:
        // the first page follows three objects and becomes 4.
        const int pageObject = int(objects.size()) + 1;
        kids += QByteArray::number(pageObject) + " 0 R ";
        // PDF measures from the bottom left corner. On a page 842 points high the text stands at
        // 762, which is 80 below the top edge, and on a width of 595 the grey bar is 483 long,
        // leaving 56 on either side.
        const QByteArray content = "BT /F1 24 Tf 56 " + QByteArray::number(page.height - 80) +
                                   " Td (" + page.text + ") Tj ET 0.85 g 56 56 " +
                                   QByteArray::number(page.width - 112) + " 8 re f";
        objects.append("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " +
                       QByteArray::number(page.width) + " " + QByteArray::number(page.height) +
                       "] /Rotate " + QByteArray::number(page.rotate) + " /Contents " +
                       QByteArray::number(pageObject + 1) +
                       " 0 R /Resources << /Font << /F1 3 0 R >> >> >>");
        // Must come directly after its page, which refers to it as pageObject + 1. The length
        // counts the content alone, not the newline before "endstream".
        objects.append("<< /Length " + QByteArray::number(content.size()) + " >>\nstream\n" +
                       content + "\nendstream");
    }
    // Fills the reserved place now that the page numbers are collected; for three pages the list
    // reads "4 0 R 6 0 R 8 0 R".
    objects[1] = "<< /Type /Pages /Kids [" + kids.trimmed() + "] /Count " +
                 QByteArray::number(pages.size()) + " >>";
    return devPdfOfObjects(objects);
}

QByteArray deliveryContractPdf() {
    return handWrittenPdf({{595, 842, 0, "Delivery contract - 1 of 3: parties"},
                           {595, 842, 0, "Delivery contract - 2 of 3: terms"},
                           {595, 842, 0, "Delivery contract - 3 of 3: signatures"}});
}

QByteArray purchaseOrderPdf() {
    return handWrittenPdf({{595, 842, 0, "Purchase order PO-2024-118: racking for bay 4"}});
}

// 250 pages: A4 and Letter in turn, a landscape page every 25th, page 7 turned by /Rotate.
QByteArray warehouseManualPdf() {
    QList<HandPdfPage> pages;
    for (int i = 0; i < 250; ++i) {
        HandPdfPage page{595, 842, 0, "Warehouse manual - page " + QByteArray::number(i + 1)};
        // Tested before the A4 and Letter turn, because the landscape pages fall on both: page 25
        // would be A4 and page 50 Letter. Their media box itself is wide, with no rotation.
        if (i % 25 == 24) {
            page.width = 842;
            page.height = 595;
        } else if (i % 2 == 1) {
            page.width = 612;
            page.height = 792;
        }
        // The seventh page keeps an upright A4 media box and is shown lying only through /Rotate,
        // unlike the landscape pages above.
        if (i == 6) {
            page.rotate = 90;
        }
        pages.append(page);
    }
    return handWrittenPdf(pages);
}

} // namespace

// Must run after the showcase and the user's other chats are in conversations_, because the new
// chat's times are worked out from theirs. Without a gap between the two neighbours it adds
// nothing.
void DevChatWorld::seedMedia(const QDateTime& now) {
    Q_UNUSED(now);
    const QString company = QStringLiteral("1");
    const QString user = QStringLiteral("1");
    // Between the rendering showcase and every other chat of the company, so the lists keep
    // their order: newer than the showcase's last change, older than the rest.
    QDateTime below;
    QDateTime above;
    // Finds the two neighbours among the user's plain chats in this company: `below` is the
    // showcase's time, `above` the oldest time of the others. The photo log is passed over, so its
    // time does not narrow the gap.
    for (const Conversation& c : conversations_) {
        if (c.companyId != company || !c.participantIds.contains(user) ||
            c.aiAction != QLatin1String("none") || c.external) {
            continue;
        }
        if (c.slug == QLatin1String("shwe-pyi-rendering-showcase")) {
            below = c.updatedAt;
        } else if (c.slug != QLatin1String("shwe-pyi-photo-log") &&
                   (!above.isValid() || c.updatedAt < above)) {
            above = c.updatedAt;
        }
    }
    if (!below.isValid() || !above.isValid() || above <= below) {
        return;
    }
    // Greater than zero after the check above. All times below are fractions of it: a gap of 24
    // hours gives steps of one hour.
    const qint64 spanMs = below.msecsTo(above);

    Conversation desk;
    desk.slug = QStringLiteral("shwe-pyi-media-desk");
    desk.name = QStringLiteral("Media Desk");
    desk.companyId = company;
    desk.creatorId = user;
    desk.type = QStringLiteral("group");
    desk.participantIds = {user, "101", "102", "103"};
    // Earlier than the first message, which stands at 2/24 of the gap: with 24 hours the chat is
    // created after 36 minutes and first written to after two hours.
    desk.createdAt = below.addMSecs(spanMs / 40);
    Conversation& c = addConversation(desk);

    // Makes an attachment whose bytes exist at once and are kept in generatedFiles_ under its id,
    // so the stated size is the real one.
    const auto generated = [this](const QString& kind, const QString& name, QByteArray bytes,
                                  const QByteArray& type) {
        Attachment a{nextAttachmentId(), kind, name, bytes.size()};
        // The bytes are moved away here, so their size has to be read before, as the line above
        // does.
        generatedFiles_.insert(a.id, {std::move(bytes), type});
        return a;
    };
    const auto picture = [&](const QString& name, QSize size, int hue) {
        return generated(QStringLiteral("image"), name, mediaPicture(size, hue, "JPG"),
                         QByteArrayLiteral("image/jpeg"));
    };

    // Twenty steps between the two neighbours' times.
    int step = 0;
    // Each call moves on by one step, so it may be called just once per message. The first message
    // lands on 2/24 of the gap and the thirteenth, the last, on 14/24, still older than the
    // neighbour above. Multiplying before dividing keeps the rounding under a millisecond.
    const auto at = [&] { return below.addMSecs(spanMs * (2 + step++) / 24); };
    // Returns the id by value rather than the message itself, so it stays usable for the pins
    // while further messages are added.
    const auto post = [&](const QString& sender, const std::function<void(Message&)>& fill) {
        return seedSeenMessage(c, sender, at(), 60, fill).id;
    };

    post("101", [&](Message& m) {
        m.messageType = QStringLiteral("image");
        m.content = QStringLiteral("Warehouse front, full size");
        m.attachments.append(picture(QStringLiteral("warehouse-front.jpg"), {2400, 1600}, 20));
    });
    const QString imageOnly = post("102", [&](Message& m) {
        m.messageType = QStringLiteral("image");
        Attachment small = picture(QStringLiteral("loading-dock.jpg"), {640, 480}, 200);
        // Set before the append, which copies the attachment into the message; a later change to
        // `small` would not reach it.
        small.resized = false;
        m.attachments.append(small);
    });
    post(user, [&](Message& m) {
        m.messageType = QStringLiteral("image");
        m.content = QStringLiteral("Four angles of the new racks");
        for (int i = 0; i < 4; ++i) {
            m.attachments.append(
                picture(QStringLiteral("racks-%1.jpg").arg(i + 1), {1200, 900}, 60 + i * 40));
        }
    });
    const QString voice = post("103", [&](Message& m) {
        m.messageType = QStringLiteral("audio");
        m.content = QStringLiteral("🎤 Voice message");
        m.attachments.append(generated(QStringLiteral("audio"), QStringLiteral("voice-note.wav"),
                                       mediaVoiceClip(), QByteArrayLiteral("audio/wav")));
    });
    post("101", [&](Message& m) {
        m.messageType = QStringLiteral("file");
        m.content = QStringLiteral("Site walk-through");
        // Encoded on first request: a start does not wait for the encoder.
        Attachment clip{nextAttachmentId(), QStringLiteral("file"), QStringLiteral("site-walk.mp4"),
                        300 * 1024};
        // The stated 300 KiB is a declared figure, since the real size is not known until the clip
        // is made. The function captures nothing, so it can run long after this method has
        // returned.
        lazyFiles_.insert(clip.id, {[] { return devTestPatternMp4(640, 360, 15); },
                                    QByteArrayLiteral("video/mp4")});
        m.attachments.append(clip);
    });
    const QString pdf = post("102", [&](Message& m) {
        m.messageType = QStringLiteral("file");
        m.content = QStringLiteral("Delivery contract to sign");
        m.attachments.append(
            generated(QStringLiteral("file"), QStringLiteral("delivery-contract.pdf"),
                      deliveryContractPdf(), QByteArrayLiteral("application/pdf")));
    });
    {
        // The viewer's documents, between the contract and the next message, so the rest of
        // the chat keeps its times.
        const QDateTime from = below.addMSecs(spanMs * (1 + step) / 24);
        // A sixth of a step. The five messages posted with it end at 5/6 of the way; a sixth one
        // would land on the next regular message's time, so more of them need a smaller gap.
        const qint64 gap = spanMs / 24 / 6;
        int extra = 0;
        const auto postBetween = [&](const QString& sender,
                                     const std::function<void(Message&)>& fill) {
            // Counts up before use, so the first message comes one gap after the contract and not
            // at the same moment. `step` is left alone, which keeps the later messages in place.
            seedSeenMessage(c, sender, from.addMSecs(gap * ++extra), 60, fill);
        };
        postBetween("103", [&](Message& m) {
            m.messageType = QStringLiteral("file");
            m.attachments.append(generated(QStringLiteral("file"), QStringLiteral("not-a-pdf.pdf"),
                                           mediaDocument("%PDF-1.4", 24 * 1024),
                                           QByteArrayLiteral("application/pdf")));
            m.attachments.append(generated(QStringLiteral("file"),
                                           QStringLiteral("old-price-list.doc"),
                                           mediaDocument("\xD0\xCF\x11\xE0", 20 * 1024),
                                           QByteArrayLiteral("application/msword")));
            // Only a header padded with blanks: the player cannot open it.
            m.attachments.append(generated(
                QStringLiteral("file"), QStringLiteral("broken-clip.mp4"),
                mediaDocument("....ftypisom", 64 * 1024), QByteArrayLiteral("video/mp4")));
        });
        postBetween(user, [&](Message& m) {
            m.messageType = QStringLiteral("file");
            m.content = QStringLiteral("My purchase order, to sign before it goes out");
            m.attachments.append(generated(QStringLiteral("file"),
                                           QStringLiteral("purchase-order.pdf"), purchaseOrderPdf(),
                                           QByteArrayLiteral("application/pdf")));
        });
        // The attachment's id is entered in neither generatedFiles_ nor lazyFiles_; there is just
        // a name and a declared size of 22020096 bytes.
        postBetween("102", [&](Message& m) {
            m.messageType = QStringLiteral("file");
            m.content = QStringLiteral("Scans of every delivery note");
            // Declared over 20 MiB; its bytes are the stated size's placeholder.
            m.attachments.append(Attachment{nextAttachmentId(), QStringLiteral("file"),
                                            QStringLiteral("delivery-scans.docx"),
                                            21 * 1024 * 1024});
        });
        const QByteArray sheetType =
            "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet";
        postBetween("102", [&](Message& m) {
            m.messageType = QStringLiteral("file");
            m.content = QStringLiteral("This month's stock count");
            m.attachments.append(generated(QStringLiteral("file"),
                                           QStringLiteral("stock-count.xlsx"), devStockCountXlsx(),
                                           sheetType));
            m.attachments.append(generated(QStringLiteral("file"),
                                           QStringLiteral("mac-export-1904.xlsx"),
                                           devMacExportXlsx(), sheetType));
        });
        // Made on first request: thousands of blocks and rows would slow every start.
        const auto later = [this](const QString& name, qint64 declared,
                                  std::function<QByteArray()> make, const QByteArray& type) {
            Attachment a{nextAttachmentId(), QStringLiteral("file"), name, declared};
            // Stores the function without calling it. The declared size is shown meanwhile and
            // need not match what the function makes.
            lazyFiles_.insert(a.id, {std::move(make), type});
            return a;
        };
        postBetween("103", [&](Message& m) {
            m.messageType = QStringLiteral("file");
            m.content = QStringLiteral("Handbook, the full ledger and the locked budget");
            m.attachments.append(later(
                QStringLiteral("staff-handbook.docx"), 400 * 1024, [] { return devLongDocx(6000); },
                "application/vnd.openxmlformats-officedocument.wordprocessingml.document"));
            m.attachments.append(later(
                QStringLiteral("full-ledger.xlsx"), 3 * 1024 * 1024,
                [] { return devLedgerXlsx(6000, 120); }, sheetType));
            m.attachments.append(generated(QStringLiteral("file"),
                                           QStringLiteral("locked-budget.xlsx"),
                                           devLockedWorkbook(), sheetType));
        });
    }
    post(user, [&](Message& m) {
        m.messageType = QStringLiteral("file");
        m.attachments.append(generated(
            QStringLiteral("file"), QStringLiteral("stock-notes.docx"), devStockNotesDocx(),
            QByteArrayLiteral(
                "application/vnd.openxmlformats-officedocument.wordprocessingml.document")));
        m.attachments.append(generated(QStringLiteral("file"), QStringLiteral("photos.zip"),
                                       mediaDocument("PK\x03\x04", 512 * 1024),
                                       QByteArrayLiteral("application/zip")));
    });
    post("103", [&](Message& m) {
        m.messageType = QStringLiteral("file");
        m.content = QStringLiteral("Last year's inventory (cleaned up)");
        Attachment old{nextAttachmentId(), QStringLiteral("file"),
                       QStringLiteral("inventory-2023.xlsx"), 90 * 1024};
        // Keeps its name and size in the message while no bytes are stored for it.
        old.purged = true;
        m.attachments.append(old);
    });
    post("101", [&](Message& m) {
        m.messageType = QStringLiteral("image");
        m.content = QStringLiteral("This picture did not arrive");
    });
    // Neither text nor attachment: a file message with nothing at all to show.
    post("102", [&](Message& m) { m.messageType = QStringLiteral("file"); });
    post("103", [&](Message& m) {
        m.messageType = QStringLiteral("image");
        m.content = QStringLiteral("Gate codes, deletes itself once opened");
        m.autoDeleteSeconds = kMediaSelfDeleteSeconds;
        for (int i = 0; i < 3; ++i) {
            m.attachments.append(
                picture(QStringLiteral("gate-%1.jpg").arg(i + 1), {900, 1200}, 300 + i * 20));
        }
    });
    post("101", [&](Message& m) {
        m.messageType = QStringLiteral("image");
        m.content = QStringLiteral("Alarm panel, its clock will not start");
        m.autoDeleteSeconds = kMediaSelfDeleteSeconds;
        // The same delete time as the gate codes, but marked so that the start of its countdown is
        // refused.
        m.refusesSelfDeleteStart = true;
        m.attachments.append(picture(QStringLiteral("alarm-panel.jpg"), {1000, 750}, 330));
    });
    // The viewer's long PDF just above the newest message, so the chat opens on it; between
    // the two messages' times, so the newest keeps its own.
    seedSeenMessage(
        c, "101", below.addMSecs(spanMs * (1 + step) / 24 + spanMs / 24 / 2), 60, [&](Message& m) {
            m.messageType = QStringLiteral("file");
            m.content = QStringLiteral("The whole warehouse manual");
            m.attachments.append(
                generated(QStringLiteral("file"), QStringLiteral("warehouse-manual.pdf"),
                          warehouseManualPdf(), QByteArrayLiteral("application/pdf")));
        });
    // Takes step 14/24. The manual above was put at 13/24 plus half a step, so this message stays
    // the newest.
    const QString text = post(user, [&](Message& m) {
        m.content = QStringLiteral("Pinned: every delivery photo goes in this chat.");
    });

    // Pins of each kind, the newest pin first.
    int pinOrder = 0;
    // Goes by id, as the posts returned nothing else. The list runs from the oldest message to the
    // newest, so the pin times rise along it.
    for (const QString& id : {imageOnly, voice, pdf, text}) {
        for (Message& m : c.messages) {
            if (m.id == id) {
                m.pinned = true;
                m.pinHistory = true;
                // Two minutes after the message itself, plus one second more for each pin already
                // set.
                m.pinnedAt = m.createdAt.addSecs(120 + pinOrder++);
            }
        }
    }
}
