/*
 * Builds two gallery pages for writing messages: a side sheet with attachments next to the
 * attachment menus, and a column of compact composers. Both fill the widgets with made-up files in
 * different upload states. The side sheet gets its files directly through its parameters, while
 * the compact composers get theirs through a provider override that looks at the slug of the
 * requested key. Each page function keeps one static provider container, which outlives the page
 * and is shared by later builds of it.
 */
#include "gallery_section.h"

#include "common_widget/composer/attachment_menu_panel.h"
#include "common_widget/composer/composer_attachment_picker.h"
#include "common_widget/composer/composer_side_sheet.h"
#include "common_widget/rich_text/rich_text_controller.h"
#include "features/conversation/presentation/offered/message_input_widget_mobile.h"
#include "features/conversation/presentation/widgets/composer/mention_text_editing_controller.h"
#include "features/file_upload/presentation/offered/attachment_upload_notifier.h"
#include "features/file_upload/presentation/providers/file_upload_providers.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/ask_texts.h"
#include "shared/delta/quill_delta_parser.h"

#include "framework/state/provider_container.h"

#include <QDir>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStandardPaths>
#include <QTextDocument>
#include <QVBoxLayout>

namespace {

// A small picture in the temporary folder, so the tiles show real thumbnails.
QString samplePicture(const QString& name, QColor colour) {
    // The file name depends only on the given name, so "done" gives gallery_composer_done.png and
    // a later build writes over the same file instead of adding another.
    const QString path = QDir(QStandardPaths::writableLocation(QStandardPaths::TempLocation))
                             .filePath(QStringLiteral("gallery_composer_") + name + ".png");
    QImage image(140, 140, QImage::Format_ARGB32);
    image.fill(colour);
    QPainter painter(&image);
    painter.setBrush(colour.lighter(160));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QPointF(90, 50), 28, 28);
    painter.setBrush(colour.darker(150));
    painter.drawPolygon(QPolygonF({QPointF(0, 140), QPointF(60, 60), QPointF(140, 140)}));
    // Finishes the drawing before the image is saved, so the file holds the complete picture.
    painter.end();
    image.save(path);
    return path;
}

// Progress matters for the uploading samples only; completed, failed and pending files are made
// with the default 0, so the status and not the progress tells them apart.
UploadedFile sampleFile(const QString& id, const QString& path, UploadStatus status, qint64 size,
                        double progress = 0) {
    UploadedFile file;
    file.id = id;
    file.filePath = path;
    // Takes what follows the last slash: in "/tmp/minutes.docx" it is at index 4, so the name
    // starts at 5 and reads "minutes.docx". Without a slash, -1 + 1 gives 0 and the whole path is
    // kept.
    file.fileName = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    file.fileSize = size;
    file.uploadStatus = status;
    file.uploadProgress = progress;
    return file;
}

QWidget* composerSheetPage() {
    // Static, because the sheet is constructed with this container and is still in use after the
    // function has returned.
    static ProviderContainer container;
    auto* page = new QWidget;
    page->setMinimumSize(1060, 720);
    auto* layout = new QHBoxLayout(page);
    auto* controller = new RichTextController(
        QuillDeltaParser::plainTextDocument(QStringLiteral("Quarterly review\nNotes for the team, "
                                                           "with the photos from the site visit "
                                                           "attached.")),
        page);
    ComposerSideSheetParams params;
    params.controller = controller;
    params.header = galleryCaption(QStringLiteral("Channel: General"));
    params.editorHeader = new QLabel(QStringLiteral("Tags: review, site"));
    params.hintText = QStringLiteral("Write something...");
    // One picture for each of completed, uploading and failed. A QColor made from a plain number
    // ignores the alpha byte, so a value such as 0x4F46E5 is still opaque.
    params.images = {
        sampleFile(QStringLiteral("1"), samplePicture(QStringLiteral("done"), QColor(0x4F46E5)),
                   UploadStatus::completed, 120000),
        sampleFile(QStringLiteral("2"), samplePicture(QStringLiteral("up"), QColor(0x0EA5E9)),
                   UploadStatus::uploading, 90000, 0.4),
        sampleFile(QStringLiteral("3"), samplePicture(QStringLiteral("bad"), QColor(0x16A34A)),
                   UploadStatus::failed, 70000),
    };
    // Unlike the pictures above, these files are not created here; the paths only supply names.
    // The last entry has size 0 to show a file whose size is not known.
    params.files = {
        sampleFile(QStringLiteral("4"), QStringLiteral("/tmp/budget_2026_final_version.xlsx"),
                   UploadStatus::completed, 48230),
        sampleFile(QStringLiteral("5"), QStringLiteral("/tmp/site_report.pdf"),
                   UploadStatus::uploading, 1536000, 0.6),
        sampleFile(QStringLiteral("6"), QStringLiteral("/tmp/minutes.docx"), UploadStatus::failed,
                   20480),
        sampleFile(QStringLiteral("7"), QStringLiteral("/tmp/unknown_size.txt"),
                   UploadStatus::pending, 0),
    };
    auto* footer = new QWidget;
    auto* footerRow = new QHBoxLayout(footer);
    footerRow->setContentsMargins(0, 0, 0, 0);
    footerRow->addStretch(1);
    footerRow->addWidget(new QPushButton(QStringLiteral("Save draft")));
    footerRow->addWidget(new QPushButton(QStringLiteral("Release")));
    params.footer = footer;
    auto* sheet = new ComposerSideSheet(container, params);
    // Called once on a new sheet, so the page shows the picker in the state opposite to its
    // initial one.
    sheet->toggleEmojiPicker();
    sheet->setFixedWidth(620);
    layout->addWidget(sheet);

    auto* side = new QVBoxLayout;
    side->addWidget(galleryCaption(QStringLiteral("Desktop attachment menu")));
    auto* both = new AttachmentMenuPanel(page, true, true);
    // Freezes the size the panel has when its constructor returns. Otherwise the column would be
    // free to stretch or shrink it.
    both->setFixedSize(both->size());
    side->addWidget(both);
    side->addWidget(galleryCaption(QStringLiteral("Images only")));
    auto* imagesOnly = new AttachmentMenuPanel(page, true, false);
    imagesOnly->setFixedSize(imagesOnly->size());
    side->addWidget(imagesOnly);
    side->addWidget(galleryCaption(QStringLiteral("Mobile sheet")));
    auto* mobile = ComposerAttachmentPicker::buildMobileSheet(page);
    mobile->setAutoFillBackground(true);
    side->addWidget(mobile);
    side->addStretch(1);
    layout->addLayout(side);
    return page;
}

