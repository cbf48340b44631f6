/*
 * Exports real picture files through an editor and then checks both the published state and what
 * lies on disk. The shared fixture writes the photos, wraps the composite service to count its
 * calls, and predicts output names from the harness clock. Its tests load items, edit them through
 * the notifier, run the export task and read the result or the failure from the state. Untouched
 * images are handed back as they are, edited ones are written under a running number, and images
 * with markup go through the composite first. The last test reads shown image sizes through a
 * provider instead.
 */
#include "features/image_markup/presentation/providers/image_markup_providers.h"
#include "features/image_markup/presentation/widgets/image_markup_compositor.h"
#include "framework/async/coro.h"
#include "image_markup_test_support.h"
#include "shared/data_directories.h"
#include "test_dirs.h"
#include "utils/image/jpeg_exif.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// An editor over real files, counting the composites it asks for.
struct ExportFixture {
    // Members are destroyed in reverse order, so these folders outlive the editor that reads from
    // them.
    TestDirs dirs;
    std::shared_ptr<int> composites = std::make_shared<int>(0);
    std::shared_ptr<MarkupComposite> lastComposite = std::make_shared<MarkupComposite>();
    // Has to stay below the two pointers: members are initialised in declaration order, and
    // countingServices() copies both pointers while this one is being built.
    EditorHarness editor{countingServices()};

    ImageMarkupServices countingServices() {
        ImageMarkupServices services;
        // The pointers are captured by value, so the service shares ownership of the counter and
        // the record and does not refer back to the fixture.
        services.composite = [count = composites, last = lastComposite](MarkupComposite c) {
            // Both are recorded before compositeMarkup() is called, so a composite that then fails
            // still counts. The copy has to be taken before c is moved from.
            ++*count;
            *last = c;
            return compositeMarkup(std::move(c));
        };
        return services;
    }

    // Writes a real picture and returns its path. The format is named explicitly because
    // QImage::save() would otherwise guess it from the suffix, which fails for names such as
    // "photo" or "photo."; those get PNG data, as "scan.PNG" does.
    QString photo(const QString& name, QSize size = {40, 30}, QColor color = Qt::blue) {
        const QString path = dirs.filePath(name.isEmpty() ? "noname" : name);
        const QString extension = QFileInfo(name).suffix().toLower();
        QImage image(size, QImage::Format_RGB32);
        image.fill(color);
        const char* format = extension == "jpg" || extension == "jpeg" ? "jpeg" : "png";
        EXPECT_TRUE(image.save(path, format));
        return path;
    }

    ImageEditItem item(const QString& name, QSize size = {40, 30}) {
        // Braced initialisers run from left to right, so photo() has written the file by the time
        // its size is measured.
        return ImageEditItem{photo(name, size), name, QFileInfo(dirs.filePath(name)).size(),
                             FileSource::camera};
    }

    // Checks only that the task ends normally. A failed export also ends that way and reports
    // through state.failure, so callers look at the state afterwards. The ASSERT leaves this
    // helper, not the test that called it.
    void exportAll() { ASSERT_TRUE(runTask(editor.notifier().exportImages(), 20000)); }

    QString expectedName(const QString& stem, int counter, const QString& extension) const {
        // For "two", 0 and "jpg" this gives two_edited_<nowMs>_0.jpg. It matches only while the
        // test leaves the virtual clock at its start. The arg() calls are chained, so a stem must
        // not contain a marker such as %1 itself.
        return QStringLiteral("%1_edited_%2_%3.%4")
            .arg(stem)
            .arg(EditorHarness::nowMs())
            .arg(counter)
            .arg(extension);
    }
};

// A thick opaque red diagonal from a tenth to nine tenths of the picture. One stroke is enough to
// send an image through the composite, which a crop, a turn or a flip alone does not do.
ImageMarkupStroke exportStroke() {
    return ImageMarkupStroke{{{0.1, 0.1}, {0.9, 0.9}}, 0xFFFF0000, 0.05};
}

} // namespace

