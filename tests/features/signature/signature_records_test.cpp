/*
 * Checks the signature rules that need neither widgets nor a network: how server rows become
 * entities, what a save sends, and how image sources are found and resolved. Rows start as raw
 * JSON text, so the tests cover missing keys, nulls and wrong kinds as they would arrive. The
 * image tests follow a source string on its way: a body yields its sources, those that can be
 * upload ids are picked out, and a source is then resolved through the upload cache to a local
 * file, a network address or nothing. The last of them writes files and sets an environment
 * override that it clears again.
 */
#include "core/types/json_fields.h"
#include "features/signature/data/models/save_signature_request.h"
#include "features/signature/data/models/signature_model.h"
#include "features/signature/presentation/providers/signature_image_store.h"
#include "features/signature/presentation/utils/signature_background_remover.h"
#include "features/signature/presentation/utils/signature_delta_images.h"
#include "features/signature/presentation/utils/signature_image_insert.h"
#include "shared/data_directories.h"
#include "shared/env.h"
#include "test_dirs.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <optional>

namespace {

// Text that does not parse becomes an empty object, so a case's JSON must be well formed or it
// will read as a row with no fields.
QJsonObject rowJson(const char* json) {
    return QJsonDocument::fromJson(QByteArray(json)).object();
}

} // namespace

TEST(SignatureRecordsTest, ReadsRowsAsTheServerWritesThem) {
    struct Case {
        const char* name;
        const char* json;
        Signature expected;
    };
    // In UTC to match the Z in the row's text: 2026-03-02T09:30:00Z.
    const QDateTime created = QDateTime(QDate(2026, 3, 2), QTime(9, 30), Qt::UTC);
    // The expected values are positional: id, name, content, upload id, image address, creation
    // time. An image that is text or a list is dropped quietly and the row survives, whereas a
    // wrong kind inside an image object fails the row, as the next test shows.
    const Case cases[] = {
        {"a full row",
         R"({"id":"7","name":"Formal","content":"[]","image":{"id":"up-1","url":"https://x/a.png"},
             "created_at":"2026-03-02T09:30:00Z","updated_at":"2026-03-03T09:30:00Z"})",
         {"7", "Formal", "[]", QStringLiteral("up-1"), QStringLiteral("https://x/a.png"), created}},
        {"nulls and absent keys give empty texts and no dates",
         R"({"id":null,"name":null,"created_at":""})",
         {"", "", "", std::nullopt, std::nullopt, std::nullopt}},
        {"an image that is text is no image",
         R"({"id":"1","image":"up-1"})",
         {"1", "", "", std::nullopt, std::nullopt, std::nullopt}},
        {"an image list is no image",
         R"({"id":"1","image":["up-1"]})",
         {"1", "", "", std::nullopt, std::nullopt, std::nullopt}},
        {"an image with only an id",
         R"({"id":"1","image":{"id":"up-1","url":null}})",
         {"1", "", "", QStringLiteral("up-1"), std::nullopt, std::nullopt}},
        {"an unparsable date is no date",
         R"({"id":"1","created_at":"yesterday"})",
         {"1", "", "", std::nullopt, std::nullopt, std::nullopt}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Signature read = SignatureModel::fromJson(rowJson(c.json)).toEntity();
        EXPECT_EQ(read.id, c.expected.id);
        EXPECT_EQ(read.name, c.expected.name);
        EXPECT_EQ(read.content, c.expected.content);
        EXPECT_EQ(read.uploadId, c.expected.uploadId);
        EXPECT_EQ(read.imageUrl, c.expected.imageUrl);
        EXPECT_EQ(read.createdAt, c.expected.createdAt);
    }
}

TEST(SignatureRecordsTest, AFieldOfTheWrongKindFailsTheRow) {
    // Absent keys are accepted, so a row with one bad field can fail for that field alone.
    for (const char* json : {R"({"id":7})", R"({"name":12})", R"({"content":["a"]})",
                             R"({"image":{"id":5}})", R"({"image":{"url":true}})"}) {
        SCOPED_TRACE(json);
        EXPECT_THROW(SignatureModel::fromJson(rowJson(json)), JsonShapeError);
    }
}

TEST(SignatureRecordsTest, TheSaveBodyLeavesOutAMissingUploadId) {
    // Comparing whole objects shows that the key is left out, since "upload_id": null would not be
    // equal.
    EXPECT_EQ(SaveSignatureRequest({"Formal", "[]", std::nullopt}).toJson(),
              (QJsonObject{{"name", "Formal"}, {"content", "[]"}}));
    EXPECT_EQ(SaveSignatureRequest({"Formal", "[]", QStringLiteral("up-3")}).toJson(),
              (QJsonObject{{"name", "Formal"}, {"content", "[]"}, {"upload_id", "up-3"}}));
}

