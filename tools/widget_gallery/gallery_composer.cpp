#include "gallery_section.h"

#include "common_widget/composer/attachment_menu_panel.h"
#include "common_widget/composer/composer_attachment_picker.h"
#include "common_widget/composer/composer_side_sheet.h"
#include "common_widget/rich_text/rich_text_controller.h"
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

QLabel* composerCaption(const QString& text) {
    auto* label = new QLabel(text);
    label->setStyleSheet(QStringLiteral("font-weight: 600;"));
    return label;
}

// A small picture in the temporary folder, so the tiles show real thumbnails.
QString samplePicture(const QString& name, QColor colour) {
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
    painter.end();
    image.save(path);
    return path;
}

UploadedFile sampleFile(const QString& id, const QString& path, UploadStatus status, qint64 size,
                        double progress = 0) {
    UploadedFile file;
    file.id = id;
    file.filePath = path;
    file.fileName = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    file.fileSize = size;
    file.uploadStatus = status;
    file.uploadProgress = progress;
    return file;
}

QWidget* composerSheetPage() {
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
    params.header = composerCaption(QStringLiteral("Channel: General"));
    params.editorHeader = new QLabel(QStringLiteral("Tags: review, site"));
    params.hintText = QStringLiteral("Write something...");
    params.images = {
        sampleFile(QStringLiteral("1"), samplePicture(QStringLiteral("done"), QColor(0x4F46E5)),
                   UploadStatus::completed, 120000),
        sampleFile(QStringLiteral("2"), samplePicture(QStringLiteral("up"), QColor(0x0EA5E9)),
                   UploadStatus::uploading, 90000, 0.4),
        sampleFile(QStringLiteral("3"), samplePicture(QStringLiteral("bad"), QColor(0x16A34A)),
                   UploadStatus::failed, 70000),
    };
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
    sheet->toggleEmojiPicker();
    sheet->setFixedWidth(620);
    layout->addWidget(sheet);

    auto* side = new QVBoxLayout;
    side->addWidget(composerCaption(QStringLiteral("Desktop attachment menu")));
    auto* both = new AttachmentMenuPanel(page, true, true);
    both->setFixedSize(both->size());
    side->addWidget(both);
    side->addWidget(composerCaption(QStringLiteral("Images only")));
    auto* imagesOnly = new AttachmentMenuPanel(page, true, false);
    imagesOnly->setFixedSize(imagesOnly->size());
    side->addWidget(imagesOnly);
    side->addWidget(composerCaption(QStringLiteral("Mobile sheet")));
    auto* mobile = ComposerAttachmentPicker::buildMobileSheet(page);
    mobile->setAutoFillBackground(true);
    side->addWidget(mobile);
    side->addStretch(1);
    layout->addLayout(side);
    return page;
}

} // namespace

QList<GallerySection> composerGallerySections() {
    return {
        {QStringLiteral("composer"), QStringLiteral("Composer side sheet and attachment picker"),
         composerSheetPage},
    };
}