TEST(ImageMarkupExportTest, UntouchedImagesPassThroughAndEditedOnesAreNew) {
    ExportFixture fixture;
    ImageEditNotifier& notifier = fixture.editor.notifier();
    const QList<ImageEditItem> items{fixture.item("one.jpg"), fixture.item("two.jpg"),
                                     fixture.item("three.png")};
    notifier.load(items, 10, false);
    notifier.select(1);
    notifier.beginCropDrag();
    // Pulls the right edge from 1 to 0.5, so the 40 × 30 picture keeps its left half and comes out
    // as 20 × 30. The last argument is the picture's aspect, 40 / 30.
    notifier.dragHandle(CropHandle::right, {-0.5, 0}, 4.0 / 3.0);
    fixture.exportAll();

    // Held as a reference, so the checks after the second export read the new result through it.
    const ImageEditState& state = fixture.editor.state();
    ASSERT_TRUE(state.exported);
    ASSERT_EQ(state.exported->size(), 3);
    EXPECT_FALSE(state.isExporting);
    // The two untouched images come back with their own path, name, size and source; no copy is
    // made of them.
    for (int i : {0, 2}) {
        EXPECT_EQ(state.exported->at(i),
                  (EditedImage{items[i].path, items[i].name, items[i].size, FileSource::camera}));
    }
    const EditedImage& edited = state.exported->at(1);
    EXPECT_TRUE(edited.path.endsWith("_0.jpg")) << edited.path.toStdString();
    // The number counts written files, not list positions: the image at index 1 is the first one
    // written and gets 0.
    EXPECT_EQ(QFileInfo(edited.path).fileName(), fixture.expectedName("two", 0, "jpg"));
    EXPECT_EQ(edited.name, "two.jpg");
    EXPECT_EQ(edited.source, FileSource::camera);
    EXPECT_EQ(edited.size, QFileInfo(edited.path).size());
    EXPECT_EQ(QImageReader(edited.path).format(), "jpeg");
    EXPECT_EQ(QImage(edited.path).size(), QSize(20, 30));
    EXPECT_EQ(*fixture.composites, 0) << "a crop alone is not composited";

    // The private folder: the user's own, closed to others.
    const QString folder = QFileInfo(edited.path).absolutePath();
    EXPECT_EQ(folder, QFileInfo(appTemporaryDirectory()).absoluteFilePath());
    struct stat info {};
    ASSERT_EQ(::stat(folder.toLocal8Bit().constData(), &info), 0);
    // The folder's mode must match exactly, while the file below only has to deny group and others
    // everything; its owner bits are left open.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    ASSERT_EQ(::stat(edited.path.toLocal8Bit().constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0077, 0u);

    // The counter runs on into the next export.
    notifier.select(2);
    notifier.flipHorizontally();
    fixture.exportAll();
    ASSERT_TRUE(state.exported);
    // two.jpg is still an edited image, so it is written again, now with number 1, and three.png
    // follows with 2. The clock has not moved, so the number alone keeps the names apart.
    EXPECT_EQ(QFileInfo(state.exported->at(1).path).fileName(),
              fixture.expectedName("two", 1, "jpg"));
    EXPECT_EQ(QFileInfo(state.exported->at(2).path).fileName(),
              fixture.expectedName("three", 2, "png"));
}

