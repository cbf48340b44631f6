/*
 * Builds one gallery page with the parts that can appear inside a message bubble: text, a link
 * card, a file row, pictures, an unsent stack, mosaics and placeholders for missing files. The
 * messages and attachments are made up in place, and the pictures are generated into the temporary
 * folder the first time they are needed. Each sample is wrapped by captioned and put into a fixed
 * cell of a grid of three rows and three columns. The widgets that need a provider container share
 * a single static one.
 */
#include "gallery_section.h"

// The content's header hands out pointers to these, so this page needs them whole.
#include "common_widget/buttons/copy_action_button.h"
#include "common_widget/delta_content/delta_content.h"
#include "features/conversation/presentation/widgets/attachments/link_preview_card.h"
#include "shared/theme/message_row_look.h"

#include "features/conversation/presentation/offered/file_message_widget.h"
#include "features/conversation/presentation/offered/image_message_widget.h"
#include "features/conversation/presentation/offered/sending_attachment_stack.h"
#include "features/conversation/presentation/widgets/attachments/image_attachment_mosaic.h"
#include "features/conversation/presentation/widgets/attachments/link_preview_card.h"
#include "features/conversation/presentation/widgets/attachments/missing_attachment_placeholder.h"
#include "features/conversation/presentation/widgets/bubble/chat_report_message_bubble_content.h"
#include "features/conversation/presentation/widgets/bubble/message_bubble_shell.h"

#include "framework/state/provider_container.h"

#include <QDir>
#include <QGridLayout>
#include <QImage>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>
#include <QStandardPaths>

