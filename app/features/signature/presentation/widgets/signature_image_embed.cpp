/*
 * Draws the images embedded in template bodies and lets an editor's user remove them by a badge.
 * The builder turns an embed's data into a view, which finds its image entry through the upload
 * cache and follows that entry's changes. When the picture changes, the view resizes itself first
 * and then signals, so that the text document can be laid out again around the new size. Views are
 * painted inside the document and get no mouse events there, so a filter on the editor's viewport
 * works out which embed lies under the pointer. Removal then goes through the controller as an
 * ordinary text replacement.
 */
#include "features/signature/presentation/widgets/signature_image_embed.h"

#include "common_widget/common_svg.h"
#include "common_widget/rich_text/rich_text_controller.h"
#include "common_widget/rich_text/rich_text_editor.h"
#include "features/signature/presentation/providers/signature_image_store.h"
#include "features/signature/presentation/providers/signature_providers.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/document_texts.h"

#include "framework/state/provider_container.h"

#include <QAbstractTextDocumentLayout>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QToolTip>

namespace {

// Side of the square used while loading or after a failure. An editor adds its 10-pixel badge
// inset, giving 50 by 50.
constexpr int kEmbedPlaceholderSide = 40;

// The embed and its view under `point` of the editor's viewport, if it is an image.
struct EmbedHit {
    // A miss is the default value: offset -1 and a null view. The rectangle is in document
    // coordinates, and the view is borrowed, not owned.
    int offset = -1;
    QRectF rect;
    SignatureImageEmbedView* view = nullptr;
};

EmbedHit imageEmbedAt(RichTextEditor* editor, const QPoint& viewportPoint) {
    QTextDocument* document = editor->document();
    // Viewport points shift with scrolling while layout positions do not: y 30 with the scroll bar
    // at 200 is document y 230.
    const QPointF documentPoint(viewportPoint.x() + editor->horizontalScrollBar()->value(),
                                viewportPoint.y() + editor->verticalScrollBar()->value());
    const int position = document->documentLayout()->hitTest(documentPoint, Qt::FuzzyHit);
    RichTextEmbedHandler* handler = RichTextEmbedHandler::of(document);
    if (position < 0 || !handler) {
        return {};
    }
    // A fuzzy hit gives the nearest cursor position, which lies after the embed when the point is
    // on its right half. Both the character at that position and the one before it are therefore
    // tried.
    for (const int candidate : {position, position - 1}) {
        if (candidate < 0) {
            continue;
        }
        QTextCursor cursor(document);
        cursor.setPosition(candidate);
        // A cursor's character format is that of the character before its position, so it is moved
        // one past the candidate to read the candidate's own format.
        cursor.setPosition(candidate + 1, QTextCursor::KeepAnchor);
        const QJsonObject embed = rich_text_embed_format::embedOf(cursor.charFormat());
        if (!embed.contains(QStringLiteral("image"))) {
            continue;
        }
        // An image embed with empty data is backed by a plain widget, which fails this cast and is
        // skipped.
        auto* view = dynamic_cast<SignatureImageEmbedView*>(handler->spanFor(embed).widget.get());
        if (!view) {
            continue;
        }
        QTextCursor at(document);
        at.setPosition(candidate);
        const QRect caret = editor->cursorRect(at);
        const QTextBlock block = document->findBlock(candidate);
        const QTextLine line = block.layout()->lineForTextPosition(candidate - block.position());
        const QPointF blockTop = document->documentLayout()->blockBoundingRect(block).topLeft();
        // The picture stands on the text baseline, so its bottom is the block's top plus the
        // line's y and ascent. With 20, 0 and 110, a view 110 high covers y 20 to 130.
        const qreal bottom = blockTop.y() + (line.isValid() ? line.y() + line.ascent() : 0);
        QRectF rect(caret.left() + editor->horizontalScrollBar()->value(), bottom - view->height(),
                    view->width(), view->height());
        // The fuzzy hit also answers for points beside or below the image, so the point must
        // really lie in its rectangle.
        if (rect.contains(documentPoint)) {
            return {candidate, rect, view};
        }
    }
    return {};
}

// The viewport's filter: a press on a badge removes its embed; hovering it shows the tooltip
// and a click cursor.
class SignatureBadgeFilter : public QObject {
public:
    // The editor is the parent and deletes the filter with itself, so the raw editor pointer lasts
    // as long as the filter needs it.
    explicit SignatureBadgeFilter(RichTextEditor* editor) : QObject(editor), editor_(editor) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove &&
            type != QEvent::ToolTip) {
            return false;
        }
        const QPoint point = type == QEvent::ToolTip
                                 ? static_cast<QHelpEvent*>(event)->pos()
                                 : static_cast<QMouseEvent*>(event)->position().toPoint();
        const bool onBadge = badgeAt(point) >= 0;
        if (type == QEvent::MouseMove) {
            // The cursor is set on each move in both directions, so leaving a badge brings the
            // text cursor back. Returning false lets the editor handle the move too.
            editor_->viewport()->setCursor(onBadge ? Qt::PointingHandCursor : Qt::IBeamCursor);
            return false;
        }
        if (type == QEvent::ToolTip) {
            if (!onBadge) {
                return false;
            }
            QToolTip::showText(
                static_cast<QHelpEvent*>(event)->globalPos(),
                AppLocalizations::orEnglish(editor_).documentTexts().signature_remove_image(),
                editor_);
            return true;
        }
        const int offset = badgeAt(point);
        // Presses off a badge, or in an editor that is read-only or has no controller, go on to
        // the editor. A press that removes an image is consumed, so it does not also move the
        // caret.
        if (offset < 0 || !editor_->controller() || editor_->controller()->isReadOnly()) {
            return false;
        }
        removeSignatureImageAt(*editor_->controller(), offset);
        return true;
    }