TEST(ImageMarkupExportTest, NamesOfEditedFiles) {
    // fileStem and extension make up the name on disk, shownName is the name the result reports,
    // and format is what the written bytes decode as.
    struct Row {
        QString name;
        QString fileStem;
        QString extension;
        QString shownName;
        QByteArray format;
    };
    // The extension is lowercased and only the last dot splits a name. Without an extension the
    // file becomes a PNG: "photo." loses its bare dot, and ".png" counts as a stem, which makes it
    // ".png.png".
    const Row rows[] = {
        {"scan.PNG", "scan", "png", "scan.png", "png"},
        {"archive.tar.jpg", "archive.tar", "jpg", "archive.tar.jpg", "jpeg"},
        {".png", ".png", "png", ".png.png", "png"},
        {"photo", "photo", "png", "photo.png", "png"},
        {"photo.", "photo", "png", "photo.png", "png"},
    };
    ExportFixture fixture;
    ImageEditNotifier& notifier = fixture.editor.notifier();
    QList<ImageEditItem> items;
    for (const Row& row : rows) {
        items.append(fixture.item(row.name));
    }
    notifier.load(items, 10, false);
    for (int i = 0; i < items.size(); ++i) {
        notifier.select(i);
        // Makes each item an edited one; without a stroke it would pass through under its own
        // name.
        notifier.addStroke(exportStroke());
    }
    fixture.exportAll();
    const ImageEditState& state = fixture.editor.state();
    ASSERT_TRUE(state.exported) << (state.failure ? state.failure->message.toStdString() : "");
    for (int i = 0; i < items.size(); ++i) {
        const Row& row = rows[i];
        const EditedImage& edited = state.exported->at(i);
        // Here the running number equals the index, because all the images are written, in list
        // order.
        EXPECT_EQ(QFileInfo(edited.path).fileName(),
                  fixture.expectedName(row.fileStem, i, row.extension))
            << row.name.toStdString();
        EXPECT_EQ(edited.name, row.shownName) << row.name.toStdString();
        EXPECT_EQ(QImageReader(edited.path).format(), row.format) << row.name.toStdString();
    }
    EXPECT_EQ(*fixture.composites, int(items.size()));
}

TEST(ImageMarkupExportTest, TurnsGoToTheCompositeOnlyWithMarkup) {
    ExportFixture fixture;
    ImageEditNotifier& notifier = fixture.editor.notifier();
    notifier.load({fixture.item("turned.png", {40, 20}), fixture.item("sticker.png", {40, 20})}, 10,
                  false);
    // 2 is the aspect of the 40 × 20 picture before the turn. This first image gets nothing but
    // the turn.
    notifier.rotate(2);
    notifier.select(1);
    notifier.rotate(2);
    notifier.flipHorizontally();
    // Adding a sticker is a task of its own and has to end before the overlay can be checked; the
    // state's failure text is printed if the asset did not load.
    ASSERT_TRUE(runTask(notifier.addSticker("assets/images/stickers/original/done.webp")));
    ASSERT_EQ(fixture.editor.state().current()->overlays.size(), 1)
        << (fixture.editor.state().failure ? fixture.editor.state().failure->message.toStdString()
                                           : "");
    notifier.beginCropDrag();
    // The bottom edge moves from 1 to 0.5. The aspect is now that of the turned picture, 20 / 40.
    notifier.dragHandle(CropHandle::bottom, {0, -0.5}, 0.5);
    fixture.exportAll();

    const ImageEditState& state = fixture.editor.state();
    ASSERT_TRUE(state.exported);
    EXPECT_EQ(*fixture.composites, 1) << "a rotated-only image is not composited";
    // With markup present the composite is given the turn and the flip, so that only the crop
    // remains to be done afterwards.
    EXPECT_EQ(fixture.lastComposite->quarterTurns, 1);
    EXPECT_TRUE(fixture.lastComposite->flipHorizontal);
    EXPECT_TRUE(
        fixture.lastComposite->stickers.contains("assets/images/stickers/original/done.webp"));
    EXPECT_EQ(QImage(state.exported->at(0).path).size(), QSize(20, 40));
    // Composited turned (20 × 40), then only cropped to its upper half.
    EXPECT_EQ(QImage(state.exported->at(1).path).size(), QSize(20, 20));
}

