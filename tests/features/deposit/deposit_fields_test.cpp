/*
 * Drives the deposit form's slip and date fields as real widgets in a shown window, and checks the
 * dash positions of the divider line as plain numbers. A slip can come from the file picker, a
 * drop or a paste, and each way ends in one of the callbacks that the fixture records: a selected
 * path with its pasted flag, or an error key. The picker is scripted and installed for the whole
 * process, and the clipboard is shared as well, so both are reset after each test.
 */
#include "test_dirs.h"

#include "features/deposit/presentation/offered/dashed_horizontal_line.h"
#include "features/deposit/presentation/widgets/slip_upload_field.h"
#include "features/deposit/presentation/widgets/transfer_date_field.h"
#include "framework/async/coro.h"
#include "framework/navigation/navigator.h"
#include "framework/navigation/route.h"
#include "l10n/app_localizations_scope.h"
#include "shared/date_picker/custom_date_picker.h"
#include "utils/files/file_picker.h"

#include <QBuffer>
#include <QCalendarWidget>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Answers the open dialog with what the test put in, and keeps what it was asked for.
class ScriptedSlipPicker final : public FilePicker {
public:
    // This and chooseSaveLocation answer as a cancelled dialog would; the tests script pickFiles
    // alone.
    QCoro::Task<QStringList> pickSingleImage() override { co_return QStringList(); }
    // Never suspends, so a test can look at the outcome right after the click without waiting. The
    // answer stays in place until the test sets another.
    QCoro::Task<QList<PickedFile>> pickFiles(QStringList extensions) override {
        asked.append(extensions);
        co_return answer;
    }
    QCoro::Task<std::optional<QString>> chooseSaveLocation(QString, QString, QString) override {
        co_return std::nullopt;
    }

    QList<PickedFile> answer;
    QList<QStringList> asked;
};

// Makes real image bytes, so that decoding is tested along with the extension. A format Qt has no
// writer for fails the check and is named in the message.
QByteArray encoded(const char* format, QSize size = {24, 16}) {
    QImage image(size, QImage::Format_ARGB32);
    image.fill(QColor(0x5D, 0x4F, 0xE0));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&buffer, format)) << format;
    return bytes;
}

// A 1 × 1 GIF: Qt reads GIF but cannot write one.
QByteArray gif() {
    static const unsigned char bytes[] = {
        'G',  'I',  'F',  '8',  '9',  'a',  0x01, 0x00, 0x01, 0x00, 0x80, 0x00, 0x00, 0xff, 0xff,
        0xff, 0x00, 0x00, 0x00, '!',  0xf9, 0x04, 0x01, 0x00, 0x00, 0x00, 0x00, ',',  0x00, 0x00,
        0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00, 0x02, 0x02, 'D',  0x01, 0x00, ';'};
    // The length is given because the data contains zero bytes, where a plain char pointer would
    // be taken to end.
    return QByteArray(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

// Builds a window with one slip field and records what its callbacks report. The recorded lists
// grow through a test, so a test that pastes several times clears them in between.
class DepositFieldsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // With animations off, a dialog does not have to slide or fade in before a test can use
        // it.
        Navigator::setAnimationsEnabled(false);
        navigator = std::make_unique<Navigator>();
        navigator->resize(1280, 800);
        home = new QWidget;
        navigator->setHome(home);
        scope = new AppLocalizationsScope(navigator.get());
        navigator->show();
        // Focus and key events need a window that is really on screen. If this fails, gtest skips
        // the test body.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(navigator.get()));
        FilePicker::install(picker);
        field = new SlipUploadField(home);
        // The test sets no layout on home, so the field gets its size here.
        field->setGeometry(20, 20, 480, 320);
        field->setPasteFolder(dirs.filePath(QStringLiteral("private")));
        // Pasted pictures are written to this folder, so it has to exist before the first paste.
        QDir().mkpath(dirs.filePath(QStringLiteral("private")));
        // The callbacks write into members of the fixture through this, so the field must be gone
        // before those members are.
        field->setOnFileSelected([this](const QString& path, bool pasted) {
            selected.append(path);
            pastedFlags.append(pasted);
        });
        field->setOnError([this](const QString& key) { errors.append(key); });
        field->setOnRemove([this] { ++removals; });
        field->show();
    }
    // The navigator goes here and not with the other members: it is declared before the recorded
    // lists, so on its own it would be destroyed after them, while the field's callbacks still
    // point there.
    void TearDown() override {
        FilePicker::install(nullptr);
        QGuiApplication::clipboard()->clear();
        navigator.reset();
    }

    QString fileOf(const QString& name, qint64 size) {
        const QString path = dirs.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        // Sparse: the size is what counts, not the bytes.
        EXPECT_TRUE(file.resize(size));
        return path;
    }
    // Writes a picture that decodes, unlike fileOf. The file is closed when the function returns,
    // so its bytes are on disk before the field reads them.
    QString imageFile(const QString& name, const char* format) {
        const QString path = dirs.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(encoded(format));
        return path;
    }
    // selected and errors must be empty beforehand, or the wait ends at once on an old entry. A
    // paste that is ignored calls neither callback, so it uses up the whole 500 before the test
    // goes on.
    void pasteWithKeys() {
        field->setFocus();
        QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
        // The reader may finish on a later turn of the loop.
        asyncdetail::spinEventLoopUntil([&] { return !selected.isEmpty() || !errors.isEmpty(); },
                                        500);
    }

    TestDirs dirs;
    // The fixture keeps its own typed pointer, so tests can set answer and read asked after the
    // picker has been installed.
    std::shared_ptr<ScriptedSlipPicker> picker = std::make_shared<ScriptedSlipPicker>();
    std::unique_ptr<Navigator> navigator;
    // The fixture deletes none of these pointers itself; field is a child of home and goes with
    // it.
    QWidget* home = nullptr;
    AppLocalizationsScope* scope = nullptr;
    SlipUploadField* field = nullptr;
    QStringList selected;
    QList<bool> pastedFlags;
    QStringList errors;
    int removals = 0;
};

} // namespace

