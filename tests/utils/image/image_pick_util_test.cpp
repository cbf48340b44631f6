/*
 * Checks how ImagePickUtil chooses between two sources of pictures: a host reached over a method
 * channel and the installed FilePicker. Each test sets the host's reply or leaves the channel
 * without a handler, then runs the pick to its end. The fake picker counts its calls, which shows
 * whether the fallback was used.
 */
#include "image_test_support.h"

#include "utils/files/file_picker.h"
#include "utils/image/image_pick_util.h"

#include "framework/async/coro.h"
#include "framework/channels/binary_messenger.h"
#include "framework/channels/method_channel.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Has to equal the channel name that ImagePickUtil calls, or the handler below would never see the
// call.
const QString kChannel = QStringLiteral("com.velmora.filepicker");

class FakeFilePicker : public FilePicker {
public:
    QCoro::Task<QStringList> pickSingleImage() override {
        // Counted when the coroutine body runs, so a pick that the host has answered leaves it at
        // 0.
        ++picks;
        co_return answer;
    }
    QCoro::Task<std::optional<QString>> chooseSaveLocation(QString, QString, QString) override {
        co_return std::nullopt;
    }
    QStringList answer;
    int picks = 0;
};

class ImagePickTest : public ::testing::Test {
protected:
    // The installed picker is global, so TearDown removes it again to keep the fake out of later
    // tests.
    void SetUp() override { FilePicker::install(picker); }
    void TearDown() override { FilePicker::install(nullptr); }

    void hostAnswers(EncodableValue reply) {
        // The channel object is a temporary; the handler stays registered with the messenger,
        // which lives as long as the fixture. The reply is captured by value because the handler
        // runs after this function has returned.
        MethodChannel(&messenger, kChannel)
            .setMethodCallHandler([reply](const MethodCall& call, std::unique_ptr<MethodResult> r) {
                if (call.method == QLatin1String("pickImageFiles")) {
                    r->success(reply);
                } else {
                    r->notImplemented();
                }
            });
    }

    std::optional<QString> pick() {
        // The outer optional is empty on a timeout, the inner one when nothing was picked. Both
        // end as nullopt, so the timeout is also recorded as a test failure.
        const auto result = runTask(ImagePickUtil::pickSingleImage(&messenger), 10000);
        if (!result) {
            ADD_FAILURE() << "pickSingleImage did not finish";
            return std::nullopt;
        }
        return *result;
    }

    QString existing() {
        const QString path = dir.filePath(QStringLiteral("a.png"));
        writeFile(path, "png");
        return path;
    }

    QTemporaryDir dir;
    BinaryMessenger messenger;
    std::shared_ptr<FakeFilePicker> picker = std::make_shared<FakeFilePicker>();
};

TEST_F(ImagePickTest, TakesTheHostsFirstExistingFile) {
    const QString file = existing();
    // A missing path and a number come before the real file, and both must be skipped without an
    // error.
    hostAnswers(EncodableList{dir.filePath(QStringLiteral("gone.png")), 42, file});
    EXPECT_EQ(pick(), file);
    EXPECT_EQ(picker->picks, 0);
}

// An empty list, a null reply and a list with only a folder all count as an answer. The user is
// therefore not shown a second dialog, and picks stays 0.
TEST_F(ImagePickTest, ACancelledOrEmptyHostAnswerPicksNothing) {
    const QString folder = dir.path();
    for (const EncodableValue& reply : {EncodableValue(EncodableList{}), EncodableValue(),
                                        EncodableValue(EncodableList{folder})}) {
        hostAnswers(reply);
        EXPECT_EQ(pick(), std::nullopt);
    }
    EXPECT_EQ(picker->picks, 0);
}

// No handler is registered here, which is what sends the call to the picker. An empty path in its
// answer is skipped, and an empty answer means nothing was picked.
TEST_F(ImagePickTest, FallsBackToTheFilePickerWhenTheHostDoesNotAnswer) {
    const QString file = existing();
    picker->answer = {QString(), file};
    EXPECT_EQ(pick(), file);

    picker->answer = {};
    EXPECT_EQ(pick(), std::nullopt);
    EXPECT_EQ(picker->picks, 2);
}

TEST_F(ImagePickTest, SeveralPicturesKeepThePanelsOrderAndDropWhatIsNoFile) {
    const QString a = existing();
    const QString b = dir.filePath(QStringLiteral("b.png"));
    writeFile(b, "png");
    // b comes before a, so sorting the result would show up. The missing file, the number and the
    // folder drop out, leaving b and a.
    hostAnswers(EncodableList{b, dir.filePath(QStringLiteral("gone.png")), 7, dir.path(), a});
    const auto fromHost = runTask(ImagePickUtil::pickMultipleImages(&messenger), 10000);
    ASSERT_TRUE(fromHost.has_value());
    EXPECT_EQ(*fromHost, (QStringList{b, a}));
    EXPECT_EQ(picker->picks, 0);

    // No host: the file picker's answer, one picture from a picker that offers one.
    BinaryMessenger silent;
    picker->answer = {QString(), a};
    const auto fromPicker = runTask(ImagePickUtil::pickMultipleImages(&silent), 10000);
    ASSERT_TRUE(fromPicker.has_value());
    EXPECT_EQ(*fromPicker, QStringList{a});
    EXPECT_EQ(picker->picks, 1);
}

} // namespace
