/*
 * Shows a parsed document as a scrolling list of rows, one per block, under a zoom bar and
 * notices. The list asks buildBlock for a row when needed; it fills a new or recycled
 * DocxBlockItem with rich text, a table or a decoded picture at the current zoom. Zoom and theme
 * changes reload the list, because sizes and colours are written into the rows' HTML. Around a
 * zoom change placeAtZoom remembers the block under the focal point so that the list can jump back
 * to it.
 */
#include "features/document/presentation/widgets/docx_document_view.h"

#include "common_widget/watermark/tiled_watermark.h"
#include "core/logging/dev_log.h"
#include "features/document/presentation/providers/document_zoom_notifier.h"
#include "features/document/presentation/widgets/document_preview_error_view.h"
#include "features/document/presentation/widgets/document_preview_notice.h"
#include "features/document/presentation/widgets/document_zoom_input.h"
#include "features/document/presentation/widgets/reader_toolbar.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/document_texts.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"
#include "shared/toast/app_toast.h"
#include "utils/common/external_link_util.h"

#include "framework/state/provider_container.h"

#include <QAbstractTextDocumentLayout>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QBuffer>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextDocument>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>
#include <cmath>

namespace {

const QString kLogName = QStringLiteral("DocxDocumentView");

// Compared with the index of the block's variant, so the order must match the order of the
// variant's alternatives.
enum BlockKind { paragraphKind, listItemKind, tableKind, imageKind };

QString runsText(const QList<DocxRun>& runs) {
    QString text;
    for (const DocxRun& run : runs) {
        text += run.text;
    }
    return text;
}

// Plain text for accessibility. A table of two rows and two columns reads "A B", a line break, "C
// D"; a picture gives an empty string.
QString blockText(const DocxBlock& block) {
    if (const auto* paragraph = std::get_if<DocxParagraph>(&block)) {
        return runsText(paragraph->runs);
    }
    if (const auto* item = std::get_if<DocxListItem>(&block)) {
        return runsText(item->runs);
    }
    if (const auto* table = std::get_if<DocxTable>(&block)) {
        QStringList rows;
        for (const DocxTableRow& row : table->rows) {
            QStringList cells;
            for (const DocxTableCell& cell : row.cells) {
                cells << runsText(cell.runs);
            }
            rows << cells.join(QLatin1Char(' '));
        }
        return rows.join(QLatin1Char('\n'));
    }
    return QString();
}

QColor linkColor(const AppThemeData& theme) {
    return theme.isDark() ? QColor(0xFF6A76E6) : QColor(0xFF1D2AA6);
}

// The runs as rich text over the base style: one span per run.
QString spansHtml(const QList<DocxRun>& runs, const AppThemeData& theme) {
    QString html;
    for (const DocxRun& run : runs) {
        // Escaped before line breaks are replaced, otherwise the inserted <br> would itself be
        // escaped.
        QString text = run.text.toHtmlEscaped();
        text.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
        QStringList style;
        if (run.bold) {
            style << QStringLiteral("font-weight:700");
        }
        if (run.italic) {
            style << QStringLiteral("font-style:italic");
        }
        // A link is underlined even when its run is not.
        const bool underline = run.underline || run.link.has_value();
        if (underline || run.strike) {
            // Both decorations go into one property, because a second text-decoration would
            // replace the first.
            style << QStringLiteral("text-decoration:%1%2")
                         .arg(underline ? QStringLiteral("underline") : QString())
                         .arg(run.strike ? QStringLiteral(" line-through") : QString());
        }
        if (run.link) {
            style << QStringLiteral("color:%1").arg(linkColor(theme).name());
        }
        const QString span =
            QStringLiteral("<span style=\"%1\">%2</span>").arg(style.join(QLatin1Char(';')), text);
        // A run with an empty link looks like a link but gets no anchor, so it cannot be
        // activated.
        if (run.link && !run.link->isEmpty()) {
            html += QStringLiteral("<a href=\"%1\" style=\"color:%2\">%3</a>")
                        .arg(run.link->toHtmlEscaped(), linkColor(theme).name(), span);
        } else {
            html += span;
        }
    }
    return html;
}

QString paragraphHtml(const QList<DocxRun>& runs, double size, int weight, int lineHeightPercent,
                      const AppThemeData& theme) {
    // pre-wrap keeps repeated spaces. The document's text goes in with the last arg call, together
    // with the colour, so a "%1" inside it is not taken for a placeholder. The size is at least 1
    // pixel however small the zoom.
    return QStringLiteral("<div style=\"white-space:pre-wrap; font-size:%1px; font-weight:%2; "
                          "line-height:%3%; color:%4\">%5</div>")
        .arg(std::max(1, int(std::lround(size))))
        .arg(weight)
        .arg(lineHeightPercent)
        .arg(theme.colorScheme.onSurface.name(), spansHtml(runs, theme));
}

// A wrapped text block measured and painted from one document laid out once per width.
// QLabel lays its text out again for each size hint (the minimum word by word at the
// narrowest), for its height for width and once more to paint. Until a person presses,
// focuses or selects in it, the block draws its own copy of the same text; from then on
// QLabel does everything, selection and link focus included.
class BlockTextLabel : public QLabel {
public:
    using QLabel::QLabel;

