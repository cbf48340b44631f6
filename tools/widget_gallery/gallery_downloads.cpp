/*
 * Builds one gallery page listing three fixed attachments, each with its own download control. The
 * page settles the base address first, then turns every table entry into an Attachment and gives
 * it to an indicator. The indicators and the host around them work over the same static container,
 * so rebuilding the page does not start with fresh state.
 */
#include "gallery_section.h"

#include "features/attachment/domain/entities/attachment.h"
#include "features/attachment/presentation/offered/attachment_download_indicator.h"
#include "features/attachment/presentation/widgets/download_outcome_host.h"
#include "framework/state/provider_container.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// Files the development backend always serves (tools/dev_backend): the 50 MiB one is
// throttled, so a download can be paused, the program quit and the download resumed.
struct GalleryFile {
    const char* id;
    const char* name;
    AttachmentType type;
};
constexpr GalleryFile kGalleryFiles[] = {
    {"sample-50mb", "site-survey.zip", AttachmentType::file},
    {"sample-invoice", "invoice-march.pdf", AttachmentType::file},
    {"sample-voice", "voice-note.m4a", AttachmentType::audio},
};

// Reads the variable anew on each call; unset and empty both give the local default.
QString galleryFilesBase() {
    const QString base = qEnvironmentVariable("DEFAULT_URL");
    return base.isEmpty() ? QStringLiteral("http://127.0.0.1:8080") : base;
}

// One container for the program: downloads and records outlive the page.
ProviderContainer& galleryContainer() {
    static ProviderContainer container;
    return container;
}

QWidget* downloadsPage() {
    // A value set from outside wins. The default is written back before the container is first
    // used here, so code that reads the variable later sees the same base as the URLs built below.
    if (qEnvironmentVariableIsEmpty("DEFAULT_URL")) {
        qputenv("DEFAULT_URL", galleryFilesBase().toUtf8());
    }
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(14);
    auto* intro = new QLabel(QStringLiteral("Attachments of the development backend (%1). Tap a "
                                            "control to download, pause, resume or reveal.")
                                 .arg(galleryFilesBase()));
    intro->setWordWrap(true);
    layout->addWidget(intro);
    for (const GalleryFile& file : kGalleryFiles) {
        Attachment attachment;
        attachment.id = QString::fromLatin1(file.id);
        attachment.type = file.type;
        attachment.fileName = QString::fromLatin1(file.name);
        // For the second entry this gives the base followed by
        // /dev-files/sample-invoice/invoice-march.pdf. The two-argument arg() fills both places in
        // one pass, so a percent sign in the id is not taken for a marker.
        attachment.fileUrl =
            galleryFilesBase() +
            QStringLiteral("/dev-files/%1/%2").arg(attachment.id, *attachment.fileName);
        auto* row = new QHBoxLayout;
        row->addWidget(new QLabel(*attachment.fileName));
        row->addStretch();
        row->addWidget(new AttachmentDownloadIndicator(galleryContainer(), attachment,
                                                       QColor(0x37, 0x41, 0x51)));
        layout->addLayout(row);
    }
    layout->addStretch();
    // The host is built around the column and is what the caller receives, not the column.
    auto* host = new DownloadOutcomeHost(&galleryContainer(), column);
    host->setMinimumSize(420, 220);
    host->setAutoFillBackground(true);
    return host;
}

} // namespace

QList<GallerySection> downloadsGallerySections() {
    return {{QStringLiteral("downloads"), QStringLiteral("Attachment downloads"), downloadsPage}};
}
