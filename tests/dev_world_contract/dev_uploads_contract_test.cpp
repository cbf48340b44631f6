/*
 * Uploads files to a listening development upload server, once through the app's own uploader and
 * otherwise with hand-made requests, and checks what the server stores, serves and refuses. An
 * upload takes two steps: an init call with the session token yields a one-time token, and the
 * file is then posted with that token. The fixture seeds the backend, starts the server, signs an
 * owner in and points the app's upload address at the server before a test runs. The raw client
 * shows statuses and failure reasons as the server gave them.
 */
#include "api_harness.h"
#include "test_dirs.h"
#include "upload_harness.h"

#include "base_repositories/api/http_client.h"
#include "base_repositories/api/http_form_data.h"
#include "dev_accounts.h"
#include "dev_uploads.h"
#include "dev_world.h"
#include "features/company/data/company_remote_data_source.h"
#include "features/file_upload/data/repositories/file_upload_repository_impl.h"
#include "features/file_upload/data/tolvik/build_tolvik_uploader.h"
#include "features/file_upload/domain/usecases/tolvik_upload_probe.h"
#include "features/file_upload/domain/usecases/upload_file_use_case.h"
#include "shared/env.h"

#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

namespace {

// The seeded world with its upload server listening, and a signed-in owner whose token
// both the API client and the uploader send.
struct UploadWorld {
    UploadWorld() {
        seedWorld(h.backend);
        EXPECT_TRUE(DevUploads::of(h.backend).listen());
        DevAccounts& accounts = DevAccounts::of(h.backend);
        DevAccounts::User* owner = accounts.userWith(
            {QStringLiteral("email"), QStringLiteral("sumyatnoe@goldenlandlogistics.com.mm")});
        EXPECT_NE(owner, nullptr);
        const QString token = accounts.signIn(*owner, QStringLiteral("contract-device"),
                                              QStringLiteral("desktop"), QStringLiteral("Desk"));
        h.tokens->setToken(token);
        // The API client and the uploader read separate token stores, so the token has to be put
        // in each.
        wiring.tokens->setToken(token);
        // Set after listen(), once the server is up, and before a test builds an uploader.
        Env::setOverrideForTesting(QStringLiteral("TOLVIK_UPLOAD_SERVER_URL"),
                                   DevUploads::of(h.backend).baseUrl());
        companyId = owner->currentCompanyId;
    }

    // A POST the way any client would send it, with no interceptor.
    TaskResult<HttpResponse> post(const QString& url, HttpBody body, const QByteArray& bearer) {
        HttpRequestOptions options;
        options.method = "POST";
        options.path = url;
        options.body = std::move(body);
        // An empty bearer leaves the header out altogether, which is how the signed-out case is
        // made.
        if (!bearer.isEmpty()) {
            options.setHeader("Authorization", "Bearer " + bearer);
        }
        return finish(raw.fetch(options));
    }
    // A refused request arrives as an error that holds the response, an accepted one as the plain
    // result, and this reads the status from either. It gives 0 when the request failed without
    // any response.
    static int statusOf(TaskResult<HttpResponse>& result) {
        const std::optional<HttpRequestError> error = requestErrorOf(result);
        return error ? (error->response() ? error->response()->statusCode : 0)
                     : result.get().statusCode;
    }
    // Gives an empty string on success, on an error without a response and when the body has no
    // such field, so the accepted case below can be compared in the same way as the refused ones.
    static QString failedReasonOf(TaskResult<HttpResponse>& result) {
        const std::optional<HttpRequestError> error = requestErrorOf(result);
        return error && error->response()
                   ? error->response()->data.toObject().value("failed_reason").toString()
                   : QString();
    }

    TestDirs dirs;
    // Has to precede wiring and raw, which are built from its backend and its time.
    ApiHarness h;
    UploadWiring wiring{h.backend};
    HttpClient raw{HttpClient::Settings{}, h.time};
    QString companyId;
};

// The file name is passed apart from the path, so the same bytes on disk can be sent under another
// name, as the blocked extension case does.
HttpBody filePart(const QString& path, const QString& name) {
    HttpFormData form;
    form.setFile(QStringLiteral("file"), path, name);
    return HttpBody::fromForm(std::move(form));
}

} // namespace