    // With zero hints the block never forces a width on its row; the layout gives the width and
    // asks heightForWidth for the height.
    QSize sizeHint() const override { return ownText() ? QSize(0, 0) : QLabel::sizeHint(); }
    QSize minimumSizeHint() const override {
        return ownText() ? QSize(0, 0) : QLabel::minimumSizeHint();
    }
    int heightForWidth(int width) const override {
        if (!ownText()) {
            return QLabel::heightForWidth(width);
        }
        const QMargins margins = contentsMargins();
        const int extra = 2 * margin();
        layOut(width - margins.left() - margins.right() - extra);
        // Rounded up so that the last line is not cut: a text height of 41.2 takes 42 pixels.
        return int(std::ceil(document_->size().height())) + margins.top() + margins.bottom() +
               extra;
    }

protected:
    bool event(QEvent* event) override {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::FocusIn:
        case QEvent::KeyPress:
        case QEvent::ContextMenu:
            // Set before QLabel sees the event, so QLabel handles and paints from this interaction
            // on.
            handedOver_ = true;
            break;
        default:
            break;
        }
        return QLabel::event(event);
    }

    void paintEvent(QPaintEvent* event) override {
        if (!ownText()) {
            QLabel::paintEvent(event);
            return;
        }
        const QRect area = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
        // Usually costs nothing, because heightForWidth has already laid the text out at this
        // width.
        layOut(area.width());
        QPainter painter(this);
        painter.translate(area.topLeft());
        // The exposed area is moved into the text's coordinates, since the painter has already
        // been translated.
        painter.setClipRect(QRect(QPoint(), area.size()) &
                            event->rect().translated(-area.topLeft()));
        // As QLabel paints: the label's text colour is the document's.
        QAbstractTextDocumentLayout::PaintContext context;
        context.palette = palette();
        if (foregroundRole() != QPalette::Text && isEnabled()) {
            context.palette.setColor(QPalette::Text, context.palette.color(foregroundRole()));
        }
        context.clip = QRectF(painter.clipBoundingRect());
        document_->documentLayout()->draw(&painter, context);
    }

private:
    // Wrapped rich text nobody has interacted with; a new text starts over.
    bool ownText() const {
        // List markers and tables turn word wrap off and pictures have no text, so those labels
        // stay with QLabel.
        if (!wordWrap() || textFormat() != Qt::RichText || text().isEmpty()) {
            return false;
        }
        // Size queries and painting both pass through here, so a recycled label notices its new
        // text at the first use and drops the old layout.
        if (text() != html_) {
            html_ = text();
            document_.reset();
            handedOver_ = false;
        }
        return !handedOver_;
    }

    void layOut(int width) const {
        // Parsing the HTML is the costly part, so the document is rebuilt only for a new text or
        // font.
        if (!document_ || document_->defaultFont() != font()) {
            document_ = std::make_unique<QTextDocument>();
            document_->setDefaultFont(font());
            document_->setDocumentMargin(0);
            QTextOption option = document_->defaultTextOption();
            option.setAlignment(alignment());
            option.setWrapMode(QTextOption::WordWrap);
            document_->setDefaultTextOption(option);
            document_->setHtml(html_);
            // Forces the width to be set on the new document, even if it equals the one used
            // before.
            laidOutWidth_ = -1;
        }
        if (width != laidOutWidth_) {
            document_->setTextWidth(std::max(0, width));
            laidOutWidth_ = width;
        }
    }

