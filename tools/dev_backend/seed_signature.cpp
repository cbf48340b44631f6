// The signature templates world: each user's templates per company, with the REST of
// "/signatures" (paged, created and updated by POST), each template's "image" taken from the
// upload server's stored upload named by "upload_id". Aung Min Thu has 35 templates in Shwe
// Pyi (two pages): a few with a drawn signature, one whose body is plain text and one whose
// image source is a path on the server's disk, which the app must never open.
#include "dev_accounts.h"

#include "dev_console.h"
#include "dev_files.h"
#include "dev_paging.h"
#include "dev_uploads.h"
#include "dev_world.h"

#include "fake_backend.h"

#include <QBuffer>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// Used by the list route when the query has no per_page; a given per_page replaces it.
constexpr int kSignaturesPerPage = 30;
// Marks upload ids that belong to the pictures drawn here. imageJson and readBody test for it
// before they ask the upload server, and the /dev-signatures route refuses file names without it.
const QString kSeededSignatureImagePrefix = QStringLiteral("dev-signature-");

// One template, owned by a pair of user and company; both must match before a handler lists or
// changes it.
struct DevSignature {
    int id = 0;
    QString userId;
    QString companyId;
    QString name;
    // Kept as the text the client sent and returned unchanged. The seeded rows hold a JSON array
    // of insert operations, except for one row of plain text.
    QString content;
    // An upload of the upload server, or a seeded picture (kSeededSignatureImagePrefix).
    QString uploadId;
    // Decides the place in the list, so an update, which only moves updatedAt, leaves the order
    // alone.
    QDateTime createdAt;
    QDateTime updatedAt;
};

// Names of the first 15 seeded rows. The literal 15 in seedSignatureWorld must not exceed the
// number of entries here, or the index runs past the end.
const char* const kSignatureNames[] = {
    "Formal",         "Casual",        "Board approval",  "Initials",    "Finance desk",
    "Legal review",   "HR letters",    "Procurement",     "Short form",  "Branch office",
    "Client letters", "Yangon office", "Mandalay office", "Night shift", "Quarter close",
};

QString signatureDelta(const QJsonArray& ops) {
    return QString::fromUtf8(QJsonDocument(ops).toJson(QJsonDocument::Compact));
}

