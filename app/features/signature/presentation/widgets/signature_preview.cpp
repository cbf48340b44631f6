/*
 * Shows a template body read-only, either as a widget or painted into another painter at a chosen
 * width. The stored string becomes a document held by a controller, which is replaced as a whole
 * when the content changes. Height follows from laying that document out at the asked width.
 * Layout changes, such as an image arriving, are passed on as contentChanged so that an owner can
 * measure again.
 */
#include "features/signature/presentation/widgets/signature_preview.h"

#include "common_widget/rich_text/rich_text_controller.h"
#include "common_widget/rich_text/rich_text_styles.h"
#include "features/signature/presentation/widgets/signature_image_embed.h"
#include "shared/delta/quill_delta_parser.h"
#include "shared/delta/rich_text_document.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"

#include <QAbstractTextDocumentLayout>
#include <QEvent>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPainter>
#include <QTextDocument>

SignaturePreview::SignaturePreview(ProviderContainer& container, QString content, QWidget* parent)
    : QWidget(parent), container_(container), content_(std::move(content)) {
    setAttribute(Qt::WA_TranslucentBackground);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    rebuild();
}

SignaturePreview::~SignaturePreview() = default;

RichTextDocument SignaturePreview::documentOf(const QString& content) {
    if (content.isEmpty()) {
        return RichTextDocument();
    }
    QJsonParseError error;
    const QJsonDocument decoded = QJsonDocument::fromJson(content.toUtf8(), &error);
    // A body that does not parse, or parses to something other than an array, is shown literally
    // as plain text.
    if (error.error != QJsonParseError::NoError || !decoded.isArray()) {
        return QuillDeltaParser::plainTextDocument(content);
    }
    return QuillDeltaParser::documentFromOps(decoded.array());
}

void SignaturePreview::setContent(const QString& content) {
    // Equal content keeps the existing controller along with its layout and embed views.
    if (content == content_) {
        return;
    }
    content_ = content;
    rebuild();
}

void SignaturePreview::rebuild() {
    // The old controller is kept until the new one is in place and deleted afterwards, so
    // controller_ never points at a deleted object.
    RichTextController* old = controller_;
    controller_ = new RichTextController(documentOf(content_), this);
    controller_->setReadOnly(true);
    controller_->addEmbedBuilders({SignatureImageEmbedBuilder::builder(container_, false)});
    // Styles go in before the layout is watched, so this first styling does not emit
    // contentChanged.
    applyStyles();
    QAbstractTextDocumentLayout* layout = controller_->textDocument()->documentLayout();
    connect(layout, &QAbstractTextDocumentLayout::update, this, [this] {
        updateGeometry();
        update();
        emit contentChanged();
    });
    delete old;
    updateGeometry();
    update();
}

void SignaturePreview::applyStyles() {
    const AppThemeData& theme = ThemeController::themeOf(this);
    RichTextStyles styles = RichTextStyles::defaultsFor(theme);
    QTextCharFormat body;
    body.setProperty(QTextFormat::FontPixelSize, fontPixelSize);
    // Proportional line height is a percentage, so a factor of 1.5 would be stored as 150.
    body.setProperty(QTextFormat::LineHeight, lineHeight * 100.0);
    body.setProperty(QTextFormat::LineHeightType, int(QTextBlockFormat::ProportionalHeight));
    styles = styles.withBlocks(quillBodyStyles(styles.blocks, body));
    controller_->setStyles(styles);
    QTextDocument* document = controller_->textDocument();
    // Qt gives a document a margin by default. At zero, text starts at the widget's edge and the
    // measured height holds content alone.
    document->setDocumentMargin(0);
}

QString SignaturePreview::plainText() const {
    return controller_->plainText();
}

int SignaturePreview::contentHeightFor(int width) const {
    QTextDocument* document = controller_->textDocument();
    // Measuring changes the document's text width even though the method is const, so the last
    // width asked for stays set. Rounding up keeps a fractional height such as 40.2 from cutting
    // the last line: it becomes 41.
    document->setTextWidth(width);
    return qCeil(document->size().height());
}

int SignaturePreview::heightForWidth(int width) const {
    return contentHeightFor(width);
}

QSize SignaturePreview::sizeHint() const {
    // Before the widget has a width, 320 stands in so that a height can be computed at all.
    const int width = this->width() > 0 ? this->width() : 320;
    return QSize(width, contentHeightFor(width));
}

void SignaturePreview::paintAt(QPainter& painter, int width) {
    QTextDocument* document = controller_->textDocument();
    // The width is set again because a measurement for another width may have come in between.
    document->setTextWidth(width);
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette = palette();
    // Takes the text colour from the theme at each paint. Drawing starts at the painter's origin,
    // so a caller moves the painter to the wanted place first.
    context.palette.setColor(QPalette::Text, ThemeController::themeOf(this).colorScheme.onSurface);
    painter.save();
    document->documentLayout()->draw(&painter, context);
    painter.restore();
}

void SignaturePreview::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintAt(painter, width());
}

void SignaturePreview::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Styles are derived from the theme when applied, so a palette or style change must apply them
    // again; a repaint alone would keep the old ones.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange) {
        applyStyles();
        update();
    }
}