    // Mutable because the const size queries fill these caches.
    mutable QString html_;
    mutable std::unique_ptr<QTextDocument> document_;
    mutable int laidOutWidth_ = -1;
    mutable bool handedOver_ = false;
};

QLabel* textLabel(QWidget* parent) {
    auto* label = new BlockTextLabel(parent);
    label->setTextFormat(Qt::RichText);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::LinksAccessibleByMouse |
                                   Qt::LinksAccessibleByKeyboard);
    // QLabel then emits linkActivated instead of opening the address, which leaves the decision to
    // the view.
    label->setOpenExternalLinks(false);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

class DocxBlockAccessible : public QAccessibleWidget {
public:
    explicit DocxBlockAccessible(QWidget* widget)
        : QAccessibleWidget(widget, QAccessible::ListItem) {}
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) {
            // Asked from the item on each query, so a recycled row reports the block it shows now.
            // The cast relies on docxBlockFactory having checked the class name.
            return static_cast<const DocxBlockItem*>(widget())->text();
        }
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface* docxBlockFactory(const QString& className, QObject* object) {
    if (className == QLatin1String("DocxBlockItem") && object && object->isWidgetType()) {
        return new DocxBlockAccessible(static_cast<QWidget*>(object));
    }
    // Null leaves other classes to the remaining accessibility factories.
    return nullptr;
}

} // namespace

// The kind decides which child widgets exist and is not changed by buildBlock, so a row can be
// reused only for blocks of the same kind.
DocxBlockItem::DocxBlockItem(int kind, QWidget* parent) : QWidget(parent), kind_(kind) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (kind == listItemKind) {
        marker_ = textLabel(this);
        marker_->setWordWrap(false);
        layout->addWidget(marker_, 0, Qt::AlignTop);
    }
    if (kind == tableKind) {
        scroll_ = new QScrollArea(this);
        scroll_->setFrameShape(QFrame::NoFrame);
        scroll_->setWidgetResizable(false);
        // buildBlock fixes the height to that of the table, so only sideways scrolling is left.
        scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        scroll_->viewport()->setAutoFillBackground(false);
        // Created without a parent, as setWidget takes ownership of the label.
        label_ = textLabel(nullptr);
        // Without wrapping the label takes the table's natural width, which the scroll area can
        // then scroll.
        label_->setWordWrap(false);
        scroll_->setWidget(label_);
        layout->addWidget(scroll_, 1);
    } else {
        label_ = textLabel(this);
        layout->addWidget(label_, 1);
    }
    if (kind == imageKind) {
        label_->setTextInteractionFlags(Qt::NoTextInteraction);
    }
}

// Returns one entry per block, empty for blocks that are not list items. Ordered items at levels
// 0, 0, 1, 0 get "1.", "2.", "1.", "3.".
QList<std::optional<QString>> docxListMarkers(const QList<DocxBlock>& blocks) {
    QList<std::optional<QString>> markers;
    markers.reserve(blocks.size());
    QMap<int, int> counters;
    for (const DocxBlock& block : blocks) {
        const auto* item = std::get_if<DocxListItem>(&block);
        if (!item) {
            // Any other block ends the list, so numbering after it starts at 1 again.
            counters.clear();
            markers.append(std::nullopt);
            continue;
        }
        // Drops the counters of deeper levels, so a sublist under the next item starts over, while
        // shallower levels keep counting.
        counters.erase(counters.upperBound(item->level), counters.end());
        if (item->ordered) {
            const int n = counters.value(item->level, 0) + 1;
            counters.insert(item->level, n);
            markers.append(QString::number(n) + QLatin1Char('.'));
        } else {
            // A bullet resets its level, so an ordered item following it on that level begins at
            // 1.
            counters.insert(item->level, 0);
            markers.append(QStringLiteral("\u2022"));
        }
    }
    return markers;
}

