// Shwe Pyi's photo log: a conversation of image messages, enough for the media gallery of
// the image viewer to page through, with one self-deleting message from a colleague.
#include "dev_chat_world.h"
#include "dev_geotag.h"

#include <QBuffer>
#include <QImage>

#include <algorithm>

namespace {

constexpr int kGalleryImageMessages = 40;
constexpr int kSelfDeletingWindowSeconds = 120;

// A picture told apart from its neighbours by its colours and a block that moves with
// `index`; no text, so it needs no fonts.
QByteArray galleryPicture(int index) {
    QImage image(480, 320, QImage::Format_RGB32);
    const QColor top = QColor::fromHsv((index * 37) % 360, 120, 230);
    const QColor bottom = QColor::fromHsv((index * 37 + 40) % 360, 200, 120);
    for (int y = 0; y < image.height(); ++y) {
        const double t = double(y) / (image.height() - 1);
        const QRgb row = qRgb(int(top.red() + (bottom.red() - top.red()) * t),
                              int(top.green() + (bottom.green() - top.green()) * t),
                              int(top.blue() + (bottom.blue() - top.blue()) * t));
        for (int x = 0; x < image.width(); ++x) {
            image.setPixel(x, y, row);
        }
    }
    const int left = 20 + (index * 53) % 360;
    for (int y = 200; y < 290; ++y) {
        for (int x = left; x < left + 100; ++x) {
            image.setPixel(x, y, qRgb(250, 250, 245));
        }
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", 80);
    return bytes;
}

} // namespace

void DevChatWorld::seedGallery(const QDateTime& now) {
    const QString company = QStringLiteral("1");
    const QString user = QStringLiteral("1");
    // Older than every other conversation the user has in the company, so it lists last.
    QDateTime oldest;
    for (const Conversation& c : conversations_) {
        if (c.companyId == company && c.participantIds.contains(user) &&
            (!oldest.isValid() || c.updatedAt < oldest)) {
            oldest = c.updatedAt;
        }
    }
    // The rendering showcase starts on a fixed hour while the others follow the clock, so
    // the log also ends before that showcase's first day, whatever the time of day.
    const QDateTime end = std::min(oldest.addDays(-1), renderingFirstDay(now).addSecs(-3600));

    Conversation log;
    log.slug = QStringLiteral("shwe-pyi-photo-log");
    log.name = QStringLiteral("Photo Log");
    log.companyId = company;
    log.creatorId = QStringLiteral("102");
    log.type = QStringLiteral("group");
    log.participantIds = {user, "101", "102", "104"};
    log.createdAt = end.addDays(-6);
    Conversation& photos = addConversation(log);

    const QStringList captions = {
        QStringLiteral("Yard B, north corner"), QStringLiteral("Cement delivery"),
        QStringLiteral("Roofing sheets count"), QStringLiteral("Loading bay"),
        QStringLiteral("Steel bars, batch 12"), QStringLiteral("Gate at 7:30"),
    };
    const QStringList senders = {"102", "101", user, "104"};
    int pictureNumber = 0;
    // The two newest single pictures carry where they were taken, the newest with a place.
    const auto geotag = [](int message, QByteArray bytes) {
        if (message == kGalleryImageMessages - 1) {
            return devWithGpsExif(bytes, 16.805277, 96.156117,
                                  QStringLiteral("ရွှေပြည် Yard B\nBahan Township, Yangon"));
        }
        if (message == kGalleryImageMessages - 3) {
            return devWithGpsExif(bytes, 21.974728, 96.083592);
        }
        return bytes;
    };
    int messageNumber = 0;
    const auto picture = [this, &pictureNumber, &messageNumber, &geotag](const QString& stem) {
        const QByteArray bytes = geotag(messageNumber, galleryPicture(pictureNumber));
        Attachment a{
            nextAttachmentId(), QStringLiteral("image"),
            QStringLiteral("%1-%2.jpg").arg(stem).arg(++pictureNumber, 2, 10, QLatin1Char('0')),
            bytes.size()};
        generatedFiles_.insert(a.id, {bytes, QByteArrayLiteral("image/jpeg")});
        return a;
    };
    // Every few hours over six days, oldest first; every seventh message holds three pictures.
    const qint64 stepSecs = 6LL * 24 * 3600 / (kGalleryImageMessages + 2);
    QDateTime at = log.createdAt;
    for (int i = 0; i < kGalleryImageMessages; ++i) {
        messageNumber = i;
        at = at.addSecs(stepSecs);
        Message m;
        m.id = nextMessageId();
        m.slug = photos.slug;
        m.messageType = QStringLiteral("image");
        m.createdAt = at;
        m.updatedAt = at;
        const bool selfDeleting = i == kGalleryImageMessages - 2;
        m.senderId = selfDeleting ? QStringLiteral("104") : senders[i % senders.size()];
        const int count = (selfDeleting || i % 7 == 3) ? 3 : 1;
        for (int k = 0; k < count; ++k) {
            m.attachments.append(picture(QStringLiteral("site-photo")));
        }
        if (selfDeleting) {
            m.content = QStringLiteral("Gate pass codes for tomorrow - deletes itself");
            m.autoDeleteSeconds = kSelfDeletingWindowSeconds;
        } else if (i % 3 == 0) {
            m.content = captions[(i / 3) % captions.size()];
        }
        for (const QString& reader : photos.participantIds) {
            if (reader != m.senderId) {
                m.seenAt.insert(reader, at.addSecs(60));
            }
        }
        photos.messages.append(m);
        photos.updatedAt = at;
    }
    Message closing;
    closing.id = nextMessageId();
    closing.slug = photos.slug;
    closing.senderId = QStringLiteral("101");
    closing.content = QStringLiteral("That is all for this week's photos.");
    closing.createdAt = at.addSecs(stepSecs);
    closing.updatedAt = closing.createdAt;
    for (const QString& reader : photos.participantIds) {
        if (reader != closing.senderId) {
            closing.seenAt.insert(reader, closing.createdAt.addSecs(60));
        }
    }
    photos.messages.append(closing);
    photos.updatedAt = closing.createdAt;
}
