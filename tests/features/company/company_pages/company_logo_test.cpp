/*
 * Follows a company logo from the gallery pick through the upload to the update call that links
 * it, and on to the session's current company. The gallery is scripted in every test. The upload
 * either uses the app's own uploader against a scripted server, or an AcceptingUploader when a
 * test sets uploader_ before start(). Some tests click the picker's badge and others call the
 * upload provider directly, which lets them read the returned result.
 */
#include "company_pages_harness.h"

#include "features/auth/presentation/session_providers.h"
#include "features/company/presentation/company_logo/company_logo_picker.h"
#include "features/company/presentation/company_logo/company_logo_upload_notifier.h"

#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QTest>
#include <QToolButton>

namespace {

const QString kLogoUpdatePath = QStringLiteral("/company/update-detail/c-1");

} // namespace

class CompanyLogoTest : public CompanyPagesTest {
protected:
    // Writes a real 8 x 8 picture into the test's temporary folder, because the upload reads the
    // file from disk. The content is PNG whatever the name says.
    QString writeImage(const QString& name) {
        const QString path = dirs_.filePath(name);
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(Qt::red);
        image.save(path, "PNG");
        return path;
    }
    // Needs start() first for the container and the navigator, which takes the picker as its home
    // page.
    CompanyLogoPicker* showPicker() {
        auto* picker = new CompanyLogoPicker(*container_, 26, Qt::white, QColor(0xFF1D2AA6));
        navigator_->setHome(picker);
        settle();
        return picker;
    }
    // Dereferences currentCompany without a check, which holds because start() always fills it in.
    // The profile is empty until an upload has been linked.
    std::optional<QString> sessionProfile() {
        return container_->read(sessionProvider).state().currentCompany->profile;
    }
};

TEST_F(CompanyLogoTest, ARefusedUploadIsToastedInWordsAndChangesNothing) {
    start();
    h_.backend.onJson("GET", QStringLiteral("/company/list"), 200,
                      QJsonObject{{"data", QJsonArray{}}});
    ScriptedUploadServer server(h_.backend);
    // The reply ignores its arguments, so each attempt would be refused. The single upload counted
    // below therefore shows that a 422 is not retried.
    server.uploadReply = [](int, const FakeHttpRequest&) {
        return FakeHttpReply::json(422, QJsonObject{{"failed_reason", "extension_blocked"}});
    };
    // Two pictures are offered, yet one upload is expected: only the first is taken.
    gallery_->files = {PickedFile{writeImage("first.png"), "first.png", 1},
                       PickedFile{writeImage("second.png"), "second.png", 1}};
    CompanyLogoPicker* picker = showPicker();
    // The widget is twice the 26 given to it in showPicker(), so 52 on each side.
    EXPECT_EQ(picker->size(), QSize(52, 52));
    ASSERT_NE(picker->badge(), nullptr);

    QTest::mouseClick(picker->badge(), Qt::LeftButton);
    waitFor([this] { return !toasts_.shown.isEmpty(); }, "the outcome toast");

    EXPECT_EQ(gallery_->calls, 1);
    EXPECT_EQ(server.uploads, 1);
    ASSERT_EQ(toasts_.shown.size(), 1);
    EXPECT_EQ(toasts_.shown.first().kind, ToastKind::error);
    EXPECT_EQ(toasts_.shown.first().title.text, "This file type isn't allowed.")
        << "the error key is resolved for the user";
    // Linking needs an upload id, so a refused upload must stop before the update call.
    EXPECT_TRUE(h_.backend.requestsTo(kLogoUpdatePath).isEmpty());
    EXPECT_EQ(sessionProfile(), std::nullopt);
    const CompanyLogoUploadState state = container_->read(companyLogoUploadProvider).state();
    EXPECT_FALSE(state.isUploading);
    // The preview of the picked file is dropped on refusal, whereas after a successful link the
    // path is kept.
    EXPECT_FALSE(state.localPath);
    EXPECT_FALSE(picker->showsLocalFile()) << "the stored logo is shown again";
    EXPECT_TRUE(picker->badge()->isEnabled());
}

TEST_F(CompanyLogoTest, TheLogoGoesUpAsACompanyProfileAndItsUploadIsLinked) {
    start();
    ScriptedUploadServer server(h_.backend);
    h_.backend.onJson("POST", kLogoUpdatePath, 200, pagesFixture("company_update_logo.json"));
    serveList(QStringLiteral("company_list_with_logo.json"));
    const QString first = writeImage("first.png");
    gallery_->files = {PickedFile{first, "first.png", 1}};
    // No picker is shown in this test, so the subscription does the listening while the upload
    // runs.
    auto subscription = container_->listen(companyLogoUploadProvider, [] {});

    auto task = container_->read(companyLogoUploadProvider).pickAndUpload("x");
    auto replaced = finish(std::move(task));
    ASSERT_TRUE(replaced.isDone());
    EXPECT_TRUE(replaced.get());

    const auto inits = h_.backend.requestsTo(UploadWiring::initPath);
    ASSERT_EQ(inits.size(), 1);
    // The body is compared byte for byte, so key order and the lack of spaces matter. The size
    // comes from the file on disk.
    EXPECT_EQ(inits.first().body, R"({"name":"first.png","type":"company_profile","file_size":)" +
                                      QByteArray::number(QFileInfo(first).size()) + "}");
    EXPECT_EQ(h_.backend.requestsTo(UploadWiring::uploadPath).size(), 1);
    const auto updates = h_.backend.requestsTo(kLogoUpdatePath);
    ASSERT_EQ(updates.size(), 1);
    // The id given out by the upload server has to travel unchanged into the update request.
    EXPECT_EQ(updates.first().jsonObject().value("upload_id").toString(), "up-1");
    EXPECT_EQ(sessionProfile(), "logos/c-1-new.png");
    subscription.close();
}