DocxDocumentView::DocxDocumentView(ProviderContainer& container,
                                   std::shared_ptr<const DocxDocument> document,
                                   std::optional<QString> watermarkText, QWidget* parent)
    : QWidget(parent), container_(container), document_(std::move(document)) {
    // A function-local static runs its initialiser once, so later views do not install the factory
    // again.
    static const bool registered = [] {
        QAccessible::installFactory(docxBlockFactory);
        return true;
    }();
    Q_UNUSED(registered);
    setObjectName(QStringLiteral("docxDocumentView"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    const DocumentTexts& texts = AppLocalizations::orEnglish(this).documentTexts();
    // Returns before the list, the zoom listener and the watermark are created; a missing or empty
    // document shows just the error view, without a retry button.
    if (!document_ || document_->blocks.isEmpty()) {
        layout->addWidget(new DocumentPreviewErrorView(texts.nothing_to_preview(), {}, this));
        return;
    }
    // Computed once for the whole document, because a number depends on the items before it while
    // rows are built one at a time.
    markers_ = docxListMarkers(document_->blocks);
    zoom_ = container_.read(documentZoomProvider).state().zoom;
    layout->addWidget(new DocumentZoomBar(container_, this));
    layout->addWidget(new DocumentPreviewNotice(texts.preview_formatting_may_differ(), this));
    if (document_->truncated) {
        layout->addWidget(new DocumentPreviewNotice(texts.preview_shows_only_beginning(), this));
    }
    list_ = new PositionedList(nullptr);
    list_->setObjectName(QStringLiteral("docxBlockList"));
    list_->setAccessibleName(texts.document_blocks());
    list_->setPadding(QMargins(20, 16, 20, 16));
    // Rows that only move are copied on screen, not painted again.
    list_->setBackgroundColor(ThemeController::themeOf(this).colorScheme.surface);
    list_->setScrollController(&scroll_);
    list_->setPositionsListener(&positions_);
    // In order: the number of blocks, a key for each, its kind, and the row itself. buildBlock
    // casts the recycled widget without looking at its kind, so it relies on the kind reported
    // here.
    list_->setDelegate(PositionedList::Delegate{
        [this] { return int(document_->blocks.size()); },
        [](int index) { return QString::number(index); },
        [this](int index) { return int(document_->blocks[index].index()); },
        [this](int index, QWidget* recycled) { return buildBlock(index, recycled); }});
    zoomInput_ = new DocumentZoomInput(container_, list_, this);
    layout->addWidget(zoomInput_, 1);
    listenDocumentZoom(
        container_, this, [this](double, double zoom, std::optional<QPointF> focalPoint) {
            // Taken before zoom_ changes and the list reloads, as afterwards the rows have other
            // heights and positions.
            const std::optional<ItemPosition> place = placeAtZoom(focalPoint);
            zoom_ = zoom;
            list_->reload();
            if (place) {
                // A block that began above the view, say at -0.3, is placed with its top at the
                // upper edge.
                scroll_.jumpTo(place->index, std::clamp(place->itemLeadingEdge, 0.0, 1.0));
            }
        });
    connect(&ThemeController::instance(), &ThemeController::themeChanged, this, [this] {
        list_->setBackgroundColor(ThemeController::themeOf(this).colorScheme.surface);
        // Text and border colours are part of each row's HTML, so a new background alone would not
        // be enough.
        list_->reload();
    });
    if (watermarkText) {
        WatermarkParams params;
        params.text = *watermarkText;
        params.color = TiledWatermark::onPaper();
        params.fontSize = 13;
        params.gap = 64;
        params.rowSpacing = 56;
        // Owned by this view. Being created last, it lies above its siblings.
        new TiledWatermark(params, this);
    }
}

DocxDocumentView::~DocxDocumentView() = default;

// Keeps one handler per address. The reference points into links_, so use it before the next call
// can insert another.
const std::function<void()>& DocxDocumentView::linkHandler(const QString& link) {
    auto found = links_.find(link);
    if (found == links_.end()) {
        found = links_.insert(link, [this, link] { openLink(link); });
    }
    return *found;
}

// Takes the link by value, because the coroutine's frame needs its own copy once it suspends.
QCoro::Task<> DocxDocumentView::openLink(QString link) {
    // The view may be destroyed while the link is opening; the guarded pointer is then null and no
    // toast is shown.
    QPointer<DocxDocumentView> self(this);
    QCoro::Task<bool> opening = ExternalLinkUtil::openSafe(link);
    const bool opened = co_await opening;
    if (!opened && self) {
        AppToast::Options options;
        options.isError = true;
        AppToast::show(AppLocalizations::orEnglish(self).no_app_found_to_open_this(), options);
    }
}

QWidget* DocxDocumentView::buildBlock(int index, QWidget* recycled) {
    const DocxBlock& block = document_->blocks[index];
    const int kind = int(block.index());
    auto* item = static_cast<DocxBlockItem*>(recycled);
    if (!item) {
        item = new DocxBlockItem(kind, nullptr);
        // Connected only when the item is created; doing it on each reuse would open a link
        // several times.
        connect(item->label(), &QLabel::linkActivated, this,
                [this](const QString& link) { linkHandler(link)(); });
    }
    const AppThemeData& theme = ThemeController::themeOf(this);
    const double z = zoom_;
    // The gap below each block is the item's own bottom margin, so the list measures it.
    const int below = int(std::lround(10 * z));
    // Also clears the indent that a recycled list item may still have.
    item->layout()->setContentsMargins(0, 0, 0, below);
    item->setText(blockText(block));
    QLabel* label = item->label();
    if (const auto* paragraph = std::get_if<DocxParagraph>(&block)) {
        const int level = paragraph->headingLevel;
        // Heading sizes fall evenly with the level. At zoom 1, level 1 gives f = 0.6 and 24
        // pixels, level 3 gives 0.4 and 21, and body text stays at 15.
        const double f = level > 0 ? (7 - level) * 0.6 / 6 : 0;
        label->setText(
            paragraphHtml(paragraph->runs, z * 15 * (1 + f), level > 0 ? 600 : 400, 150, theme));
    } else if (const auto* listItem = std::get_if<DocxListItem>(&block)) {
        // At zoom 1, level 0 is indented by 20 pixels and level 2 by 60; a negative level counts
        // as 0.
        const int indent = int(std::lround(20 * z * (std::max(0, listItem->level) + 1)));
        item->layout()->setContentsMargins(indent, 0, 0, below);
        // A fixed width makes the texts start at the same place beside "9." and "10.".
        item->marker()->setFixedWidth(int(std::lround(28 * z)));
        item->marker()->setText(
            paragraphHtml({DocxRun{markers_[index].value_or(QString())}}, 15 * z, 400, 150, theme));
        label->setText(paragraphHtml(listItem->runs, 15 * z, 400, 150, theme));
    } else if (const auto* table = std::get_if<DocxTable>(&block)) {
        const QColor border =
            theme.isDark() ? theme.colorScheme.surfaceContainerHighest() : QColor(0xFFE0E0E0);
        QFont font = label->font();
        // The same pixel size that paragraphHtml gives the cells below, so the measured widths fit
        // the text shown.
        font.setPixelSize(std::max(1, int(std::lround(13 * z))));
        const QFontMetrics metrics(font);
        const int maxCell = int(std::lround(320 * z));
        QString html = QStringLiteral("<table cellspacing=\"0\" cellpadding=\"8\" border=\"1\" "
                                      "style=\"border-collapse:collapse; border-color:%1; "
                                      "border-style:solid\">")
                           .arg(border.name());
        for (const DocxTableRow& row : table->rows) {
            html += QStringLiteral("<tr>");
            for (const DocxTableCell& cell : row.cells) {
                int longest = 0;
                for (const QString& line : runsText(cell.runs).split(QLatin1Char('\n'))) {
                    longest = std::max(longest, metrics.horizontalAdvance(line));
                }
                // Only a cell whose longest line exceeds the limit gets a width. At zoom 1 a line
                // of 500 pixels is held to 320 and wraps, while a shorter one keeps its natural
                // width.
                const QString width =
                    longest > maxCell ? QStringLiteral(" width=\"%1\"").arg(maxCell) : QString();
                html += QStringLiteral("<td%1 style=\"border-color:%2\">%3</td>")
                            .arg(width, border.name(),
                                 paragraphHtml(cell.runs, 13 * z, 400, 140, theme));
            }
            html += QStringLiteral("</tr>");
        }
        html += QStringLiteral("</table>");
        label->setText(html);
        // The 40 is the list's left and right padding of 20 each, which does not grow with the
        // zoom.
        const int available = std::max(1, list_->width() - 40);
        label->setMinimumWidth(available);
        label->adjustSize();
        // The scroll area does not resize its widget, so the label is sized by hand: at least as
        // wide as the row, wider if the table needs it.
        label->resize(std::max(available, label->sizeHint().width()), label->sizeHint().height());
        const bool wider = label->width() > available;
        // Room for the scroll bar is added only when the table is wider than the row; otherwise
        // the bar would cover its last lines.
        item->scroll()->setFixedHeight(
            label->height() +
            (wider ? item->scroll()->horizontalScrollBar()->sizeHint().height() : 0));
    } else {
        const QByteArray& bytes = std::get<DocxImage>(block).bytes;
        // Prefers the native window's ratio and falls back to the widget's own while there is no
        // window handle yet.
        const qreal ratio = window() && window()->windowHandle()
                                ? window()->windowHandle()->devicePixelRatio()
                                : devicePixelRatioF();
        const int available = std::max(1, list_->width() - 40);
        // Device pixels, so the picture is sharp on dense screens: 600 available at ratio 2
        // decodes at 1200. The zoom plays no part.
        const int decodeWidth = std::clamp(int(std::lround(available * ratio)), 1, 16777216);
        // Cached pictures fit one width only, so a resized view or another screen ratio empties
        // the cache.
        if (decodeWidth != pictureWidth_) {
            pictures_.clear();
            pictureWidth_ = decodeWidth;
        }
        auto found = pictures_.find(index);
        if (found == pictures_.end()) {
            QBuffer buffer;
            buffer.setData(bytes);
            buffer.open(QIODevice::ReadOnly);
            QImageReader reader(&buffer);
            QPixmap picture;
            const QSize stored = reader.size();
            if (stored.isValid() && stored.width() > 0) {
                // Lets the reader scale while decoding and keeps the proportions: 800 by 600 at a
                // width of 1200 becomes 1200 by 900. Smaller pictures are enlarged to the row as
                // well.
                reader.setScaledSize(QSize(
                    decodeWidth, std::max(1, int(std::lround(double(stored.height()) * decodeWidth /
                                                             stored.width())))));
            }
            const QImage image = reader.read();
            if (image.isNull()) {
                devLog(QStringLiteral("Embedded image failed to decode: ") + reader.errorString(),
                       kLogName);
            } else {
                picture = QPixmap::fromImage(image);
                picture.setDevicePixelRatio(ratio);
            }
            // A failed picture is stored as a null pixmap too, so it is not decoded and logged
            // again on each build.
            found = pictures_.insert(index, picture);
        }
        label->setPixmap(*found);
        // A picture that did not decode keeps only the gap below it.
        label->setVisible(!found->isNull());
        if (!found->isNull()) {
            // Back to logical pixels: 900 device pixels at ratio 2 make a height of 450.
            label->setFixedHeight(int(std::lround(found->height() / found->devicePixelRatio())));
        }
    }
    item->updateGeometry();
    return item;
}

std::optional<ItemPosition> DocxDocumentView::placeAtZoom(std::optional<QPointF> focalPoint) const {
    if (!scroll_.isAttached() || !list_ || list_->height() <= 0) {
        return std::nullopt;
    }
    // A fraction of the list's height, the unit the item edges are compared in. A focal point at
    // 300 of 600 gives 0.5 and picks a block reaching from 0.4 to 0.9. Without a focal point the
    // top edge is used.
    const double anchor = (focalPoint ? focalPoint->y() : 0) / list_->height();
    const QList<ItemPosition> visible = positions_.positions();
    if (visible.isEmpty()) {
        return std::nullopt;
    }
    const ItemPosition* chosen = nullptr;
    for (const ItemPosition& position : visible) {
        // The trailing edge is excluded, so a point where two blocks meet belongs to the lower
        // one.
        if (position.itemLeadingEdge <= anchor && anchor < position.itemTrailingEdge) {
            chosen = &position;
            break;
        }
    }
    if (!chosen) {
        // If no block covers the anchor, for example in the padding, the visible block with the
        // lowest index is used; the list is not empty at this point.
        chosen = &*std::min_element(
            visible.begin(), visible.end(),
            [](const ItemPosition& a, const ItemPosition& b) { return a.index < b.index; });
    }
    // Returned as a copy, since chosen points into the local list.
    return *chosen;
}