// The extension is compared without regard to case, and the last one counts, so slip.png.pdf is a
// pdf. A trailing dot gives no usable extension. The limit is 5 × 1024 × 1024 = 5242880 bytes,
// which is still accepted; one byte more is refused. A null refusal marks an accepted file.
TEST_F(DepositFieldsTest, ASlipIsCheckedByItsExtensionAndSize) {
    const struct {
        const char* name;
        qint64 size;
        const char* refusal;
    } cases[] = {
        {"slip.png", 100, nullptr},
        {"SLIP.JPG", 100, nullptr},
        {"scan.Jpeg", 100, nullptr},
        {"photo.heic", 100, "subscription_slip_error_invalid_type"},
        {"slip", 100, "subscription_slip_error_invalid_type"},
        {"slip.", 100, "subscription_slip_error_invalid_type"},
        {"slip.png.pdf", 100, "subscription_slip_error_invalid_type"},
        {"exact.png", 5242880, nullptr},
        {"over.png", 5242881, "subscription_slip_error_too_large"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The file has to exist on disk, because its size is read from there.
        const QString path = fileOf(QString::fromLatin1(c.name), c.size);
        const std::optional<QString> refusal = SlipUploadField::refusalOf(path);
        EXPECT_EQ(refusal.value_or(QStringLiteral("(accepted)")),
                  c.refusal ? QString::fromLatin1(c.refusal) : QStringLiteral("(accepted)"));
    }
    // A file that went between the pick and the size read.
    EXPECT_EQ(SlipUploadField::refusalOf(dirs.filePath(QStringLiteral("gone.png"))),
              QStringLiteral("subscription_slip_error_invalid_type"));
    // A "." in a folder's name is not the file's extension.
    QDir().mkpath(dirs.filePath(QStringLiteral("scans.png")));
    // Nothing was written at this path, so the answer comes from its text alone.
    EXPECT_EQ(SlipUploadField::extensionOf(dirs.filePath(QStringLiteral("scans.png/slip"))),
              std::nullopt);
}

TEST_F(DepositFieldsTest, AClickOpensThePickerForSlipImagesOnly) {
    const QString good = fileOf(QStringLiteral("transfer.jpg"), 2048);
    // An empty list is what a cancelled dialog gives.
    picker->answer = {};
    QTest::mouseClick(field, Qt::LeftButton);
    ASSERT_EQ(picker->asked.size(), 1);
    EXPECT_EQ(picker->asked[0], (QStringList{"png", "jpg", "jpeg"}));
    // The click also takes the focus, which the field needs for a later Ctrl+V.
    EXPECT_TRUE(field->hasFocus());
    EXPECT_TRUE(selected.isEmpty()) << "cancelled: nothing happens";
    EXPECT_TRUE(errors.isEmpty());

    // A pick with a name but no local path cannot be read, so it is refused although the name ends
    // in .jpg.
    picker->answer = {PickedFile{QString(), QStringLiteral("cloud.jpg"), 10}};
    QTest::mouseClick(field, Qt::LeftButton);
    EXPECT_EQ(errors, QStringList{"subscription_slip_error_invalid_type"});

    picker->answer = {PickedFile{good, QStringLiteral("transfer.jpg"), 2048}};
    QTest::mouseClick(field, Qt::LeftButton);
    EXPECT_EQ(selected, QStringList{good});
    // False marks a file the user picked, as opposed to one the field wrote itself from the
    // clipboard.
    EXPECT_EQ(pastedFlags, QList<bool>{false});
}

TEST_F(DepositFieldsTest, ADropTakesTheFirstFileAndHighlightsWhileItHovers) {
    const QString first = fileOf(QStringLiteral("first.png"), 10);
    const QString second = fileOf(QStringLiteral("second.png"), 10);
    const QString third = fileOf(QStringLiteral("third.heic"), 10);
    // Both events keep a pointer to this object, so it has to outlive them.
    QMimeData mime;
    mime.setUrls(
        {QUrl::fromLocalFile(first), QUrl::fromLocalFile(second), QUrl::fromLocalFile(third)});
    QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    // Sent straight to the field, so no real drag is needed. In a real one, Qt delivers the drop
    // only to a widget that accepted the drag.
    QCoreApplication::sendEvent(field, &enter);
    EXPECT_TRUE(enter.isAccepted());
    EXPECT_TRUE(field->isDragHovering());
    QDropEvent drop(QPointF(50, 50), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(field, &drop);
    EXPECT_FALSE(field->isDragHovering());
    // The later files are not even checked: third.heic would be refused, yet no error is reported.
    EXPECT_EQ(selected, QStringList{first});
    EXPECT_TRUE(errors.isEmpty());

    field->drop({});
    EXPECT_EQ(selected.size(), 1) << "an empty drop does nothing";
}

// Each case names the error expected and the type of the file written. With both null, the paste
// is ignored without a word, as for plain text. A gif is reported as an error, since it is an
// image but not one the upload takes.
TEST_F(DepositFieldsTest, PastingTakesOnlyImagesTheUploadAccepts) {
    const QString folder = dirs.filePath(QStringLiteral("private"));
    const struct {
        const char* what;
        std::function<void(QMimeData*)> fill;
        const char* error;
        const char* writtenAs;
    } cases[] = {
        {"text", [](QMimeData* m) { m->setText(QStringLiteral("KBZ 12,000")); }, nullptr, nullptr},
        {"gif", [](QMimeData* m) { m->setData(QStringLiteral("image/gif"), gif()); },
         "subscription_slip_error_invalid_type", nullptr},
        {"a raw picture (webp, bmp) arrives as png",
         [](QMimeData* m) { m->setImageData(QImage::fromData(encoded("PNG"))); }, nullptr, "png"},
        {"png", [](QMimeData* m) { m->setData(QStringLiteral("image/png"), encoded("PNG")); },
         nullptr, "png"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Both lists are what pasteWithKeys waits on, so they are emptied before each paste.
        selected.clear();
        errors.clear();
        // Allocated with new because the clipboard takes ownership in setMimeData.
        auto* mime = new QMimeData;
        c.fill(mime);
        QGuiApplication::clipboard()->setMimeData(mime);
        pasteWithKeys();
        EXPECT_EQ(errors, c.error ? QStringList{QString::fromLatin1(c.error)} : QStringList{});
        if (!c.writtenAs) {
            EXPECT_TRUE(selected.isEmpty());
            continue;
        }
        ASSERT_EQ(selected.size(), 1);
        const QFileInfo written(selected[0]);
        EXPECT_EQ(written.absolutePath(), QDir(folder).absolutePath());
        EXPECT_TRUE(written.fileName().startsWith(QLatin1String("slip_")));
        EXPECT_EQ(written.suffix(), QString::fromLatin1(c.writtenAs));
        // The name is slip_ followed by a time in milliseconds. mid(5) drops the five characters
        // of "slip_"; if the rest were not a number, toLongLong would give 0 and the one-minute
        // check below would fail.
        const qint64 stamp = written.completeBaseName().mid(5).toLongLong();
        EXPECT_LE(qAbs(QDateTime::currentMSecsSinceEpoch() - stamp), 60000);
        EXPECT_GT(written.size(), 0);
        // Looks at the newest flag, because pastedFlags is not cleared between the cases.
        EXPECT_TRUE(pastedFlags.last());
    }

    // Without a private folder nothing is written.
    field->setPasteFolder(QString());
    errors.clear();
    selected.clear();
    auto* mime = new QMimeData;
    // The same kind of picture was accepted above, so the refusal comes from the missing folder.
    mime->setData(QStringLiteral("image/png"), encoded("PNG"));
    QGuiApplication::clipboard()->setMimeData(mime);
    pasteWithKeys();
    EXPECT_EQ(errors, QStringList{"subscription_slip_error_invalid_type"});
    EXPECT_TRUE(selected.isEmpty());
}

// The name and the Remove button must not depend on the picture, or a user could not take back a
// file that fails to decode.
TEST_F(DepositFieldsTest, AChosenSlipShowsItsPictureOrAtLeastItsNameAndRemove) {
    EXPECT_EQ(field->preview(), nullptr);
    EXPECT_EQ(field->removeButton(), nullptr);
    const struct {
        const char* name;
        bool decodes;
    } cases[] = {{"kbz-slip.png", true}, {"broken.jpg", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The broken file has 64 bytes of no image data under a .jpg name, so it passes by
        // extension but gives no preview.
        const QString path = c.decodes ? imageFile(QString::fromLatin1(c.name), "PNG")
                                       : fileOf(QString::fromLatin1(c.name), 64);
        field->setFile(path);
        // Runs pending events before the field's parts are looked up.
        QCoreApplication::processEvents();
        EXPECT_EQ(field->preview() != nullptr, c.decodes);
        if (field->preview()) {
            EXPECT_EQ(field->preview()->height(), SlipUploadField::previewHeight);
        }
        ASSERT_NE(field->fileName(), nullptr);
        EXPECT_EQ(field->fileName()->text(), QString::fromLatin1(c.name));
        ASSERT_NE(field->removeButton(), nullptr);
        EXPECT_EQ(field->removeButton()->text(), QStringLiteral("Remove"));
        // The fixture's callback just counts, so the click is measured as a difference of one.
        const int before = removals;
        field->removeButton()->click();
        EXPECT_EQ(removals, before + 1);
    }
    // The owner clears the slip by setting no file, and the button goes with it.
    field->setFile(std::nullopt);
    EXPECT_EQ(field->removeButton(), nullptr);
}

TEST_F(DepositFieldsTest, TheTransferDateOffersNoDayAfterToday) {
    auto* date = new TransferDateField(home);
    date->setFieldWidth(240);
    date->show();
    EXPECT_EQ(date->width(), 240);
    EXPECT_EQ(date->box()->height(), TransferDateField::boxHeight);
    // With no date set, the field shows the pattern as a hint.
    EXPECT_EQ(date->shownText(), QStringLiteral("DD/MM/YYYY"));
    std::optional<QDate> picked;
    date->setOnChanged([&](const QDate& d) { picked = d; });
    date->setDate(QDate(2026, 3, 2));
    // The day comes first, so 2 March reads 02/03/2026.
    EXPECT_EQ(date->shownText(), QStringLiteral("02/03/2026"));

    date->box()->click();
    Route* top = navigator->currentRoute();
    ASSERT_TRUE(top && top->view());
    // The dialog is not a child of the field; it is found in the view of the route now on top.
    auto* dialog = top->view()->findChild<CustomDatePickerDialog*>();
    ASSERT_NE(dialog, nullptr);
    // The calendar's own limit keeps later days from being chosen, and it opens on the date the
    // field already has.
    EXPECT_EQ(dialog->calendar()->maximumDate(), QDate::currentDate());
    EXPECT_EQ(dialog->calendar()->selectedDate(), QDate(2026, 3, 2));
    dialog->calendar()->setSelectedDate(QDate(2026, 2, 27));
    dialog->confirmButton()->click();
    // The choice may arrive on a later turn of the event loop, so the test waits before reading
    // picked.
    ASSERT_TRUE(asyncdetail::spinEventLoopUntil([&] { return picked.has_value(); }, 2000));
    EXPECT_EQ(*picked, QDate(2026, 2, 27));

    // Dismissing changes nothing.
    picked.reset();
    date->box()->click();
    // Looked up again, since the first dialog belonged to a route that has been closed.
    dialog = navigator->currentRoute()->view()->findChild<CustomDatePickerDialog*>();
    ASSERT_NE(dialog, nullptr);
    dialog->cancelButton()->click();
    // Gives a wrongly sent change the chance to arrive before the check.
    QCoreApplication::processEvents();
    EXPECT_FALSE(picked);
}

// Dashes are 4 long with gaps of 4, so they start at 0, 8, 16 and so on, and each ends at its
// start + 4 or at the width if that is less. At 17 the third dash would run from 16 to 20 and is
// cut at 17. Width 0 gives none, and width 4 ends exactly with the first dash.
TEST(DepositDashedLineTest, DashesRunFromTheLeftAndTheLastIsCut) {
    using Dashes = QList<QPair<qreal, qreal>>;
    EXPECT_EQ(DashedHorizontalLine::dashes(0), Dashes{});
    EXPECT_EQ(DashedHorizontalLine::dashes(4), (Dashes{{0, 4}}));
    EXPECT_EQ(DashedHorizontalLine::dashes(10), (Dashes{{0, 4}, {8, 10}}));
    EXPECT_EQ(DashedHorizontalLine::dashes(17), (Dashes{{0, 4}, {8, 12}, {16, 17}}));
}