TEST(ImageMarkupExportTest, AFailureStopsTheBatchAndKeepsTheEdits) {
    ExportFixture fixture;
    ImageEditNotifier& notifier = fixture.editor.notifier();
    ImageEditItem broken = fixture.item("broken.jpg");
    {
        // Replaces the valid JPEG that item() wrote. The inner scope closes the file, so the text
        // is on disk before the export reads it.
        QFile file(broken.path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("not an image at all");
    }
    notifier.load({fixture.item("a.jpg"), broken, fixture.item("c.jpg")}, 10, false);
    for (int i = 0; i < 3; ++i) {
        notifier.select(i);
        notifier.flipHorizontally();
    }
    fixture.exportAll();
    const ImageEditState& state = fixture.editor.state();
    // One bad file leaves the whole batch without a result, although a.jpg could be read.
    EXPECT_FALSE(state.exported);
    EXPECT_FALSE(state.isExporting);
    ASSERT_TRUE(state.failure);
    EXPECT_EQ(state.failure->message, "Unsupported image format");
    // seq goes up with each failure, which tells a second failure apart from the first: the next
    // export below gives 2.
    EXPECT_EQ(state.failure->seq, 1);
    // The flip and its undo step survive, so the user can drop the bad image and export again.
    EXPECT_TRUE(state.items.at(1).flipHorizontal);
    EXPECT_EQ(state.items.at(1).undoStack.size(), 1);

    // With markup the composite fails first, with the reader's text.
    notifier.select(1);
    notifier.addStroke(exportStroke());
    fixture.exportAll();
    ASSERT_TRUE(state.failure);
    EXPECT_EQ(state.failure->seq, 2);
    EXPECT_FALSE(state.failure->message.isEmpty());
    EXPECT_FALSE(state.exported);
}

TEST(ImageMarkupExportTest, ASecondExportWhileOneRunsDoesNothing) {
    ExportFixture fixture;
    ImageEditNotifier& notifier = fixture.editor.notifier();
    notifier.load({fixture.item("a.png")}, 10, false);
    notifier.addStroke(exportStroke());
    // The task starts running here, up to its first suspension, so isExporting is already set
    // before the event loop turns.
    TaskResult<void> first(notifier.exportImages());
    ASSERT_TRUE(fixture.editor.state().isExporting);
    auto second = runTask(notifier.exportImages());
    ASSERT_TRUE(second) << "returns at once";
    EXPECT_TRUE(fixture.editor.state().isExporting);
    spinEventsUntil([&] { return first.isDone(); });
    ASSERT_TRUE(first.isDone());
    // A second run would have composited the single image again and made this 2.
    EXPECT_EQ(*fixture.composites, 1);
    EXPECT_EQ(fixture.editor.state().exported->size(), 1);
}

TEST(ImageMarkupExportTest, ALinkAtTheTargetNameIsNotFollowed) {
    ExportFixture fixture;
    ImageEditNotifier& notifier = fixture.editor.notifier();
    notifier.load({fixture.item("photo.png")}, 10, false);
    notifier.flipHorizontally();
    const QString folder = appTemporaryDirectory();
    ASSERT_FALSE(folder.isEmpty());
    const QString target = fixture.dirs.filePath("elsewhere.png");
    {
        QFile victim(target);
        ASSERT_TRUE(victim.open(QIODevice::WriteOnly));
        victim.write("keep");
    }
    // The export's first file name can be foretold: the clock stands at its start and the number
    // is 0.
    const QString planted = QDir(folder).filePath(fixture.expectedName("photo", 0, "png"));
    ASSERT_TRUE(QFile::link(target, planted));
    fixture.exportAll();
    const ImageEditState& state = fixture.editor.state();
    // The occupied name makes the export fail; it neither writes through the link nor replaces
    // what it points to.
    EXPECT_FALSE(state.exported);
    ASSERT_TRUE(state.failure);
    QFile victim(target);
    ASSERT_TRUE(victim.open(QIODevice::ReadOnly));
    EXPECT_EQ(victim.readAll(), "keep");

    // The next try takes the next number and succeeds.
    fixture.exportAll();
    // The failed try used up number 0, so this one gets 1 and does not meet the link again.
    ASSERT_TRUE(state.exported);
    EXPECT_EQ(QFileInfo(state.exported->at(0).path).fileName(),
              fixture.expectedName("photo", 1, "png"));
}

TEST(ImageMarkupExportTest, WithoutAPrivateFolderNothingIsWritten) {
    TestDirs dirs;
    ImageMarkupServices services;
    services.temporaryFolder = [] { return QString(); };
    EditorHarness editor(services);
    const QString path = dirs.filePath("a.png");
    writeSolidImage(path, {8, 8}, Qt::red);
    editor.notifier().load({markupItem("a.png", path)}, 10, false);
    // An edit is needed here, since an untouched image would be passed through without a folder.
    editor.notifier().flipHorizontally();
    ASSERT_TRUE(runTask(editor.notifier().exportImages(), 20000));
    EXPECT_FALSE(editor.state().exported);
    EXPECT_FALSE(editor.state().isExporting);
    ASSERT_TRUE(editor.state().failure);
    EXPECT_FALSE(editor.state().failure->message.isEmpty());
}

TEST(ImageMarkupExportTest, ClosingDuringAnExportPublishesNothing) {
    ExportFixture fixture;
    ImageEditNotifier& notifier = fixture.editor.notifier();
    notifier.load({fixture.item("a.png", {400, 300})}, 10, false);
    notifier.addStroke(exportStroke());
    TaskResult<void> running(notifier.exportImages());
    // The export is still suspended here. From now on the notifier reference must not be used,
    // because closing lets the editor be disposed.
    fixture.editor.close();
    spinEventsUntil([&] { return running.isDone(); });
    ASSERT_TRUE(running.isDone());
    // The task still runs to its end, and does so without an error.
    EXPECT_FALSE(running.hasFailed());
    EXPECT_TRUE(QDir(appTemporaryDirectory()).entryList(QDir::Files).isEmpty())
        << "stopped before writing";
}

namespace {

// A minimal EXIF APP1 payload whose only tag is the orientation.
QByteArray exifWithOrientation(quint16 orientation) {
    // Big-endian header; its last number, 8, is the offset of the first directory, which follows
    // directly.
    QByteArray tiff("MM\x00\x2a\x00\x00\x00\x08", 8);
    tiff.append("\x00\x01", 2);         // one entry
    tiff.append("\x01\x12\x00\x03", 4); // Orientation, SHORT
    tiff.append("\x00\x00\x00\x01", 4); // count 1
    // A SHORT sits in the first two bytes of the four-byte value field, high byte first, and the
    // rest is padding: 6 becomes 00 06 00 00.
    tiff.append(char(orientation >> 8));
    tiff.append(char(orientation & 0xFF));
    tiff.append("\x00\x00", 2);
    tiff.append("\x00\x00\x00\x00", 4); // no next IFD
    return QByteArray("Exif\x00\x00", 6) + tiff;
}

} // namespace

TEST(ImageDisplaySizeTest, ReadsTheShownSizeOrTheReadersError) {
    TestDirs dirs;
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::gray);
    QByteArray jpeg;
    {
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "JPG");
    }
    // The QFile is closed when the lambda returns, so the bytes are on disk before the provider
    // opens the path.
    const auto write = [&dirs](const QString& name, const QByteArray& bytes) {
        const QString path = dirs.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    };
    struct Row {
        const char* name;
        QByteArray bytes;
        std::optional<QSizeF> size;
    };
    // Orientation 6 is a quarter turn and swaps 40 × 30 to 30 × 40; 3 is a half turn and keeps the
    // size. The truncated file has a PNG signature but ends before a size could be read.
    const Row rows[] = {
        {"plain.jpg", jpeg, QSizeF(40, 30)},
        {"turned.jpg", JpegExif::insert(jpeg, exifWithOrientation(6)), QSizeF(30, 40)},
        {"upside_down.jpg", JpegExif::insert(jpeg, exifWithOrientation(3)), QSizeF(40, 30)},
        {"text.jpg", "hello, not a picture", std::nullopt},
        {"empty.png", QByteArray(), std::nullopt},
        {"truncated.png", QByteArray("\x89PNG\r\n\x1a\n\x00\x00", 10), std::nullopt},
    };
    ProviderContainer container;
    for (const Row& row : rows) {
        const QString path = write(row.name, row.bytes);
        // The listener keeps the provider in use while the loop spins; size below is a reference
        // into the container.
        auto subscription =
            container.listen(imageDisplaySizeProvider(path), [](const AsyncValue<QSizeF>&) {});
        const ImageDisplaySizeNotifier& size = container.read(imageDisplaySizeProvider(path));
        // The wait gives up after 5 s without reporting it; the assertions below then fail because
        // the state is still loading.
        spinEventsUntil([&] { return !size.state().isLoading(); });
        if (row.size) {
            ASSERT_TRUE(size.state().hasValue()) << row.name;
            EXPECT_EQ(size.state().value(), *row.size) << row.name;
        } else {
            ASSERT_TRUE(size.state().hasError()) << row.name;
            EXPECT_FALSE(size.state().error().message.isEmpty()) << row.name;
        }
    }
}
