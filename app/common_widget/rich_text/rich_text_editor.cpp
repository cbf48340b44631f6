/*
 * Shows a controller's document in a QTextEdit and keeps the widget's cursor and the controller's
 * selection equal. Cursor moves go out through pushSelection, controller changes come in through
 * syncFromController, and syncing_ keeps the second from setting off the first. Typing acts on the
 * shared document directly, while pasted content is handed to the controller. Copying offers both
 * plain text and delta operations, and an empty document gets a placeholder painted over it.
 */
#include "common_widget/rich_text/rich_text_editor.h"

#include "common_widget/rich_text/rich_text_bridge.h"
#include "common_widget/rich_text/rich_text_controller.h"
#include "shared/delta/quill_delta_parser.h"
#include "shared/theme/theme_controller.h"

#include <QJsonDocument>

#include <QAbstractTextDocumentLayout>
#include <QEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>

RichTextEditor::RichTextEditor(RichTextController* controller, QWidget* parent)
    : QTextEdit(parent), controller_(controller) {
    setFrameShape(QFrame::NoFrame);
    // The host draws the box around it; the field's own outline and padding go.
    setStyleSheet(QStringLiteral("QTextEdit, QTextEdit:focus { border: none; padding: 0px;"
                                 " background: transparent; }"));
    setAcceptRichText(false);
    setTabChangesFocus(false);
    setLineWrapMode(QTextEdit::WidgetWidth);
    viewport()->setCursor(Qt::IBeamCursor);
    viewport()->setAutoFillBackground(false);
    setAutoFillBackground(false);
    setDocument(controller->textDocument());
    // The document's layout exists now; embeds draw through it.
    RichTextEmbedHandler::install(controller->textDocument(), {});
    // The signal connected below tells only of later changes, so the current state is taken over
    // here.
    setReadOnly(controller->isReadOnly());
    // Connected after setDocument, so nothing the widget emits while taking the document over
    // reaches the controller and replaces its selection. The closing syncFromController then
    // brings that selection in.
    connect(this, &QTextEdit::cursorPositionChanged, this, &RichTextEditor::pushSelection);
    connect(this, &QTextEdit::selectionChanged, this, &RichTextEditor::pushSelection);
    connect(controller, &RichTextController::selectionChanged, this,
            &RichTextEditor::syncFromController);
    connect(controller, &RichTextController::typingAttributesChanged, this,
            &RichTextEditor::syncFromController);
    connect(controller, &RichTextController::readOnlyChanged, this, [this](bool readOnly) {
        setReadOnly(readOnly);
        viewport()->update();
    });
    // The placeholder depends on the content, so the whole viewport is repainted when the document
    // changes, not just the edited line.
    connect(controller, &RichTextController::documentChanged, viewport(),
            qOverload<>(&QWidget::update));
    connect(&ThemeController::instance(), &ThemeController::themeChanged, this,
            &RichTextEditor::applyTheme);
    syncFromController();
}

RichTextEditor::~RichTextEditor() = default;

void RichTextEditor::setPlaceholder(const QString& text) {
    placeholder_ = text;
    setAccessibleDescription(text);
    viewport()->update();
}

bool RichTextEditor::isShowingPlaceholder() const {
    // An empty document has length 1 for its closing block end. A lone embed or a second empty
    // line makes it 2 and hides the placeholder.
    return !placeholder_.isEmpty() && controller_ && controller_->length() <= 1;
}

void RichTextEditor::setEditorStyles(const RichTextStyles& styles) {
    // From here on applyTheme leaves the styles alone. They are stored on the controller, so every
    // editor showing the same document changes its look with this one.
    customStyles_ = true;
    if (controller_) {
        controller_->setStyles(styles);
    }
    viewport()->update();
}

void RichTextEditor::addEmbedBuilders(const QList<EmbedBuilder>& builders) {
    if (controller_) {
        controller_->addEmbedBuilders(builders);
    }
}

void RichTextEditor::setEditorPadding(const QMargins& padding) {
    setViewportMargins(padding);
}

void RichTextEditor::applyTheme() {
    if (!controller_) {
        return;
    }
    if (!customStyles_) {
        controller_->setStyles(RichTextStyles::defaultsFor(ThemeController::themeOf(this)));
    }
    // Done with custom styles as well, since the embeds' cached drawings would otherwise outlast
    // the theme they were made under.
    if (RichTextEmbedHandler* handler = RichTextEmbedHandler::of(controller_->textDocument())) {
        handler->clearCache();
    }
    viewport()->update();
}

void RichTextEditor::pushSelection() {
    if (syncing_ || !controller_) {
        return;
    }
    const QTextCursor cursor = textCursor();
    controller_->updateSelectionFromView(cursor.anchor(), cursor.position());
    // Called even though a changed selection already triggers it through the signal. After a typed
    // letter the controller's cursor has moved along by itself, so setSelection finds equal
    // offsets and stays silent, yet the typing format still has to be renewed.
    syncFromController();
}