// A handwritten-looking stroke on a transparent background.
QByteArray seededSignaturePng(int variant) {
    QImage image(600, 220, QImage::Format_ARGB32_Premultiplied);
    // A QImage made from a size starts with undefined pixels, so without the fill the background
    // would be noise.
    image.fill(Qt::transparent);
    {
        // The inner block ends the painter before the image is encoded below; a QImage should not
        // be saved while a painter is still active on it.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(QColor(0xFF1B2A8C), 9, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        QPainterPath stroke(QPointF(40, 150));
        // Gives 0, 10 or 20 pixels. The seeded variants 1, 2 and 5 get 10, 20 and 20, so the last
        // two look the same.
        const qreal lift = 10 * (variant % 3);
        stroke.cubicTo(110, 20 + lift, 150, 40, 170, 150);
        stroke.cubicTo(190, 210, 240, 60, 280, 120);
        stroke.cubicTo(310, 170, 350, 70, 400, 110 + lift);
        stroke.cubicTo(450, 150, 500, 90, 560, 100);
        painter.drawPath(stroke);
        painter.drawLine(QPointF(60, 185), QPointF(520, 180 - lift));
    }
    QByteArray png;
    // The buffer writes straight into png, so save() fills the array that is returned.
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

// Holds the templates of all users and companies in one list. The route handlers share a single
// instance, so what a POST changes shows up in the next GET.
class DevSignatures {
public:
    std::vector<DevSignature> rows;
    // Counts up and is never reused: the 35 seeded rows take 9001 to 9035 and the first created
    // one gets 9036.
    int nextId = 9001;

    // Sets both times to the given one. The returned reference is good only until the next add,
    // because push_back may move the rows.
    DevSignature& add(const QString& userId, const QString& companyId, const QString& name,
                      const QString& content, const QString& uploadId, const QDateTime& at) {
        rows.push_back(DevSignature{nextId++, userId, companyId, name, content, uploadId, at, at});
        return rows.back();
    }

    // Compares the id as text, so "09001" finds nothing. A row of another user or company gives
    // the same nullptr as an unknown id, and the caller answers 404 for both.
    DevSignature* find(const QString& userId, const QString& companyId, const QString& id) {
        for (DevSignature& row : rows) {
            if (QString::number(row.id) == id && row.userId == userId &&
                row.companyId == companyId) {
                return &row;
            }
        }
        return nullptr;
    }

    // Works out the picture anew for each reply: null without an upload, a URL on this backend for
    // a seeded picture, otherwise whatever the upload server has stored under the id.
    QJsonValue imageJson(FakeBackend& backend, const QString& host, const QString& uploadId) const {
        if (uploadId.isEmpty()) {
            return QJsonValue::Null;
        }
        if (uploadId.startsWith(kSeededSignatureImagePrefix)) {
            return QJsonObject{
                {"id", uploadId},
                {"url", QStringLiteral("http://%1/dev-signatures/%2.png").arg(host, uploadId)}};
        }
        // The upload may be unknown by now, in which case the template is still served, with a
        // null image.
        const DevUploads::Stored* stored = DevUploads::of(backend).stored(uploadId);
        if (!stored) {
            return QJsonValue::Null;
        }
        return QJsonObject{{"id", stored->id}, {"url", stored->url}};
    }

    // The shape shared by the list, create and update replies. The id goes out as text and the
    // times as UTC with milliseconds.
    QJsonObject json(FakeBackend& backend, const QString& host, const DevSignature& row) const {
        return {{"id", QString::number(row.id)},
                {"name", row.name},
                {"content", row.content},
                {"image", imageJson(backend, host, row.uploadId)},
                {"created_at", row.createdAt.toUTC().toString(Qt::ISODateWithMs)},
                {"updated_at", row.updatedAt.toUTC().toString(Qt::ISODateWithMs)}};
    }
};

// Adds nothing when the user or the company is not among the accounts; the routes then simply
// start with an empty list.
void seedSignatureWorld(DevAccounts& accounts, DevSignatures& world) {
    const DevAccounts::User* aung = nullptr;
    // The loop does not stop at a match, so the last user of that name would be taken.
    for (const DevAccounts::User& user : accounts.users()) {
        if (user.name == QLatin1String("Aung Min Thu")) {
            aung = &user;
        }
    }
    if (!aung) {
        return;
    }
    QString shwePyi;
    for (const DevAccounts::Membership& membership : accounts.memberships(aung->id)) {
        const DevAccounts::Company* company = accounts.company(membership.companyId);
        if (company && company->name.startsWith(QLatin1String("Shwe Pyi"))) {
            shwePyi = company->id;
        }
    }
    if (shwePyi.isEmpty()) {
        return;
    }
    // Read once, so that the rows lie exactly one hour apart.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // With 30 rows a page this fills the first page and leaves 5 rows for the second.
    const int count = 35;
    // Newest first: the first row listed is "Formal".
    for (int i = 0; i < count; ++i) {
        // Index 14 is still "Quarter close"; index 15 becomes "Template 16".
        const QString name = i < 15 ? QString::fromLatin1(kSignatureNames[i])
                                    : QStringLiteral("Template %1").arg(i + 1);
        QString upload;
        QString content;
        // These rows get the ids dev-signature-1, dev-signature-2 and dev-signature-5; the number
        // at the end later selects the drawing.
        if (i == 0 || i == 1 || i == 4) {
            upload = kSeededSignatureImagePrefix + QString::number(i + 1);
            // The image operation carries the upload id, not a URL. The URL is found in the
            // template's "image" field, which is built from the same id.
            content = signatureDelta(
                QJsonArray{QJsonObject{{"insert", QJsonObject{{"image", upload}}}},
                           QJsonObject{{"insert", QStringLiteral("\nAung Min Thu\n")}},
                           QJsonObject{{"insert", QStringLiteral("Shwe Pyi Trading")},
                                       {"attributes", QJsonObject{{"italic", true}}}},
                           QJsonObject{{"insert", QStringLiteral("\n")}}});
        } else if (i == 2) {
            // Deliberately not JSON, so a client that parses every body as operations meets one
            // that fails to parse.
            content = QStringLiteral("Aung Min Thu, for the board (plain text)");
        } else if (i == 3) {
            // The path appears only inside the content. No upload is set, so the "image" field of
            // this row is null.
            content = signatureDelta(
                QJsonArray{QJsonObject{{"insert", QStringLiteral("A.M.T.\n")}},
                           QJsonObject{{"insert", QJsonObject{{"image", "/etc/hostname"}}}},
                           QJsonObject{{"insert", QStringLiteral("\n")}}});
        } else {
            content = signatureDelta(QJsonArray{
                QJsonObject{{"insert", QStringLiteral("Aung Min Thu\n%1\n").arg(name)}}});
        }
        // Row 0 is one hour old and row 34 is 35 hours old, which gives the list its order when
        // sorted by creation time.
        world.add(aung->id, shwePyi, name, content, upload, now.addSecs(-3600 * (i + 1)));
    }
}

} // namespace

