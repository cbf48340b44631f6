/*
 * Shows stored content as a painted widget and turns mouse and keyboard input into opened links,
 * menus, copied text and a selection. The view behind view_ measures, hit-tests and paints; the
 * widget passes it a width and keeps only the input state. New options, a font change, being shown
 * and the view's inputsChanged hook lead to rebuild(), which refreshes cursor, focus policy and
 * geometry when the view reports a change. selection_ and pressedLink_ point into the current
 * rendering, so both must be dropped before that rendering goes.
 */
#include "common_widget/delta_content/delta_content.h"

#include "common_widget/delta_content/copy_menu_popup.h"
#include "common_widget/delta_content/delta_content_providers.h"
#include "common_widget/delta_content/delta_rendering.h"
#include "common_widget/delta_content/delta_rendering_pool.h"
#include "common_widget/delta_content/link_copy_menu_item_body.h"
#include "common_widget/images/image_cache_provider.h"
#include "common_widget/rich_text/rich_text_embeds.h"
#include "core/logging/dev_log.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/widgets_texts.h"
#include "shared/delta/mention_embed.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"
#include "shared/toast/app_toast.h"
#include "utils/common/external_link_util.h"
#include "utils/layout/screen_size_util.h"

#include "framework/state/provider_container.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QCoroTask>
#include <QEvent>
#include <QJsonObject>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QUrl>

#include <cmath>
#include <exception>

namespace {

constexpr int kLinkMenuWidth = 200;

} // namespace

DeltaContent::DeltaContent(ProviderContainer* container, DeltaContentOptions options,
                           QWidget* parent)
    : QWidget(parent) {
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    // Right clicks come here as presses and releases, never to a parent's menu.
    setContextMenuPolicy(Qt::PreventContextMenu);
    // The releasing hook clears what refers to the old rendering: selection_ is a cursor on its
    // document and pressedLink_ a plain pointer to one of its link handlers, which would dangle.
    DeltaTextView::Hooks hooks;
    hooks.inputsChanged = [this] { rebuild(); };
    hooks.repaint = [this] { update(); };
    hooks.releasing = [this] {
        clearSelection();
        pressedLink_ = nullptr;
    };
    view_ = std::make_unique<DeltaTextView>(container, std::move(options), this, true,
                                            std::move(hooks));
    rebuild();
}

// The view goes first, by hand. Members are destroyed in reverse order of declaration, so
// selection_ would otherwise be gone before view_, and a releasing hook called by the view's
// destructor would write to a dead cursor.
DeltaContent::~DeltaContent() {
    clearSelection();
    view_.reset();
}

void DeltaContent::setOptions(DeltaContentOptions options) {
    view_->setOptions(std::move(options));
    rebuild();
}

// Starts from a copy of the current options, so everything but the content stays as it was.
void DeltaContent::setContent(const QString& content) {
    DeltaContentOptions options = view_->options();
    options.content = content;
    setOptions(std::move(options));
}

void DeltaContent::setSelectionArea(QWidget* area, bool isArea) {
    DeltaTextView::setSelectionArea(area, isArea);
}

void DeltaContent::rebuild() {
    // view_ is null until the constructor has stored it, so a hook that fires during its
    // construction returns here. A false result leaves cursor, focus policy and geometry
    // untouched.
    if (!view_ || !view_->rebuild()) {
        return;
    }
    setAccessibleName(view_->readableText());
    // Without tracking, Qt sends move events only while a button is held, and the pointing hand
    // over links would not appear. Previews record no handlers and so need none.
    setMouseTracking(!rendering()->linkHandlers().empty());
    // keyPressEvent() needs the focus to receive copy and select all, and a click is what gives
    // it.
    setFocusPolicy(view_->isSelectable() ? Qt::ClickFocus : Qt::NoFocus);
    restCursor();
    updateGeometry();
    update();
}

int DeltaContent::heightForWidth(int width) const {
    return view_->heightForWidth(width);
}

QSize DeltaContent::sizeHint() const {
    if (!rendering()) {
        return {0, 0};
    }
    const int natural = view_->naturalWidth();
    return {natural, heightForWidth(natural)};
}

QSize DeltaContent::minimumSizeHint() const {
    // Narrow enough to wrap; the height a layout gives follows heightForWidth.
    const QSize natural = sizeHint();
    // A natural width of 300 gives 80 here, one of 50 stays 50.
    return {std::min(natural.width(), 80), natural.height()};
}

void DeltaContent::paintEvent(QPaintEvent* event) {
    if (!rendering()) {
        return;
    }
    QPainter painter(this);
    paintContent(painter, event->rect());
}

void DeltaContent::paintContent(QPainter& painter, const QRect& area) const {
    // The current width is the one linkUnder() and positionAt() are given too, so clicks meet the
    // lines as they are painted. Passing selection_ makes a host that draws through its own layer
    // show the same highlight.
    view_->paint(painter, area, width(), selection_);
}

void DeltaContent::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange && view_) {
        // Read before rebuilding: the scale is part of the cache key, and with the old value the
        // key could equal the last one and keep text drawn at the old size.
        view_->readTextScale();
        rebuild();
    }
}

void DeltaContent::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The window's size class decides selection; it may differ from the last build's.
    rebuild();
}

const DeltaLinkHandler* DeltaContent::linkUnder(const QPointF& point) const {
    return view_->linkUnder(point, width());
}

QList<QRectF> DeltaContent::linkRects(const DeltaLinkHandler& handler) const {
    return view_->linkRects(handler, width());
}