private:
    int badgeAt(const QPoint& point) const {
        const EmbedHit hit = imageEmbedAt(editor_, point);
        if (!hit.view) {
            return -1;
        }
        const QPointF documentPoint(point.x() + editor_->horizontalScrollBar()->value(),
                                    point.y() + editor_->verticalScrollBar()->value());
        // The badge rectangle is relative to the view, so it is moved to the view's place in the
        // document before the test. A read-only view has an empty one, which contains no point.
        return hit.view->badgeRect().translated(hit.rect.topLeft()).contains(documentPoint)
                   ? hit.offset
                   : -1;
    }

    RichTextEditor* editor_;
};

} // namespace

SignatureImageEmbedView::SignatureImageEmbedView(ProviderContainer& container, QString source,
                                                 bool editable, QWidget* parent)
    : QWidget(parent), container_(container), source_(std::move(source)), editable_(editable) {
    setAttribute(Qt::WA_TranslucentBackground);
    // The cache can map the same source to another target later, so a change there repeats the
    // lookup.
    container_.listen(signatureUploadCacheProvider, this, [this] { resolve(); });
    resolve();
}

SignatureImageEmbedView::~SignatureImageEmbedView() = default;

void SignatureImageEmbedView::resolve() {
    const SignatureImageTarget target =
        resolveSignatureImage(source_, container_.read(signatureUploadCacheProvider).state());
    std::shared_ptr<SignatureImageEntry> next =
        container_.read(signatureImageProvider)->entry(target);
    // Cache changes about other images end here, without a needless new layout of the document.
    if (next == entry_) {
        return;
    }
    // The old entry may live on elsewhere, so its connection is cut before the swap. Otherwise its
    // later changes would still resize this view.
    QObject::disconnect(entryConnection_);
    entry_ = std::move(next);
    entryConnection_ = connect(entry_.get(), &SignatureImageEntry::changed, this, [this] {
        // Size comes before the signal: listeners lay the document out again, and hit testing
        // reads the view's width and height.
        resize(sizeHint());
        update();
        emit pictureChanged();
    });
    resize(sizeHint());
    emit pictureChanged();
}

SignatureImageEmbedView::Phase SignatureImageEmbedView::phase() const {
    if (!entry_ || entry_->state().isLoading()) {
        return Phase::loading;
    }
    // A value that comes with an error counts as failed, so an earlier picture is not shown as if
    // it were current.
    return entry_->state().hasValue() && !entry_->state().hasError() ? Phase::loaded
                                                                     : Phase::failed;
}

QSize SignatureImageEmbedView::sizeHint() const {
    const int inset = editable_ ? SignatureImageEmbedBuilder::badgeInset : 0;
    if (phase() != Phase::loaded) {
        return QSize(kEmbedPlaceholderSide + inset, kEmbedPlaceholderSide + inset);
    }
    const QImage& image = entry_->state().value();
    const QSizeF box(SignatureImageEmbedBuilder::maxWidth - inset,
                     SignatureImageEmbedBuilder::maxHeight - inset);
    // Pictures are shrunk to fit but never enlarged. In an editor the box is 210 by 110, so an 840
    // by 220 image scales by 0.25 to 210 by 55 and the view becomes 220 by 65. The minimum of 1
    // keeps a very flat image, whose scaled height rounds to 0, from vanishing.
    QSizeF shown(image.width(), image.height());
    if (shown.width() > box.width() || shown.height() > box.height()) {
        shown = shown.scaled(box, Qt::KeepAspectRatio);
    }
    return QSize(qMax(1, qRound(shown.width())) + inset, qMax(1, qRound(shown.height())) + inset);
}