// Seeds once and registers the routes. The handlers keep the world alive through the shared
// pointer but hold the backend as a plain pointer, so it must outlive them. The accounts must be
// filled before this runs, or no template is seeded.
void seedSignature(FakeBackend& backend) {
    DevAccounts& accounts = DevAccounts::of(backend);
    auto world = std::make_shared<DevSignatures>();
    seedSignatureWorld(accounts, *world);
    FakeBackend* server = &backend;

    backend.on(
        "GET", QStringLiteral("/signatures"),
        accounts.signedIn([world, server](const FakeHttpRequest& request, DevAccounts::User& user) {
            // Pointers into the world's rows avoid copying and stay valid here, since this handler
            // adds nothing.
            std::vector<const DevSignature*> rows;
            for (const DevSignature& row : world->rows) {
                if (row.userId == user.id && row.companyId == user.currentCompanyId) {
                    rows.push_back(&row);
                }
            }
            // Newest first; rows with equal times keep the order in which they were added.
            std::stable_sort(rows.begin(), rows.end(),
                             [](const DevSignature* a, const DevSignature* b) {
                                 return a->createdAt > b->createdAt;
                             });
            // A missing or non-numeric page reads as 0 and becomes 1.
            const int page = std::max(1, request.query.queryItemValue("page").toInt());
            // Clamps 500 to 100 and "abc" to 1. A missing value would also end up as 1, which is
            // why the call below checks hasQueryItem before using this.
            const int perPage =
                std::clamp(request.query.queryItemValue("per_page").toInt(), 1, 100);
            const QString host = devRequestHost(request);
            return FakeHttpReply::json(
                200,
                devPage(page, request.query.hasQueryItem("per_page") ? perPage : kSignaturesPerPage,
                        rows.size(), [&](qsizetype i) {
                            return world->json(*server, host, *rows[static_cast<std::size_t>(i)]);
                        }));
        }));

    // The body's fields as the app sends them; a named upload must be stored.
    const auto readBody = [server](const FakeHttpRequest& request, DevSignature& row,
                                   QString* failure) {
        // Both checks come before the first write to the row, so a failure leaves it as it was.
        // Callers detect failure by a non-empty text.
        const QJsonObject body = request.jsonObject();
        // Trimming serves only this test; the name is stored with its outer spaces.
        if (!body.value("name").isString() || body.value("name").toString().trimmed().isEmpty()) {
            *failure = QStringLiteral("name_required");
            return;
        }
        const QJsonValue upload = body.value("upload_id");
        // Seeded ids are accepted by their prefix alone, because the upload server is not where
        // those pictures come from.
        if (upload.isString() && !upload.toString().startsWith(kSeededSignatureImagePrefix) &&
            !DevUploads::of(*server).stored(upload.toString())) {
            *failure = QStringLiteral("upload_not_found");
            return;
        }
        row.name = body.value("name").toString();
        // A missing content becomes an empty text, so an update has to send the content again to
        // keep it. A missing or null upload_id, by contrast, keeps the earlier picture.
        row.content = body.value("content").toString();
        if (upload.isString()) {
            row.uploadId = upload.toString();
        }
        row.updatedAt = QDateTime::currentDateTimeUtc();
    };

    backend.on("POST", QStringLiteral("/signatures"),
               accounts.signedIn([world, server, readBody](const FakeHttpRequest& request,
                                                           DevAccounts::User& user) {
                   // Only carries the checked fields; the id and the owner are set by add().
                   DevSignature draft;
                   QString failure;
                   readBody(request, draft, &failure);
                   if (!failure.isEmpty()) {
                       return DevAccounts::error(422, failure);
                   }
                   DevSignature& row =
                       world->add(user.id, user.currentCompanyId, draft.name, draft.content,
                                  draft.uploadId, QDateTime::currentDateTimeUtc());
                   // Name and picture go in through one arg() call, so a "%3" typed into a name is
                   // not taken for a placeholder.
                   printLine(QStringLiteral("SIGNATURE created %1 (%2)%3")
                                 .arg(row.id)
                                 .arg(row.name, row.uploadId.isEmpty()
                                                    ? QString()
                                                    : QStringLiteral(" with ") + row.uploadId));
                   return FakeHttpReply::json(
                       201,
                       QJsonObject{{"data", world->json(*server, devRequestHost(request), row)}});
               }));

    backend.on(
        "POST", QStringLiteral("/signatures/{id}"),
        accounts.signedIn([world, server, readBody](const FakeHttpRequest& request,
                                                    DevAccounts::User& user) {
            // Looks only in the user's current company, so a template of their other company
            // answers 404 until they switch.
            DevSignature* row = world->find(user.id, user.currentCompanyId, request.param("id"));
            if (!row) {
                return DevAccounts::error(404, QStringLiteral("signature_not_found"));
            }
            QString failure;
            // Works on a copy and writes it back after the checks. The id, owner and creation time
            // come along unchanged.
            DevSignature edited = *row;
            readBody(request, edited, &failure);
            if (!failure.isEmpty()) {
                return DevAccounts::error(422, failure);
            }
            *row = edited;
            printLine(QStringLiteral("SIGNATURE updated %1 (%2)").arg(row->id).arg(row->name));
            return FakeHttpReply::json(
                200, QJsonObject{{"data", world->json(*server, devRequestHost(request), *row)}});
        }));

    // Answers the URLs that imageJson builds for seeded pictures. Each request draws the picture
    // again; nothing is read from disk.
    backend.on("GET", QStringLiteral("/dev-signatures/{file}"), [](const FakeHttpRequest& request) {
        const QString file = request.param("file");
        if (!file.startsWith(kSeededSignatureImagePrefix) ||
            !file.endsWith(QLatin1String(".png"))) {
            return FakeHttpReply::notFound();
        }
        // "dev-signature-5.png" leaves "5.png", then "5", then 5. The two tests above guarantee
        // the four characters that chopped() removes; a part that is no number gives variant 0.
        const int variant = file.mid(kSeededSignatureImagePrefix.size()).chopped(4).toInt();
        return FakeHttpReply::bytes(200, seededSignaturePng(variant), "image/png");
    });
}
