/*
 * Shows a list of attachments as a column under a heading, in the order given. The constructor
 * passes each item to the static buildAttachment, which picks a widget by attachment type and can
 * also be called without a section. The widgets are built once from the list, so a changed list
 * needs a new section.
 */
#include "features/conversation/presentation/core_memory/widgets/core_memory_attachments_section.h"

#include "features/conversation/presentation/offered/file_message_widget.h"
#include "features/conversation/presentation/offered/image_message_widget.h"
#include "features/conversation/presentation/widgets/attachments/audio_attachment_widget.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {
// Added after each item, the last one included: two attachments give heading, 6, first, 8, second,
// 8.
constexpr int kGapAfterAttachment = 8;
} // namespace

CoreMemoryAttachmentsSection::CoreMemoryAttachmentsSection(ProviderContainer& container,
                                                           QString title,
                                                           QList<AttachmentModel> attachments,
                                                           QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("coreMemoryAttachmentsSection"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    const AppThemeData& theme = ThemeController::themeOf(parent ? parent : this);
    auto* heading = new QLabel(title, this);
    heading->setObjectName(QStringLiteral("coreMemoryAttachmentsTitle"));
    QFont font = heading->font();
    font.setPointSizeF(11);
    font.setWeight(QFont::DemiBold);
    heading->setFont(font);
    QPalette palette = heading->palette();
    // WindowText is the palette role a QLabel draws its text with, so only the heading's text
    // colour changes.
    palette.setColor(QPalette::WindowText, theme.colorScheme.onSurfaceVariant());
    heading->setPalette(palette);
    column->addWidget(heading);
    column->addSpacing(6);
    for (const AttachmentModel& attachment : attachments) {
        // Left alignment keeps each view at its own preferred width; without it the column would
        // stretch the view across the section.
        column->addWidget(buildAttachment(container, attachment, this), 0, Qt::AlignLeft);
        column->addSpacing(kGapAfterAttachment);
    }
}

// Pictures and voice clips get their own widgets, and everything else becomes a file card, video
// included. The result belongs to the given parent, but placing it in a layout is up to the
// caller.
QWidget* CoreMemoryAttachmentsSection::buildAttachment(ProviderContainer& container,
                                                       const Attachment& attachment,
                                                       QWidget* parent) {
    switch (attachment.type) {
    case AttachmentType::image:
        return new ImageMessageWidget(
            container, ImageMessageWidget::Inputs{.attachment = attachment, .isOwn = false},
            parent);
    case AttachmentType::audio:
        return new AudioAttachmentWidget(container, attachment, false, std::nullopt, parent);
    // The remaining types are listed instead of using a default, so compilers that check enum
    // switches can point out a newly added type. A value outside the enum still ends at the file
    // card below.
    case AttachmentType::file:
    case AttachmentType::video:
    case AttachmentType::unknown:
        break;
    }
    return new FileMessageWidget(
        container, FileMessageWidget::Inputs{.attachment = attachment, .isOwn = false}, parent);
}