namespace {

// The container is built on the first call and destroyed at program exit. Widgets are given a
// reference to it, so they must be gone by then.
ProviderContainer& bubbleGalleryContainer() {
    static ProviderContainer container;
    return container;
}

// Local pictures in soft colours, written once, so the page needs no server.
Attachment galleryPicture(int index) {
    // The colour is picked with index % 5, so index 6 would reuse the second one. A negative index
    // would give a negative remainder and read outside the array.
    static const QColor colours[] = {QColor(0x7C, 0x9E, 0xF0), QColor(0xF0, 0xA2, 0x7C),
                                     QColor(0x86, 0xD1, 0x9A), QColor(0xC8, 0x8B, 0xE0),
                                     QColor(0xF2, 0xD0, 0x6B)};
    const QString path = QDir(QStandardPaths::writableLocation(QStandardPaths::TempLocation))
                             .filePath(QStringLiteral("bubble_gallery_%1.png").arg(index));
    // An existing file is reused, also from an earlier run. After a change to the colours or the
    // size, the old pictures stay in use until they are removed from the temporary folder.
    if (!QFile::exists(path)) {
        // A new QImage of this size has undefined pixels. The fill below covers the whole
        // rectangle, so none of them reach the file.
        QImage image(480, 360, QImage::Format_RGB32);
        QPainter painter(&image);
        QLinearGradient gradient(0, 0, 480, 360);
        gradient.setColorAt(0, colours[index % 5]);
        // A factor of 160 divides the brightness by 1.6, so the picture runs from the soft colour
        // at the top left to a darker shade of it at the bottom right.
        gradient.setColorAt(1, colours[index % 5].darker(160));
        painter.fillRect(image.rect(), gradient);
        // Painting has to be finished before the image is saved, because the painter would
        // otherwise still be active on it.
        painter.end();
        image.save(path);
    }
    Attachment picture;
    picture.id = QStringLiteral("gallery-picture-%1").arg(index);
    picture.type = AttachmentType::image;
    picture.fileName = QStringLiteral("picture-%1.png").arg(index);
    // Both the address and the local path name the same file, so a widget finds the picture
    // whichever of the two it reads.
    picture.fileUrl = path;
    picture.localPath = path;
    return picture;
}

// The control is aligned to the top left so that it keeps its own preferred size and is not
// stretched to the cell. The layout makes the box the parent of both the label and the control.
QWidget* captioned(const QString& caption, QWidget* control) {
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    auto* label = new QLabel(caption);
    // The font is copied, changed and set again, so the label keeps its inherited family and
    // weight and differs in pixel size alone.
    QFont font = label->font();
    font.setPixelSize(11);
    label->setFont(font);
    layout->addWidget(label);
    layout->addWidget(control, 0, Qt::AlignLeft | Qt::AlignTop);
    layout->addStretch();
    return box;
}

// The content as a bubble being selected holds it: a column of a pane, which paints its parts.
QWidget* contentOf(const QString& id, const QString& text, bool seeMore = false) {
    ChatMessage message;
    message.id = id;
    message.content = text;
    message.seeMore = seeMore;
    message.createdAt = QDateTime::currentDateTimeUtc();
    ChatReportMessageBubble::Params params;
    params.message = message;
    params.slug = QStringLiteral("gallery");
    // An empty callback gives the sample with seeMore set something to call.
    params.onSeeMore = [] {};
    auto* pane = new MessageElementPane;
    auto* column = new QVBoxLayout(pane);
    column->setContentsMargins(0, 0, 0, 0);
    auto* content = new ChatReportMessageBubbleContent(bubbleGalleryContainer(), pane);
    // The content is told its column and pane first and receives the message afterwards.
    content->placeIn(column, pane);
    content->setInputs(params, false, {});
    // The pane is aligned left by captioned and would otherwise take its preferred width. Fixing
    // it at 300 settles where the text wraps.
    pane->setFixedWidth(300);
    return pane;
}

// Cells are given as literal row and column numbers, without a running counter, so a new sample
// needs a free cell or the later ones must be renumbered.
QWidget* bubbleContentPage() {
    ProviderContainer& container = bubbleGalleryContainer();
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    grid->setContentsMargins(24, 24, 24, 24);
    grid->setHorizontalSpacing(28);
    grid->setVerticalSpacing(20);

    grid->addWidget(captioned(QStringLiteral("Text with a mention and a link"),
                              contentOf(QStringLiteral("g1"),
                                        QStringLiteral("Morning @[Ann](u3)! The plan is at "
                                                       "https://example.com/plan"))),
                    0, 0);
    // The text is a JSON list of insert operations. A list attribute belongs to the newline that
    // ends a line, so Budget and Hiring become bullets while Agenda stays a plain line. The
    // adjacent raw strings are joined into one literal, and the final true marks the message as
    // shortened.
    grid->addWidget(
        captioned(QStringLiteral("Delta with a list, shortened by the server"),
                  contentOf(QStringLiteral("g2"),
                            QStringLiteral(R"([{"insert":"Agenda\n"},{"insert":"Budget"},)"
                                           R"({"insert":"\n","attributes":{"list":"bullet"}},)"
                                           R"({"insert":"Hiring"},)"
                                           R"({"insert":"\n","attributes":{"list":"bullet"}}])"),
                            true)),
        0, 1);

    LinkPreview preview;
    preview.url = QStringLiteral("https://example.com/plan");
    preview.title = QStringLiteral("Quarterly plan");
    preview.description = QStringLiteral("Goals, owners and dates for the next three months.");
    preview.siteName = QStringLiteral("Example Docs");
    // The card is a painted part of a bubble's content: shown here as its layout draws it.
    auto* card = new QLabel;
    // The look is taken from the label, which therefore has to exist before the layout is
    // computed. The layout in turn gives the size of the pixmap, the drawing and the accessible
    // name.
    const LinkCardLayout cardLayout(preview, LinkPreviewCard::maxWidthPx, MessageRowLook::of(card));
    QPixmap cardPicture(cardLayout.size());
    // A new pixmap has undefined content, so it is cleared first. Whatever the card does not paint
    // stays transparent.
    cardPicture.fill(Qt::transparent);
    {
        // The inner block destroys the painter, which ends the painting before the label is given
        // the pixmap.
        QPainter painter(&cardPicture);
        cardLayout.paint(painter, QPoint(0, 0));
    }
    card->setPixmap(cardPicture);
    // The label holds just a picture, so a screen reader would find no text in it without this
    // name.
    card->setAccessibleName(cardLayout.accessibleName());
    grid->addWidget(captioned(QStringLiteral("Link card"), card), 0, 2);

    // The path on the device is left unset and only the upload address is given, unlike the
    // attachments from galleryPicture, which have both.
    FileMessageWidget::Inputs file;
    file.attachment.id = QStringLiteral("gallery-file");
    file.attachment.type = AttachmentType::file;
    file.attachment.fileName = QStringLiteral("invoice-march.pdf");
    file.attachment.fileUrl = QStringLiteral("uploads/invoice-march.pdf");
    file.attachment.size = 482'113;
    grid->addWidget(captioned(QStringLiteral("File row"), new FileMessageWidget(container, file)),
                    1, 0);

    ImageMessageWidget::Inputs single;
    single.attachment = galleryPicture(0);
    grid->addWidget(captioned(QStringLiteral("Picture"), new ImageMessageWidget(container, single)),
                    1, 1);

    QList<Attachment> sending{galleryPicture(1), galleryPicture(2), galleryPicture(3),
                              galleryPicture(4)};
    grid->addWidget(captioned(QStringLiteral("Being sent (4 pictures)"),
                              new SendingAttachmentStack(container, sending)),
                    1, 2);

    // The mosaic of 3 uses pictures 0 to 2 and goes into column 0; the mosaic of 5 uses pictures 0
    // to 4 and goes into column 1. A further count would also land in column 1, on top of the
    // second mosaic.
    for (const int count : {3, 5}) {
        ImageAttachmentMosaic::Inputs mosaic;
        for (int i = 0; i < count; ++i) {
            mosaic.images << galleryPicture(i);
        }
        mosaic.isOwn = true;
        auto* control = new ImageAttachmentMosaic(container, mosaic);
        // The size is fixed at the hint the control reports once it has its pictures, so the grid
        // cannot stretch or squeeze it.
        control->setFixedSize(control->sizeHint());
        grid->addWidget(captioned(QStringLiteral("Mosaic of %1").arg(count), control), 2,
                        count == 3 ? 0 : 1);
    }

    ChatMessage missing;
    missing.id = QStringLiteral("g-missing");
    missing.messageType = MessageType::file;
    // The message is dated thirty days back, unlike the text samples, which are stamped with the
    // current time.
    missing.createdAt = QDateTime::currentDateTimeUtc().addDays(-30);
    auto* missingBox = new QWidget;
    auto* missingColumn = new QVBoxLayout(missingBox);
    missingColumn->setContentsMargins(0, 0, 0, 0);
    missingColumn->addWidget(new MissingAttachmentPlaceholder(container, missing));
    // The same message is changed and used again, so the first placeholder is built from a file
    // message and the second from an image message with the same id and date.
    missing.messageType = MessageType::image;
    missingColumn->addWidget(new MissingAttachmentPlaceholder(container, missing));
    grid->addWidget(captioned(QStringLiteral("Missing files"), missingBox), 2, 2);
    return page;
}

} // namespace

QList<GallerySection> bubbleContentGallerySections() {
    return {
        {QStringLiteral("bubble_content"), QStringLiteral("Message content"), bubbleContentPage}};
}