void DeltaContent::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        pressPoint_ = event->position();
        // Remembered so that the release can tell a click on this link from a press that began
        // elsewhere.
        pressedLink_ = linkUnder(pressPoint_);
        if (view_->selectsText()) {
            selecting_ = true;
            selection_ = QTextCursor(rendering()->document());
            // Sets anchor and position together, so a press without a drag leaves an empty
            // selection.
            selection_.setPosition(view_->positionAt(pressPoint_, width()));
            update();
        }
        event->accept();
        return;
    }
    if (event->button() == Qt::RightButton) {
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

void DeltaContent::mouseMoveEvent(QMouseEvent* event) {
    if (selecting_ && (event->buttons() & Qt::LeftButton)) {
        // Small jitter still counts as a click. With a drag distance of 10, a move of 4 across and
        // 5 down (9) changes nothing, while 6 and 4 (10) starts selecting and forgets the pressed
        // link, so the release will not open it.
        if ((event->position() - pressPoint_).manhattanLength() >=
            QApplication::startDragDistance()) {
            pressedLink_ = nullptr;
            selection_.setPosition(view_->positionAt(event->position(), width()),
                                   QTextCursor::KeepAnchor);
            update();
        }
        return;
    }
    if (linkUnder(event->position())) {
        setCursor(Qt::PointingHandCursor);
    } else {
        restCursor();
    }
}

void DeltaContent::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        selecting_ = false;
        const DeltaLinkHandler* link = linkUnder(event->position());
        // Opens only when press and release hit the same handler, compared by address; a drag has
        // already set pressedLink_ to null.
        if (pressedLink_ && link == pressedLink_) {
            // A copy, so activate() keeps a valid handler even if a rebuild releases the
            // rendering's handlers meanwhile.
            const DeltaLinkHandler clicked = *link;
            pressedLink_ = nullptr;
            clearSelection();
            DeltaTextView::activate(clicked, this);
        }
        pressedLink_ = nullptr;
        event->accept();
        return;
    }
    if (event->button() == Qt::RightButton) {
        if (const DeltaLinkHandler* link = linkUnder(event->position())) {
            // Asks the host's option, not the view's decision: a link can be copied even where its
            // text cannot be selected. With the option off, a right click on a link shows no menu,
            // not the text menu either.
            if (options().selectable) {
                showLinkMenu(event->globalPosition().toPoint(), link->text, link->kind);
            }
        } else if (view_->selectsText()) {
            showTextMenu(event->globalPosition().toPoint());
        }
        event->accept();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void DeltaContent::keyPressEvent(QKeyEvent* event) {
    // Without a selection the key goes on to the base class, which leaves it to the parent.
    if (isSelectable() && event->matches(QKeySequence::Copy) && selection_.hasSelection()) {
        QGuiApplication::clipboard()->setText(selectedText());
        return;
    }
    if (isSelectable() && event->matches(QKeySequence::SelectAll)) {
        selectAll();
        return;
    }
    QWidget::keyPressEvent(event);
}

void DeltaContent::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    restCursor();
}

void DeltaContent::restCursor() {
    if (view_->selectsText()) {
        setCursor(Qt::IBeamCursor);
    } else {
        unsetCursor();
    }
}

// Keeps one menu open at a time. menu_ is a QPointer, so it turns null by itself once a closed
// menu is deleted.
void DeltaContent::trackMenu(QWidget* menu) {
    if (menu_) {
        menu_->close();
    }
    menu_ = menu;
}

void DeltaContent::showLinkMenu(const QPoint& globalPos, const QString& text, LinkKind kind) {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    const QString label = kind == LinkKind::email   ? texts.widgetTexts().copy_email_address()
                          : kind == LinkKind::phone ? texts.widgetTexts().copy_phone_number()
                                                    : texts.widgetTexts().copy_link_address();
    auto* menu = new CopyMenuPopup(label, kLinkMenuWidth, this);
    // The text is captured by value: the parameter refers to the link handler's own string, which
    // a rebuild may release while the menu is open.
    connect(menu->entry(), &LinkCopyMenuItemBody::triggered, this, [this, menu, text] {
        menu->close();
        copyLink(text);
    });
    menu->placeAt(globalPos);
    trackMenu(menu);
    menu->show();
}

void DeltaContent::showTextMenu(const QPoint& globalPos) {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QAction* copy = menu->addAction(
        texts.copy(), this, [this] { QGuiApplication::clipboard()->setText(selectedText()); });
    copy->setEnabled(selection_.hasSelection());
    menu->addAction(texts.select_all(), this, &DeltaContent::selectAll);
    trackMenu(menu);
    menu->popup(globalPos);
}

void DeltaContent::copyLink(const QString& text) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->setText(text);
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    // setText() reports no failure, so reading the clipboard back is how one is noticed.
    if (clipboard->text() == text) {
        AppToast::show(texts.copied());
        return;
    }
    devLogAs<DeltaContent>(
        QStringLiteral("Failed to copy link to clipboard: the clipboard did not take the text"));
    AppToast::Options options;
    options.isError = true;
    AppToast::show(texts.failed_to_copy(), options);
}

QString DeltaContent::selectedText() const {
    return DeltaTextView::readableText(selection_);
}

void DeltaContent::selectAll() {
    if (!rendering() || !isSelectable()) {
        return;
    }
    // A new cursor on the current document replaces the earlier one, whatever it pointed to.
    selection_ = QTextCursor(rendering()->document());
    selection_.select(QTextCursor::Document);
    update();
}

// The null cursor belongs to no document, and with selecting_ off a drag in progress extends
// nothing until the next press.
void DeltaContent::clearSelection() {
    selection_ = QTextCursor();
    selecting_ = false;
}
