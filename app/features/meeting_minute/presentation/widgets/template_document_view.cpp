/*
 * Draws a block list through a layout that is built on demand and shared by sizing, painting and
 * hit testing. setMarkdown replaces the blocks and drops the layout; layoutFor builds it again
 * when it is missing or was made for another width or size class. The selection is a pair of
 * offsets into the layout's plain text, anchor_ and cursor_, in either order. Mouse and keyboard
 * move them, and painting and copying read them.
 */
#include "features/meeting_minute/presentation/widgets/template_document_view.h"

#include "features/meeting_minute/presentation/widgets/template_document/template_walker.h"
#include "l10n/app_localizations.h"
#include "shared/theme/theme_controller.h"
#include "utils/layout/screen_size_util.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QTextBoundaryFinder>

TemplateDocumentView::TemplateDocumentView(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::ClickFocus);
    setCursor(Qt::IBeamCursor);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Parent layouts consult heightForWidth only when the size policy carries this flag.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    connect(&ThemeController::instance(), &ThemeController::themeChanged, this,
            &TemplateDocumentView::invalidateLayout);
}

TemplateDocumentView::~TemplateDocumentView() = default;

void TemplateDocumentView::setMarkdown(const QString& markdown) {
    // An unchanged text keeps its blocks and its selection. A non-empty text that gave no blocks
    // is parsed again.
    if (markdown == markdown_ && (!blocks_.empty() || markdown.isEmpty())) {
        return;
    }
    markdown_ = markdown;
    blocks_ = TemplateWalker::blocksOf(markdown_);
    // The offsets point into the old plain text and would mark unrelated characters in the new
    // one.
    anchor_ = cursor_ = 0;
    invalidateLayout();
}

void TemplateDocumentView::invalidateLayout() {
    // The layout is only dropped here; the next size query or paint builds it. updateGeometry
    // makes the parent ask for the height again.
    layout_.reset();
    updateGeometry();
    update();
}

const TemplateDocumentLayout& TemplateDocumentView::layoutFor(int width) const {
    const bool desktop = ScreenSizeUtil::isDesktopSize(this);
    const AppThemeData& theme = ThemeController::themeOf(this);
    // The theme is not compared here, so a theme, font or palette change has to go through
    // invalidateLayout. A rebuild replaces the object behind references returned earlier.
    if (!layout_ || layout_->width() != width || layout_->isDesktop() != desktop) {
        layout_ = TemplateDocumentLayout::build(blocks_, theme, desktop, width, &cache_);
    }
    return *layout_;
}

const TemplateDocumentLayout& TemplateDocumentView::currentLayout() const {
    return layoutFor(width());
}

int TemplateDocumentView::heightForWidth(int width) const {
    // Asking for another width lays out again; the widget's own width wins on the next paint.
    return static_cast<int>(layoutFor(width).height());
}

QSize TemplateDocumentView::sizeHint() const {
    const int w = width() > 0 ? width() : 600;
    return {w, heightForWidth(w)};
}

QSize TemplateDocumentView::minimumSizeHint() const {
    return {80, 0};
}

QString TemplateDocumentView::selectedText() const {
    // Dragging backwards leaves the cursor before the anchor: anchor 12 and cursor 5 select the
    // seven characters from 5.
    const int from = std::min(anchor_, cursor_);
    const int to = std::max(anchor_, cursor_);
    if (to <= from) {
        return {};
    }
    return currentLayout().plainText().mid(from, to - from);
}

void TemplateDocumentView::selectAll() {
    anchor_ = 0;
    cursor_ = static_cast<int>(currentLayout().plainText().size());
    update();
}

void TemplateDocumentView::clearSelection() {
    anchor_ = cursor_ = 0;
    update();
}

bool TemplateDocumentView::copySelection() {
    const QString text = selectedText();
    // A selection of white space alone leaves the clipboard as it was.
    if (text.trimmed().isEmpty()) {
        return false;
    }
    QApplication::clipboard()->setText(text);
    return true;
}

void TemplateDocumentView::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const AppThemeData& theme = ThemeController::themeOf(this);
    // Only what is exposed: a long summary in a scroll area shows a small part of itself.
    currentLayout().paint(painter, anchor_, cursor_, AppTheme::selectionColor(theme),
                          QRectF(event->rect()));
}

void TemplateDocumentView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // With no layout yet there is nothing to compare, and the next paint builds one. The parent is
    // told only when the new width really changes the height.
    if (layout_ && layout_->width() != width()) {
        const qreal before = layout_->height();
        layoutFor(width());
        if (layout_->height() != before) {
            updateGeometry();
        }
    }
}

void TemplateDocumentView::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::PaletteChange) {
        invalidateLayout();
    }
}

void TemplateDocumentView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    const int position = currentLayout().positionAt(event->position());
    // With Shift held the anchor stays put, so the click extends the selection instead of starting
    // a new one.
    if (!(event->modifiers() & Qt::ShiftModifier)) {
        anchor_ = position;
    }
    cursor_ = position;
    selecting_ = true;
    update();
}

void TemplateDocumentView::mouseMoveEvent(QMouseEvent* event) {
    if (!selecting_) {
        return;
    }
    cursor_ = currentLayout().positionAt(event->position());
    update();
}

void TemplateDocumentView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        selecting_ = false;
    }
}

void TemplateDocumentView::mouseDoubleClickEvent(QMouseEvent* event) {
    const QString& plain = currentLayout().plainText();
    const int position = currentLayout().positionAt(event->position());
    QTextBoundaryFinder finder(QTextBoundaryFinder::Word, plain);
    finder.setPosition(position);
    // When the click is already at the start of a word, stepping back would land in the text
    // before it. In "one two", position 4 stays and position 5 goes back to 4; both end at 7.
    const qsizetype start =
        finder.isAtBoundary() && (finder.boundaryReasons() & QTextBoundaryFinder::StartOfItem)
            ? position
            : finder.toPreviousBoundary();
    // The step back may have moved the finder, so it returns to the click before looking for the
    // end.
    finder.setPosition(position);
    const qsizetype end = finder.toNextBoundary();
    // The finder gives -1 when there is no boundary; the selection then stays unchanged.
    if (start >= 0 && end > start) {
        anchor_ = static_cast<int>(start);
        cursor_ = static_cast<int>(end);
        update();
    }
}

void TemplateDocumentView::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Copy)) {
        // The key is accepted even if nothing was copied, so it does not travel on to a parent
        // widget.
        copySelection();
        event->accept();
        return;
    }
    if (event->matches(QKeySequence::SelectAll)) {
        selectAll();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

QMenu* TemplateDocumentView::createContextMenu() {
    auto* menu = new QMenu(this);
    QAction* copy = menu->addAction(AppLocalizations::orEnglish(this).copy());
    copy->setShortcut(QKeySequence::Copy);
    // The same test as in copySelection, so the entry is enabled just when copying would do
    // something.
    copy->setEnabled(!selectedText().trimmed().isEmpty());
    connect(copy, &QAction::triggered, this, [this] { copySelection(); });
    return menu;
}

void TemplateDocumentView::contextMenuEvent(QContextMenuEvent* event) {
    QMenu* menu = createContextMenu();
    // popup returns at once, so the menu has to delete itself on closing; otherwise each one would
    // stay until the view is destroyed.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}