QRectF SignatureImageEmbedView::badgeRect() const {
    if (!editable_) {
        return {};
    }
    const qreal side = SignatureImageEmbedBuilder::badgeSize;
    // The badge is twice the inset in size, so its centre falls exactly on the picture's top-right
    // corner, half of it outside.
    return QRectF(width() - side, 0, side, side);
}

void SignatureImageEmbedView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintInline(painter);
}

// Draws from the painter's origin for both a normal paint event and painting within a document.
// The painter may be shared with surrounding text, hence the save and restore.
void SignatureImageEmbedView::paintInline(QPainter& painter) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const int inset = editable_ ? SignatureImageEmbedBuilder::badgeInset : 0;
    // In an editor the picture leaves a strip free at the top and right for the badge. Read-only
    // views have no inset and fill their whole size.
    const QRectF area(0, inset, width() - inset, height() - inset);
    switch (phase()) {
    case Phase::loaded:
        painter.drawImage(area, entry_->state().value());
        break;
    case Phase::failed: {
        QRectF icon(0, 0, 24, 24);
        icon.moveCenter(area.center());
        CommonSvg::paint(painter, icon, QStringLiteral("assets/svgs/broken_image_icon.svg"),
                         QColor(0xFF9E9E9E));
        break;
    }
    case Phase::loading:
        painter.fillRect(area, QColor(0x14000000));
        break;
    }
    if (editable_) {
        const QRectF badge = badgeRect();
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0xFF424242));
        painter.drawEllipse(badge);
        CommonSvg::paint(painter, badge.adjusted(5, 5, -5, -5),
                         QStringLiteral("assets/svgs/cross_icon.svg"), Qt::white);
    }
    painter.restore();
}

EmbedBuilder SignatureImageEmbedBuilder::builder(ProviderContainer& container, bool editable) {
    // The container is captured by reference, so it must outlive the returned builder and the
    // views it makes.
    return EmbedBuilder{
        QStringLiteral("image"), [&container, editable](const QString& data) {
            InlineEmbedSpan span;
            // An embed without a source still needs a widget, so it gets one of zero size that
            // takes no room and starts no image lookup.
            if (data.isEmpty()) {
                auto empty = std::make_shared<QWidget>();
                empty->setFixedSize(0, 0);
                span.widget = empty;
                return span;
            }
            auto view = std::make_shared<SignatureImageEmbedView>(container, data, editable);
            span.widget = view;
            span.scalesWithText = false;
            // A weak pointer keeps the callback from prolonging the view's life. If the view is
            // gone when watching starts, nothing is connected.
            std::weak_ptr<SignatureImageEmbedView> weak = view;
            span.watchChanges = [weak](QObject* context, std::function<void()> repaint) {
                const std::shared_ptr<SignatureImageEmbedView> shown = weak.lock();
                if (!shown) {
                    return;
                }
                QObject::connect(shown.get(), &SignatureImageEmbedView::pictureChanged, context,
                                 [context, repaint] {
                                     // The picture's size changes when it arrives: lay the
                                     // document out again, not only repaint it.
                                     if (auto* document =
                                             qobject_cast<QTextDocument*>(context->parent())) {
                                         document->markContentsDirty(0, document->characterCount());
                                     }
                                     repaint();
                                 });
            };
            return span;
        }};
}

void SignatureImageEmbedBuilder::attachRemoveBadges(RichTextEditor* editor) {
    // Without tracking, move events arrive only while a button is held, and hovering could not
    // change the cursor. The filter sits on the viewport because that is the widget receiving the
    // mouse events.
    editor->viewport()->setMouseTracking(true);
    editor->viewport()->installEventFilter(new SignatureBadgeFilter(editor));
}

void removeSignatureImageAt(RichTextController& controller, int offset) {
    QTextDocument* document = controller.textDocument();
    const QTextBlock block = document->findBlock(offset);
    // A block's length includes its separator, so 2 means the embed and nothing else.
    const bool aloneOnLine = block.isValid() && block.length() == 2;
    // For an embed alone at offset 5, a controller length of 12 passes 7 < 12 and removes two
    // characters. With length 7 the test fails and one is removed, leaving the final line break in
    // place.
    const int length = aloneOnLine && offset + 2 < controller.length() ? 2 : 1;
    controller.replaceText(offset, length, QString(), offset);
}
