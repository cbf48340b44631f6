/*
 * Stacks a row of toolbar buttons over a box that holds an optional header and a text area on the
 * host's document, and paints the frame of that box itself. Both selection getters answer -1 until
 * the text area has once had focus or replaceText has run. One flag records this; an event filter
 * on the text area sets it through a pointer, and nothing here clears it.
 */
#include "common_widget/composer/plain_composer_editor.h"

#include "common_widget/buttons/ink_icon_button.h"
#include "shared/theme/theme_controller.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

// Reports the first focus of the text area: from then on it has a selection.
class FirstFocusFilter : public QObject {
public:
    // `flag` points into the editor that is also passed as `parent`, so the filter must not
    // outlive that editor.
    FirstFocusFilter(QObject* parent, bool* flag) : QObject(parent), flag_(flag) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::FocusIn) {
            *flag_ = true;
        }
        // The filter only observes. Returning true would swallow the event, and the text area
        // would never handle its own focus.
        return QObject::eventFilter(watched, event);
    }

private:
    bool* flag_;
};

} // namespace

PlainComposerEditor::PlainComposerEditor(QTextDocument* document, QWidget* parent)
    : ComposerEditor(parent) {
    setObjectName(QStringLiteral("PlainComposerEditor"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    toolbar_ = new QWidget(this);
    toolbarRow_ = new QHBoxLayout(toolbar_);
    toolbarRow_->setContentsMargins(0, 0, 0, 0);
    toolbarRow_->setSpacing(4);
    // This stretch has to stay the last item: addToolbarButton inserts at `count() - 1` to land
    // just before it.
    toolbarRow_->addStretch(1);
    column->addWidget(toolbar_);

    box_ = new QWidget(this);
    boxColumn_ = new QVBoxLayout(box_);
    boxColumn_->setContentsMargins(12, 12, 12, 12);
    boxColumn_->setSpacing(8);
    text_ = new QTextEdit(box_);
    text_->setObjectName(QStringLiteral("ComposerTextArea"));
    // Pasted or dropped rich text goes in as plain text, without its formatting.
    text_->setAcceptRichText(false);
    text_->setFrameShape(QFrame::NoFrame);
    // The box around it is the editor's outline; the field draws none of its own.
    text_->setStyleSheet(QStringLiteral("QTextEdit { border: none; background: transparent; }"));
    text_->setDocument(document);
    text_->installEventFilter(new FirstFocusFilter(this, &hadSelection_));
    boxColumn_->addWidget(text_, 1);
    column->addWidget(box_, 1);
    // Giving focus to the editor passes it on to the text area, which also trips the first-focus
    // filter.
    setFocusProxy(text_);
}

QWidget* PlainComposerEditor::addToolbarButton(const ToolbarButton& button) {
    auto* icon = new InkIconButton(button.iconAsset, toolbar_);
    icon->setIconSize(20);
    icon->setBoxSize(QSizeF(28, 28));
    icon->setIconColor(ThemeController::themeOf(this).colorScheme.onSurface);
    icon->setToolTip(button.tooltip);
    icon->setAccessibleName(button.tooltip);
    icon->setOnTap(button.onPressed);
    // Before the trailing stretch, after earlier buttons.
    toolbarRow_->insertWidget(toolbarRow_->count() - 1, icon);
    return icon;
}

void PlainComposerEditor::setEditorHeader(QWidget* header) {
    // A replaced header is destroyed, so the caller can't use it again. Null removes the current
    // header and leaves only the text area in the box.
    if (header_) {
        header_->deleteLater();
    }
    header_ = header;
    if (header) {
        boxColumn_->insertWidget(0, header);
    }
}

void PlainComposerEditor::setPlaceholder(const QString& text) {
    text_->setPlaceholderText(text);
}

void PlainComposerEditor::setDesktopLayout(bool desktop) {
    const int margin = desktop ? 12 : 0;
    // The side margins move toolbar and box together; paintEvent takes the frame from the box's
    // geometry and so follows.
    layout()->setContentsMargins(margin, 0, margin, 0);
    // A leading stretch centres the buttons; without it they start at the left.
    QLayoutItem* first = toolbarRow_->itemAt(0);
    const bool centred = first && first->spacerItem();
    if (!desktop && !centred) {
        toolbarRow_->insertStretch(0, 1);
    } else if (desktop && centred) {
        // `takeAt` hands the item over to the caller, so it has to be deleted here.
        delete toolbarRow_->takeAt(0);
    }
}

void PlainComposerEditor::setBottomPadding(int padding) {
    // The padding is added to the fixed margin of 12, not to the previous padding: 20 gives 32,
    // and a later 0 gives 12 again.
    boxColumn_->setContentsMargins(12, 12, 12, 12 + padding);
}

QString PlainComposerEditor::plainText() const {
    return text_->document()->toPlainText();
}

int PlainComposerEditor::selectionBase() const {
    // The anchor is where the selection began, so the base can be greater than the extent:
    // dragging from 8 back to 3 gives base 8 and extent 3.
    return hadSelection_ ? text_->textCursor().anchor() : -1;
}

int PlainComposerEditor::selectionExtent() const {
    return hadSelection_ ? text_->textCursor().position() : -1;
}

// Selects `start` to `end` and inserts over it; equal positions insert without removing anything.
// `caret` is a position in the text after the change: replacing 2 to 5 with two characters and
// passing 4 puts the caret right after them.
void PlainComposerEditor::replaceText(int start, int end, const QString& text, int caret) {
    QTextCursor cursor(text_->document());
    cursor.setPosition(start);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    cursor.insertText(text);
    cursor.setPosition(caret);
    text_->setTextCursor(cursor);
    // The caret has now been placed on purpose, so the selection getters report it even if the
    // text area never had focus.
    hadSelection_ = true;
}

void PlainComposerEditor::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const AppThemeData& theme = ThemeController::themeOf(this);
    const QColor border = theme.colorScheme.brightness == AppBrightness::dark
                              ? theme.colorScheme.outline()
                              : QColor::fromRgba(0xFF979DD6);
    // The pen is 1.5 wide and centred on the path, so an inset of half that keeps the whole stroke
    // inside the box.
    const QRectF frame = QRectF(box_->geometry()).adjusted(0.75, 0.75, -0.75, -0.75);
    QPainterPath path;
    path.addRoundedRect(frame, 5, 5);
    painter.fillPath(path, theme.colorScheme.surface);
    painter.setPen(QPen(border, 1.5));
    painter.drawPath(path);
}