void RichTextEditor::syncFromController() {
    if (!controller_ || syncing_) {
        return;
    }
    // setTextCursor emits the cursor signals at once; while this is set, pushSelection ignores
    // them.
    syncing_ = true;
    QTextCursor cursor = textCursor();
    if (cursor.anchor() != controller_->selectionBase() ||
        cursor.position() != controller_->selectionExtent()) {
        // The base goes first and becomes the anchor, so a backward selection keeps its direction.
        cursor.setPosition(controller_->selectionBase());
        cursor.setPosition(controller_->selectionExtent(), QTextCursor::KeepAnchor);
        setTextCursor(cursor);
    }
    if (!cursor.hasSelection()) {
        // What is typed next carries the controller's typing attributes, never
        // an embed's object format.
        setCurrentCharFormat(rich_text_bridge::charFormatFor(
            controller_->typingAttributes(), rich_text_bridge::lineAttributes(cursor.block()),
            controller_->styles()));
    }
    syncing_ = false;
}

void RichTextEditor::keyPressEvent(QKeyEvent* event) {
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        (event->modifiers() & Qt::ShiftModifier)) {
        // A soft line break has no place in the document model: a new line.
        QKeyEvent plain(event->type(), event->key(), event->modifiers() & ~Qt::ShiftModifier,
                        event->text(), event->isAutoRepeat(), ushort(event->count()));
        QTextEdit::keyPressEvent(&plain);
        event->setAccepted(plain.isAccepted());
        return;
    }
    QTextEdit::keyPressEvent(event);
}

void RichTextEditor::focusInEvent(QFocusEvent* event) {
    QTextEdit::focusInEvent(event);
    // A focused editor shows a caret: the document has a selection from now on.
    if (controller_) {
        const QTextCursor cursor = textCursor();
        controller_->updateSelectionFromView(cursor.anchor(), cursor.position());
    }
}

bool RichTextEditor::canInsertFromMimeData(const QMimeData* source) const {
    // Delta operations are enough on their own, without a text version beside them.
    return source && (source->hasText() || source->hasFormat(QString::fromLatin1(kDeltaMimeType)));
}

QMimeData* RichTextEditor::createMimeDataFromSelection() const {
    auto* mime = new QMimeData;
    if (!controller_) {
        return mime;
    }
    // plainText has one character per document position, so selection offsets cut it directly.
    // Embeds survive only in the delta data: copying "a", an embed and "b" gives the text "ab" and
    // operations that include the embed.
    QString text = controller_->plainText().mid(
        controller_->selectionStart(), controller_->selectionEnd() - controller_->selectionStart());
    text.remove(QChar::ObjectReplacementCharacter);
    mime->setText(text);
    mime->setData(QString::fromLatin1(kDeltaMimeType),
                  QJsonDocument(controller_->selectedOps()).toJson(QJsonDocument::Compact));
    return mime;
}

void RichTextEditor::insertFromMimeData(const QMimeData* source) {
    if (!controller_ || !source || controller_->isReadOnly()) {
        return;
    }
    const QString deltaType = QString::fromLatin1(kDeltaMimeType);
    if (source->hasFormat(deltaType)) {
        const QJsonDocument ops = QJsonDocument::fromJson(source->data(deltaType));
        // Data that does not parse to an array of delta operations falls through to the plain text
        // below.
        if (ops.isArray() && QuillDeltaParser::isDeltaOps(ops.array())) {
            controller_->insertOps(ops.array());
            ensureCursorVisible();
            return;
        }
    }
    QString text = source->text();
    // Pasted text is plain: no stray object characters or soft breaks.
    text.remove(QChar::ObjectReplacementCharacter);
    text.replace(QChar::LineSeparator, u'\n');
    text.replace(QChar::ParagraphSeparator, u'\n');
    // Has to come before the single "\r" is replaced; otherwise "a\r\nb" would become "a\n\nb",
    // with an empty line in between.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    // Going through the controller replaces the selection in one undo step and gives the text the
    // typing attributes.
    controller_->insertText(text);
    ensureCursorVisible();
}

void RichTextEditor::changeEvent(QEvent* event) {
    QTextEdit::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::FontChange) {
        viewport()->update();
    }
}

void RichTextEditor::paintEvent(QPaintEvent* event) {
    QTextEdit::paintEvent(event);
    // A true result also means controller_ is set, which the code below relies on.
    if (!isShowingPlaceholder()) {
        return;
    }
    QPainter painter(viewport());
    QTextCharFormat style;
    if (controller_->styles().blocks.placeholder) {
        style = controller_->styles().blocks.placeholder->textStyle;
    }
    QFont font = style.font();
    if (style.hasProperty(QTextFormat::FontPixelSize)) {
        font.setPixelSize(style.intProperty(QTextFormat::FontPixelSize));
    }
    painter.setFont(font);
    // The palette's placeholder colour is used only when the style names no foreground.
    const QColor colour = style.hasProperty(QTextFormat::ForegroundBrush)
                              ? style.foreground().color()
                              : palette().color(QPalette::PlaceholderText);
    painter.setPen(colour);
    const QTextBlock first = document()->firstBlock();
    const QRectF blockRect = document()->documentLayout()->blockBoundingRect(first);
    // Block coordinates belong to the document, so the scroll offset is subtracted to reach
    // viewport coordinates. The first block's margins move the text in as they do for real
    // content: with a left margin of 12 in a viewport 300 wide, the area starts at 12 and wraps at
    // 288.
    const QPointF origin(blockRect.left() + first.blockFormat().leftMargin(),
                         blockRect.top() + first.blockFormat().topMargin() -
                             verticalScrollBar()->value());
    const QRectF area(origin, QSizeF(viewport()->width() - origin.x(), viewport()->height()));
    painter.drawText(area, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, placeholder_);
}