TEST(DevUploadsContract, ALogoUploadedThroughTheAppBecomesTheCompanysLogo) {
    UploadWorld world;
    const QString path = world.dirs.filePath("logo.png");
    QImage logo(64, 64, QImage::Format_RGB32);
    logo.fill(Qt::darkBlue);
    ASSERT_TRUE(logo.save(path, "PNG"));

    auto repository =
        std::make_shared<FileUploadRepositoryImpl>(buildTolvikUploader(world.h.time), world.h.time);
    TolvikUploadProbe probe(std::make_shared<UploadFileUseCase>(repository));
    auto uploaded = finish(probe.run(path, FileUploadType::companyProfile), 10000);
    ASSERT_TRUE(uploaded.isDone());
    const Result<UploadedFile> result = uploaded.get();
    ASSERT_TRUE(result.isSuccess()) << result.error()->toStdString();
    const UploadedFile file = *result.data();
    const DevUploads::Stored* stored = DevUploads::of(world.h.backend).stored(file.id);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->type, "company_profile");
    // The size is taken from the file on disk, because the length of the encoded PNG is not known
    // beforehand.
    EXPECT_EQ(stored->size, QFileInfo(path).size());
    EXPECT_EQ(file.uploadUrl, stored->url);
    EXPECT_TRUE(file.signedUrl->contains("signature="));

    CompanyRemoteDataSource companies(*world.h.service, world.h.time);
    // Linking is a step of its own: the update carries nothing but the upload id, and the company
    // that comes back has to show the stored file's address.
    auto linked =
        runTask(companies.updateCompany(world.companyId, CompanyUpdate{.uploadId = file.id}));
    ASSERT_TRUE(linked && linked->isSuccess());
    EXPECT_EQ(linked->data()->profile, stored->url) << "an absolute address the app can load";

    // Both addresses serve the stored bytes; a forged signature does not.
    QFile original(path);
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    const QByteArray bytes = original.readAll();
    for (const QString& url : {stored->url, *file.signedUrl}) {
        HttpRequestOptions get;
        get.path = url;
        // The body is asked for as bytes because it is compared with the file's raw content.
        get.responseType = HttpResponseType::Bytes;
        auto fetched = finish(world.raw.fetch(get));
        ASSERT_TRUE(fetched.isDone());
        EXPECT_EQ(fetched.get().body, bytes) << url.toStdString();
    }
    // A message sent with the upload id carries the stored file as its attachment.
    const auto token = runTask(world.h.tokens->readToken());
    ASSERT_TRUE(token);
    auto sent = world.post(world.h.url("/message/send"),
                           QJsonObject{{"slug", "golden-land-general"},
                                       {"type", "image"},
                                       {"upload_ids", QJsonArray{file.id}}},
                           token->toUtf8());
    ASSERT_EQ(UploadWorld::statusOf(sent), 201);
    const QString reply = QString::fromUtf8(sent.get().body);
    // The address is searched for in the raw reply, so it needs the quotes and escaping JSON gives
    // it. Writing a one-element array does that, and the brackets are then cut off: ["a/b"] loses
    // its first character, then its last, and leaves "a/b" with its quotes.
    EXPECT_TRUE(reply.contains(
        QJsonDocument(QJsonArray{stored->url}).toJson(QJsonDocument::Compact).mid(1).chopped(1)))
        << reply.toStdString();
    EXPECT_TRUE(reply.contains(R"("file_name":"logo.png")")) << reply.toStdString();

    HttpRequestOptions forged;
    // The same address was served above without a query, so the 403 can only come from the
    // parameters added here.
    forged.path = stored->url + "?expires=1&signature=forged";
    auto refused = finish(world.raw.fetch(forged));
    EXPECT_EQ(UploadWorld::statusOf(refused), 403);
}

TEST(DevUploadsContract, TheUploadServerHoldsItsSessionsToTheirWord) {
    UploadWorld world;
    const QString path = world.dirs.filePath("notes.txt");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Five bytes, the size the accepted case announces.
    file.write("12345");
    file.close();
    const QString upload = DevUploads::of(world.h.backend).baseUrl() + "/upload";

    // Signed out, no session.
    auto anonymous =
        world.post(world.h.url("/api/uploads/init"),
                   QJsonObject{{"name", "a.txt"}, {"type", "file"}, {"file_size", 5}}, {});
    EXPECT_EQ(UploadWorld::statusOf(anonymous), 401);

    struct Case {
        const char* name;
        QString fileName;
        qint64 announced;
        int status;
        QString failedReason;
    };
    // Each refused case differs from the accepted one in a single value. Announcing 3 for the 5
    // bytes sent gives size_mismatch, while tool.exe announces the right size and fails on its
    // name alone.
    const Case cases[] = {
        {"accepted", "notes.txt", 5, 200, {}},
        {"announced size differs", "notes.txt", 3, 422, "size_mismatch"},
        {"blocked extension", "tool.exe", 5, 422, "extension_blocked"},
    };
    const auto read = runTask(world.h.tokens->readToken());
    ASSERT_TRUE(read);
    const QByteArray token = read->toUtf8();
    for (const Case& c : cases) {
        auto opened = world.post(
            world.h.url("/api/uploads/init"),
            QJsonObject{{"name", c.fileName}, {"type", "file"}, {"file_size", double(c.announced)}},
            token);
        // Init answers 200 for the bad cases as well, so their refusal comes from the upload step.
        ASSERT_EQ(UploadWorld::statusOf(opened), 200) << c.name;
        // This token comes from init and is not the session token; the upload below is sent with
        // it alone.
        const QByteArray jwt = opened.get().data.toObject().value("jwt").toString().toUtf8();
        auto sent = world.post(upload, filePart(path, c.fileName), jwt);
        EXPECT_EQ(UploadWorld::statusOf(sent), c.status) << c.name;
        EXPECT_EQ(UploadWorld::failedReasonOf(sent), c.failedReason) << c.name;
        // A token opens one upload, whatever became of it.
        auto again = world.post(upload, filePart(path, c.fileName), jwt);
        EXPECT_EQ(UploadWorld::statusOf(again), 401) << c.name;
        EXPECT_EQ(UploadWorld::failedReasonOf(again), "jti_consumed") << c.name;
    }
    // Six uploads were posted, two for each of the three cases, and only the first post of the
    // accepted case was kept.
    EXPECT_EQ(DevUploads::of(world.h.backend).storedCount(), 1);
}