TEST_F(CompanyLogoTest, PickFailuresAndCancelsToastOnlyWhatFailed) {
    start();
    CompanyLogoPicker* picker = showPicker();
    gallery_->failure = QStringLiteral("picker crashed");
    QTest::mouseClick(picker->badge(), Qt::LeftButton);
    waitFor([this] { return !toasts_.shown.isEmpty(); }, "the pick failure toast");
    EXPECT_EQ(toasts_.shown.last().title.text, "Failed to select image");

    // A pick that succeeds with no files is how a cancel looks. It returns false, and the error
    // left by the failed pick above must survive, so the two halves of this test depend on their
    // order.
    gallery_->failure.reset();
    gallery_->files.clear();
    auto task = container_->read(companyLogoUploadProvider).pickAndUpload("Failed to select image");
    auto cancelled = finish(std::move(task));
    EXPECT_FALSE(cancelled.get());
    EXPECT_EQ(container_->read(companyLogoUploadProvider).state().error, "Failed to select image")
        << "a cancelled pick leaves the state alone";
}

TEST_F(CompanyLogoTest, WithoutEditCompanyThereIsNoBadge) {
    start({QStringLiteral("switch_company")});
    CompanyLogoPicker* picker = showPicker();
    EXPECT_EQ(picker->badge(), nullptr);
    // Searching the widget tree as well shows that no button was created, not merely that badge()
    // returns null.
    EXPECT_EQ(picker->findChild<QToolButton*>(), nullptr);
}

TEST_F(CompanyLogoTest, ALinkedUploadGivesTheSessionTheNewLogo) {
    struct Case {
        const char* name;
        const char* updateFixture;
        int listRequests;
        QString profile;
    };
    // If the update reply carries the new profile, no list read is needed. If it does not, exactly
    // one list request fetches it, and the listed value ends up in the session.
    const Case cases[] = {
        {"echoed by the update", "company_update_logo.json", 0, "logos/c-1-new.png"},
        {"read back from the list", "company_update_logo_without_profile.json", 1,
         "logos/c-1-listed.png"},
    };
    for (const Case& c : cases) {
        // Each case gets a fresh container and navigator by running the fixture's own set-up and
        // tear-down inside the loop.
        SetUp();
        // Has to sit between the two calls: SetUp() clears uploader_, and start() reads it while
        // building the container.
        uploader_ = std::make_shared<AcceptingUploader>();
        start();
        h_.backend.onJson("POST", kLogoUpdatePath, 200, pagesFixture(c.updateFixture));
        serveList(QStringLiteral("company_list_with_logo.json"));
        // h_ lives for the whole test, so its request log carries over between cases. Only the
        // growth counts: the second case starts with one update logged and expects two.
        const int updatesBefore = h_.backend.requestsTo(kLogoUpdatePath).size();
        const int listsBefore = listRequests().size();
        const QString first = writeImage("first.png");
        gallery_->files = {PickedFile{first, "first.png", 1},
                           PickedFile{writeImage("second.png"), "second.png", 1}};
        auto subscription = container_->listen(companyLogoUploadProvider, [] {});

        auto task = container_->read(companyLogoUploadProvider).pickAndUpload("x");
        auto replaced = finish(std::move(task));

        ASSERT_TRUE(replaced.isDone()) << c.name;
        EXPECT_TRUE(replaced.get()) << c.name;
        EXPECT_EQ(static_cast<AcceptingUploader&>(*uploader_).paths, QStringList{first})
            << "only the first picked picture is uploaded";
        const auto updates = h_.backend.requestsTo(kLogoUpdatePath);
        ASSERT_EQ(updates.size(), updatesBefore + 1) << c.name;
        EXPECT_EQ(updates.last().jsonObject().value("upload_id").toString(), "upload-42");
        EXPECT_EQ(listRequests().size(), listsBefore + c.listRequests) << c.name;
        EXPECT_EQ(sessionProfile(), c.profile) << c.name;
        const CompanyLogoUploadState state = container_->read(companyLogoUploadProvider).state();
        EXPECT_EQ(state.localPath, first) << "the picked file stays shown";
        EXPECT_FALSE(state.isUploading);
        // Closed before TearDown(), which destroys the container it listens to.
        subscription.close();
        TearDown();
    }
}