TEST(SignatureRecordsTest, FindsTheImageSourcesOfABody) {
    struct Case {
        const char* name;
        QString content;
        QStringList refs;
        QStringList uploadIds;
    };
    // A body is a JSON list of insert operations; other content has no images and raises no error.
    // Sources are kept once, in the order first seen: up-2, up-1, up-2 gives up-2, up-1. The
    // upload ids are the narrower list: httpish is a source but not an id, though it is no full
    // address either. An empty image source and the mention are in neither list.
    const Case cases[] = {
        {"empty", QString(), {}, {}},
        {"not JSON", QStringLiteral("Aung Min Thu"), {}, {}},
        {"JSON that is not a list", QStringLiteral(R"({"insert":{"image":"up-1"}})"), {}, {}},
        {"the same image twice counts once, in order",
         QStringLiteral(
             R"([{"insert":{"image":"up-2"}},{"insert":"x"},{"insert":{"image":"up-1"}},)"
             R"({"insert":{"image":"up-2"}},{"insert":"\n"}])"),
         {"up-2", "up-1"},
         {"up-2", "up-1"}},
        {"addresses and paths are never upload ids",
         QStringLiteral(
             R"([{"insert":{"image":"https://cdn/a.png"}},{"insert":{"image":"/etc/hostname"}},)"
             R"({"insert":{"image":"httpish"}},{"insert":{"image":"up-9"}},)"
             R"({"insert":{"image":""}},{"insert":{"mention":"x"}},{"insert":"\n"}])"),
         {"https://cdn/a.png", "/etc/hostname", "httpish", "up-9"},
         {"up-9"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(signatureImageRefs(c.content), c.refs);
        EXPECT_EQ(signatureUploadIds(c.content), c.uploadIds);
    }
}

TEST(SignatureRecordsTest, NamesTheBackgroundRemovedCopyAsAPng) {
    // What follows the last dot is replaced, so my.scan.HEIC becomes my.scan.png. A dot at the
    // very start does not begin an extension: .hidden becomes .hidden.png, not a bare .png.
    const std::pair<const char*, const char*> cases[] = {
        {"scan.jpeg", "scan.png"},          {".hidden", ".hidden.png"},
        {"noextension", "noextension.png"}, {"my.scan.HEIC", "my.scan.png"},
        {"photo.png", "photo.png"},
    };
    for (const auto& [picked, uploaded] : cases) {
        EXPECT_EQ(signaturePngName(QString::fromLatin1(picked)), QString::fromLatin1(uploaded))
            << picked;
    }
}

// Server texts are never opened as local files: only a PNG this session's editor wrote, found
// through the upload cache inside the private temporary folder, is read from disk.
TEST(SignatureRecordsTest, ResolvesImageSourcesWithoutOpeningServerPaths) {
    TestDirs dirs;
    // Set through a static call and so not tied to this test's scope; the last line clears it to
    // keep it from later tests.
    Env::setOverrideForTesting(QStringLiteral("CONTENT_HOST"), QStringLiteral("content.test"));
    const QString written =
        QDir(appTemporaryDirectory()).filePath("signature_1700000000000000.png");
    // An empty file is enough, because resolving looks at where the path lies and does not decode
    // the picture.
    QFile(written).open(QIODevice::WriteOnly);
    // The name follows the same pattern as the file above, so the folder is the one thing that
    // sets the two apart.
    const QString outside = dirs.filePath("signature_1700000000000001.png");
    QFile(outside).open(QIODevice::WriteOnly);
    const QHash<QString, QString> cache{{"up-local", written},
                                        {"up-remote", "https://cdn.test/a.png"},
                                        {"up-relative", "uploads/a.png"},
                                        {"up-planted", outside}};
    using Kind = SignatureImageTarget::Kind;
    struct Case {
        const char* name;
        QString source;
        SignatureImageTarget expected;
    };
    // An id is looked up in the cache first and the value found there is judged: up-relative gives
    // uploads/a.png, which goes below the content host. A path taken from the body is joined the
    // same way, which is why /etc/hostname keeps its own slash and the address has two in a row.
    // An unknown id has nothing to join and is broken.
    const Case cases[] = {
        {"an editor-written PNG", "up-local", {Kind::localFile, written}},
        {"an upload address", "up-remote", {Kind::network, "https://cdn.test/a.png"}},
        {"a stored path goes below the content host",
         "up-relative",
         {Kind::network, "https://content.test/tolvik-ai-chat/uploads/a.png"}},
        {"a PNG outside the private folder is a server path",
         "up-planted",
         {Kind::network, QStringLiteral("https://content.test/tolvik-ai-chat/") + outside}},
        {"an upload id the cache does not know is broken", "up-unknown", {Kind::broken, {}}},
        {"a server path in the body is a server address",
         "/etc/hostname",
         {Kind::network, "https://content.test/tolvik-ai-chat//etc/hostname"}},
        {"an address in the body",
         "https://cdn.test/b.png",
         {Kind::network, "https://cdn.test/b.png"}},
        {"nothing", QString(), {Kind::broken, {}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SignatureImageTarget target = resolveSignatureImage(c.source, cache);
        // Compared as ints so that a mismatch prints as plain numbers.
        EXPECT_EQ(int(target.kind), int(c.expected.kind));
        EXPECT_EQ(target.location, c.expected.location);
    }
    // Both files are empty, so the answer rests on the path and not on the pixels.
    EXPECT_TRUE(isTransparentSignatureFile(written));
    EXPECT_FALSE(isTransparentSignatureFile(outside));
    Env::clearOverridesForTesting();
}