// The pending files of the gallery's compact composers: every key starting with "files"
// holds one file of each state.
class GalleryMobileUploads final : public AttachmentUploadNotifier {
public:
    // The key is kept because build receives only the Ref and has to choose its files by slug.
    explicit GalleryMobileUploads(const AttachmentUploadKey& key) : key_(key) {}

protected:
    AttachmentUploadState build(Ref&) override {
        AttachmentUploadState state;
        // Compares the start and not the whole slug, since the page appends its build number:
        // "files1" and "files2" both get the four files, while "empty1" gets an empty state.
        if (!key_.slug.startsWith(QLatin1String("files"))) {
            return state;
        }
        state.files = {
            sampleFile("m1", "/tmp/quarterly_report_2026.pdf", UploadStatus::completed, 48000),
            sampleFile("m2", "/tmp/site_photo.jpg", UploadStatus::uploading, 900000, 0.6),
            sampleFile("m3", "/tmp/budget.xlsx", UploadStatus::failed, 12000),
            sampleFile("m4", "/tmp/contract_draft_with_a_rather_long_name.docx",
                       UploadStatus::pending, 30000)};
        // Only the completed file has an uploaded id; the uploading, failed and pending ones have
        // no entry in this map.
        state.uploadedIds.insert(QStringLiteral("m1"), QStringLiteral("up-1"));
        return state;
    }

private:
    AttachmentUploadKey key_;
};

QWidget* mobileComposerPage() {
    // The override is fixed when the container is first made and serves later builds too. It
    // creates a separate notifier for the key it is given, so composers with different slugs do
    // not share files.
    static ProviderContainer container(
        {attachmentUploadNotifierProvider.overrideWith([](const AttachmentUploadKey& key) {
            return std::make_unique<GalleryMobileUploads>(key);
        })});
    // Counts the builds of this page during the run. It is needed because the static container
    // outlives the page: the first build uses "busy1", the second "busy2", and neither meets state
    // kept under the other's key.
    static int built = 0;
    // Each build gets keys of its own, so pages rendered one after another never share a
    // draft.
    const QString round = QString::number(++built);
    auto* page = new QWidget;
    page->setMinimumWidth(420);
    auto* column = new QVBoxLayout(page);
    column->setSpacing(10);
    // Appends one captioned composer to the column. It captures the locals by reference, so it may
    // only be called while this function is running.
    const auto composer = [&](const QString& caption, const QString& slug, bool busy,
                              const QString& text, bool expanded, QWidget* trailing) {
        column->addWidget(galleryCaption(caption));
        MessageInputMobileParams params;
        params.slug = slug + round;
        params.hintText = AppLocalizations::orEnglish(page).askTexts().ask_me_anything();
        params.enableMentions = false;
        params.isBusy = busy;
        params.trailing = trailing;
        // Set for every sample, although only the one marked busy is meant to show a stop control.
        params.onStop = [] {};
        auto* mobile = new MessageInputWidgetMobile(container, params, page);
        mobile->setMaximumWidth(420);
        // With no text the controller is left untouched, so the first sample stays as a new
        // composer looks.
        if (!text.isEmpty()) {
            mobile->textController()->setText(text);
        }
        if (expanded) {
            mobile->setExpanded(true);
        }
        column->addWidget(mobile);
    };
    composer(QStringLiteral("Empty: the hint, camera, attach and a disabled send"),
             QStringLiteral("empty"), false, {}, false, nullptr);
    composer(QStringLiteral("Files done, uploading, failed and waiting, with text"),
             QStringLiteral("files"), false, QStringLiteral("Summarise these for the board"), false,
             nullptr);
    // A plain label takes the place of a control supplied by the host; the other samples pass a
    // null pointer as trailing widget.
    auto* picker = new QLabel(QStringLiteral("Fast ▾"));
    composer(QStringLiteral("Busy: the host's control and stop"), QStringLiteral("busy"), true,
             QStringLiteral("What changed since Monday?"), false, picker);
    composer(QStringLiteral("Expanded"), QStringLiteral("expanded"), false,
             QStringLiteral("A longer question,\nwritten over\nseveral lines."), true, nullptr);
    column->addStretch(1);
    return page;
}

} // namespace

QList<GallerySection> composerGallerySections() {
    return {
        {QStringLiteral("composer"), QStringLiteral("Composer side sheet and attachment picker"),
         composerSheetPage},
        {QStringLiteral("composer_mobile"), QStringLiteral("Compact composer"), mobileComposerPage},
    };
}
