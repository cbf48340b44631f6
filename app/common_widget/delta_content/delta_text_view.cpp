/*
 * Turns stored content into a laid-out text document for a host widget and answers the host's
 * questions about it: sizes, positions, links and copied text. The constructor reads the inputs
 * and subscribes to their changes, but there is no rendering until the host calls rebuild(), which
 * compares a cache key and then takes a rendering from the pool or renders a new one. Measuring,
 * painting and hit testing work on that rendering and take the width as an argument, since each
 * answer holds for one layout width. Without a rendering they answer with zero, -1, null or
 * nothing. Clicked links run as coroutines that can outlive the view.
 */
#include "common_widget/delta_content/delta_text_view.h"

#include "common_widget/delta_content/delta_content_providers.h"
#include "common_widget/delta_content/delta_rendering.h"
#include "common_widget/delta_content/delta_rendering_pool.h"
#include "common_widget/images/image_cache_provider.h"
#include "common_widget/rich_text/rich_text_embeds.h"
#include "core/logging/dev_log.h"
#include "l10n/app_localizations.h"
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
#include <QCoroTask>
#include <QJsonObject>
#include <QPainter>
#include <QPalette>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QUrl>
#include <QWidget>

#include <cmath>
#include <exception>
#include <optional>
#include <utility>

namespace {

// Written by setSelectionArea() and read back by insideSelectionArea(); both go through this one
// name.
constexpr char kSelectionAreaProperty[] = "velmoraSelectionArea";
// The application's body text size: a larger control font scales the content.
constexpr double kDeltaBodyPx = 14.0;

// Logs as the control always did.
struct DeltaContentLog {
    static constexpr char logName[] = "DeltaContent";
};

// Serves the log line of a failed launch. The return after the switch covers `none` and a value
// outside the enum.
QString kindName(LinkKind kind) {
    switch (kind) {
    case LinkKind::url:
        return QStringLiteral("url");
    case LinkKind::email:
        return QStringLiteral("email");
    case LinkKind::phone:
        return QStringLiteral("phone");
    case LinkKind::none:
        break;
    }
    return QStringLiteral("none");
}

void toastLaunchFailed(const QPointer<QWidget>& context) {
    // The widget may be destroyed while the launch is awaited; the QPointer is null then and the
    // failure passes without a toast.
    if (!context) {
        return;
    }
    AppToast::Options options;
    options.isError = true;
    AppToast::show(AppLocalizations::orEnglish(context).no_app_found_to_open_this(), options);
}

// A delta's own link: opened as written, through the opener that refuses
// unsafe schemes.
QCoro::Task<void> openDeltaLink(QPointer<QWidget> context, QString target) {
    // Both parameters are taken by value because the coroutine can suspend below: they live in its
    // frame, while the link handler the text came from may go with its rendering in the meantime.
    auto opening = ExternalLinkUtil::openSafe(target);
    const bool opened = co_await opening;
    if (!opened) {
        toastLaunchFailed(context);
    }
}

// A link found in the text: a web address as written, a mailto: address or a
// tel: number without its spaces and hyphens.
QCoro::Task<void> launchDetectedLink(QPointer<QWidget> context, QString text, LinkKind kind) {
    QUrl address;
    switch (kind) {
    case LinkKind::url:
        // Strict parsing takes the text as it stands instead of repairing it. Text that gives no
        // valid address ends here, without a toast.
        address = QUrl(text, QUrl::StrictMode);
        if (!address.isValid()) {
            co_return;
        }
        break;
    case LinkKind::email:
        address.setScheme(QStringLiteral("mailto"));
        address.setPath(text);
        break;
    case LinkKind::phone: {
        // "+00 123-456 78" becomes "+0012345678": the plus sign stays, and any kind of white space
        // goes, not only the plain space.
        QString number = text;
        number.remove(QLatin1Char('-'));
        number.removeIf([](QChar c) { return c.isSpace(); });
        address.setScheme(QStringLiteral("tel"));
        address.setPath(number);
        break;
    }
    case LinkKind::none:
        co_return;
    }
    // Starts as false so that an exception ends like a refused launch: it is logged, and the toast
    // below still shows.
    bool opened = false;
    try {
        auto launching = ExternalLinkUtil::open(address.toString());
        opened = co_await launching;
    } catch (const std::exception& error) {
        devLogAs<DeltaContentLog>(QStringLiteral("Failed to launch %1 link: %2")
                                      .arg(kindName(kind), QString::fromUtf8(error.what())));
    }
    if (!opened) {
        toastLaunchFailed(context);
    }
}

} // namespace

// Takes the current inputs once and then follows them; it builds nothing, so the host makes the
// first rebuild() itself. Without a container there is no pool, user or selecting message, and
// theme changes are the only input followed.
DeltaTextView::DeltaTextView(ProviderContainer* container, DeltaContentOptions options,
                             QWidget* context, bool ownedBy, Hooks hooks)
    : container_(container), options_(std::move(options)), context_(context), ownedBy_(ownedBy),
      hooks_(std::move(hooks)), guard_(std::make_unique<QObject>()) {
    readTextScale();
    const auto inputsChanged = [this] {
        if (hooks_.inputsChanged) {
            hooks_.inputsChanged();
        }
    };
    if (container_) {
        pool_ = container_->read(deltaRenderingPoolProvider);
        userId_ = container_->read(signedInUserIdProvider);
        selectingId_ = container_->read(selectingMessageIdProvider).state();
        // Every report of the user is passed on, since the id is part of the cache key; rebuild()
        // finds out whether it makes a difference.
        container_->listen(signedInUserIdProvider, guard_.get(),
                           [this, inputsChanged](const std::optional<QString>& id) {
                               userId_ = id;
                               inputsChanged();
                           });
        container_->listen(selectingMessageIdProvider, guard_.get(),
                           [this, inputsChanged](const std::optional<QString>& id) {
                               // Compared before and after the new id is stored, so a view speaks
                               // up only when its own message is affected. For message "a", a
                               // change from "b" to "c" is silent, while one from "b" to "a" or
                               // from "a" to none calls the hook.
                               const bool wasOpen = actionMenuOpen();
                               selectingId_ = id;
                               if (actionMenuOpen() != wasOpen) {
                                   inputsChanged();
                               }
                           });
    }
    QObject::connect(&ThemeController::instance(), &ThemeController::themeChanged, guard_.get(),
                     inputsChanged);
}

DeltaTextView::~DeltaTextView() {
    // Repaint requests and listeners end here, before the rendering may go to the pool.
    guard_.reset();
    if (pool_ && options_.reuseRendering && rendering_ && key_) {
        // The hook runs while the rendering is still in place, so the host can let go of cursors
        // and handlers that point into it before it changes hands.
        if (hooks_.releasing) {
            hooks_.releasing();
        }
        pool_->put(*key_, renderedFont_, std::move(rendering_));
    }
}

// Content without a message id never counts as open: a missing id on both sides is not a match.
bool DeltaTextView::actionMenuOpen() const {
    return options_.messageId && selectingId_ && *selectingId_ == *options_.messageId;
}

// With an owned context the walk starts one level up, so a mark on the control itself does not
// count against its own text. A context that is gone leaves nothing to walk and gives false.
bool DeltaTextView::insideSelectionArea() const {
    // The mark is a dynamic property: reading it by name would first search every declared
    // property of each ancestor's class, for ancestors that mostly carry no dynamic ones.
    const QWidget* first = context_ && ownedBy_ ? context_->parentWidget() : context_.data();
    for (const QWidget* ancestor = first; ancestor; ancestor = ancestor->parentWidget()) {
        // A mark set to false remains a dynamic property, so its value is read and not just its
        // presence.
        if (!ancestor->dynamicPropertyNames().isEmpty() &&
            ancestor->property(kSelectionAreaProperty).toBool()) {
            return true;
        }
    }
    return false;
}

// The refusals come first and win over `alwaysSelectable`. Past them, a desktop-sized context
// selects at once, and a smaller one only while the action menu of this message is open, which is
// why the constructor follows the selecting id.
bool DeltaTextView::decideSelectable() const {
    if (!options_.selectable || !context_ || insideSelectionArea()) {
        return false;
    }
    if (options_.alwaysSelectable || ScreenSizeUtil::isDesktopSize(context_)) {
        return true;
    }
    return actionMenuOpen();
}

void DeltaTextView::readTextScale() {
    if (!context_) {
        return;
    }
    const QFont inherited = context_->font();
    // QFont::pixelSize() is -1 for a font sized in points, which is then converted at 72 points to
    // the inch: 10.5 pt at 96 dpi is 14 px, a scale of 1.0. A 10 pt font gives 13.33 px and is
    // kept as 0.95.
    const double pixels = inherited.pixelSize() > 0
                              ? inherited.pixelSize()
                              : inherited.pointSizeF() * context_->logicalDpiY() / 72.0;
    // Two decimals: equal fonts must give equal keys.
    textScale_ = std::round(pixels / kDeltaBodyPx * 100.0) / 100.0;
}

bool DeltaTextView::rebuild() {
    if (!context_) {
        return false;
    }
    // Decided before the key is made, because the key carries it: when only selectability flips,
    // the keys differ and another rendering is used.
    selectable_ = decideSelectable();
    const AppThemeData& theme = ThemeController::themeOf(context_);
    // An option added later that changes the drawing has to join this list. Otherwise a change of
    // it alone ends at the comparison below and the old rendering stays.
    DeltaCacheKey key{options_.content,
                      options_.prefix,
                      options_.maxLines,
                      options_.overflow,
                      options_.leading,
                      options_.style,
                      options_.chipsInPreview,
                      options_.chipVerticalPadding,
                      options_.mentionProfiles,
                      theme.brightness,
                      userId_,
                      selectable_,
                      textScale_};
    // An equal key leaves the rendering, its measured sizes and any cursors into its document
    // untouched.
    if (rendering_ && key_ && *key_ == key) {
        return false;
    }
    // The previous rendering's link handlers go with it.
    if (hooks_.releasing) {
        hooks_.releasing();
    }
    // `options_` may already hold new content here, but `key_` and `renderedFont_` change only
    // further down, so the old rendering is filed under what it was drawn for.
    if (pool_ && options_.reuseRendering && rendering_ && key_) {
        pool_->put(*key_, renderedFont_, std::move(rendering_));
    }
    // Drops a rendering that was not pooled; after the move above the pointer is already null.
    rendering_.reset();

    DeltaRenderLook look;
    look.theme = &theme;
    look.style = options_.style;
    // A size set by the style does not follow the control's font by itself, so it is scaled here.
    // Pixel sizes are whole numbers: 13 px at a scale of 1.25 is 16.25 and becomes 16. Point sizes
    // keep their fraction.
    if (look.style.hasProperty(QTextFormat::FontPixelSize)) {
        look.style.setProperty(
            QTextFormat::FontPixelSize,
            static_cast<int>(
                std::lround(look.style.intProperty(QTextFormat::FontPixelSize) * textScale_)));
    } else if (look.style.hasProperty(QTextFormat::FontPointSize)) {
        look.style.setFontPointSize(look.style.doubleProperty(QTextFormat::FontPointSize) *
                                    textScale_);
    }
    // What the style sets wins, and the context's font fills in the rest. Because the style was
    // scaled first, the font given to the pool is the one really drawn with.
    look.baseFont = look.style.font().resolve(context_->font());
    look.textColor = options_.style.hasProperty(QTextFormat::ForegroundBrush)
                         ? options_.style.foreground().color()
                         : theme.colorScheme.onSurface;
    look.linkColor = appColors(theme).accent;
    look.codeBackground = theme.colorScheme.surfaceContainer();
    look.textScale = textScale_;
    look.isDark = theme.isDark();
    look.userId = userId_;
    if (container_) {
        look.images = container_->read(imageCacheProvider);
    }
    if (pool_ && options_.reuseRendering) {
        rendering_ = pool_->take(key, look.baseFont);
    }
    if (!rendering_) {
        // Only this branch counts as a render; a rendering taken from the pool leaves the count as
        // it is, though rebuild() returns true for both.
        rendering_ = DeltaRendering::render(options_, look);
        ++renderCount_;
    }
    // Set for a pooled rendering as well, which must now report to this view and not to the one
    // that showed it before.
    rendering_->onRepaint(guard_.get(), [this] {
        if (hooks_.repaint) {
            hooks_.repaint();
        }
    });
    renderedFont_ = look.baseFont;
    key_ = std::move(key);

    // What assistive technology reads: the text as a person would copy it.
    if (!rendering_->readableText()) {
        // Worked out once and stored on the rendering, so it travels through the pool and a reused
        // rendering skips this step.
        rendering_->setReadableText(readableText(*rendering_->document()));
    }
    // Both measures belong to the previous document. -1 makes naturalWidth() measure again, and
    // emptied slots match no width.
    naturalWidth_ = -1;
    measured_.fill(MeasuredHeight{});
    return true;
}

bool DeltaTextView::selectsText() const {
    return selectable_ && rendering_ && rendering_->kind() != DeltaRendering::Kind::preview;
}

QString DeltaTextView::readableText() const {
    return rendering_ && rendering_->readableText() ? *rendering_->readableText() : QString();
}

int DeltaTextView::heightForWidth(int width) const {
    if (!rendering_) {
        return 0;
    }
    // A slot not yet filled has no width, and an empty optional never equals a number, so it
    // cannot be taken for a real measurement.
    for (const MeasuredHeight& known : measured_) {
        if (known.width == width) {
            return known.height;
        }
    }
    // Rounded up so that a fraction of a pixel is not cut off: 40.2 becomes 41.
    const int height = static_cast<int>(std::ceil(rendering_->knownHeightForWidth(width)));
    // The slots are overwritten in turn. Starting at slot 0, the widths 300, 280, 260 and 240 fill
    // all four, and a fifth width replaces the 300.
    measured_[nextMeasured_] = {width, height};
    nextMeasured_ = (nextMeasured_ + 1) % measured_.size();
    return height;
}

int DeltaTextView::naturalWidth() const {
    if (!rendering_) {
        return 0;
    }
    if (naturalWidth_ < 0) {
        // Rounded up as well: a width of 123 for text that needs 123.4 could push its last word
        // onto a second line.
        naturalWidth_ = static_cast<int>(std::ceil(rendering_->naturalWidth()));
    }
    return naturalWidth_;
}

namespace {

// The palette texts are drawn with: the host's with the theme's text colour. Setting a colour
// copies a palette's whole table, and every view of a window draws over the same host palette,
// so the last one made is kept and shared.
const QPalette& textPalette(const QPalette& host, const QColor& text) {
    static QPalette kept;
    static std::optional<std::pair<qint64, QRgb>> keptFor;
    const std::pair<qint64, QRgb> key(host.cacheKey(), text.rgba());
    // An empty `keptFor` differs from every key, so the first call fills the palette. The
    // reference returned is to the shared one, which the next call with another host or colour
    // overwrites, so a caller that needs it longer takes a copy, as paint() does.
    if (keptFor != key) {
        kept = host;
        kept.setColor(QPalette::Text, text);
        keptFor = key;
    }
    return kept;
}

// Draws the blocks of a plain flow as the document layout does (the text colour as the pen,
// each visible block's lines within `clip`), without its walk over frames and formats: a
// window draws dozens of short texts, and that walk costs about a quarter of each.
void drawPlainFlow(QPainter& painter, const QTextDocument& document, const QColor& text,
                   const QRectF& clip) {
    const QPen pen = painter.pen();
    painter.setPen(text);
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QTextLayout* layout = block.layout();
        if (!block.isVisible() || !layout) {
            continue;
        }
        // The bounding rectangle is relative to the layout, so it is moved to the block's place in
        // the document before it is held against `clip`.
        const QRectF box = layout->boundingRect().translated(layout->position());
        if (box.bottom() < clip.y() || box.top() > clip.bottom()) {
            continue;
        }
        // QTextLayout::draw() adds the layout's own position, hence the zero offset; passing the
        // position here would shift each block twice.
        layout->draw(&painter, QPointF(), {}, clip);
    }
    painter.setPen(pen);
}

} // namespace

void DeltaTextView::paint(QPainter& painter, const QRect& area, int width,
                          const QTextCursor& selection) const {
    if (!rendering_ || !context_) {
        return;
    }
    if (selection.hasSelection()) {
        // Comes before the document is picked: the highlight below needs the rendering's own
        // document, laid out at this width.
        rendering_->layOutExactly(width);
    }
    QTextDocument* document = rendering_->documentToDraw(width);
    QAbstractTextDocumentLayout::PaintContext paintContext;
    paintContext.palette =
        textPalette(context_->palette(), ThemeController::themeOf(context_).colorScheme.onSurface);
    paintContext.clip = area;
    // The cursor's positions mean something only in the document it was made for, so another
    // document is drawn without a highlight.
    if (selection.hasSelection() && document == rendering_->document()) {
        QAbstractTextDocumentLayout::Selection selected;
        selected.cursor = selection;
        selected.format.setBackground(AppTheme::selectionColor(ThemeController::themeOf(context_)));
        paintContext.selections.append(selected);
    }
    painter.save();
    if (rendering_->maxLines()) {
        // Cuts the drawing at the measured height, so that nothing past the line limit shows. The
        // surrounding save and restore keep this clip from reaching what the host paints next.
        painter.setClipRect(QRect(0, 0, width, heightForWidth(width)), Qt::IntersectClip);
    }
    if (paintContext.selections.isEmpty() && rendering_->isPlainFlow()) {
        // Asking for the size makes the document finish its layout. drawPlainFlow() reads the
        // blocks' lines directly and would not trigger that itself.
        document->size();
        drawPlainFlow(painter, *document, paintContext.palette.color(QPalette::Text),
                      paintContext.clip);
    } else {
        document->documentLayout()->draw(&painter, paintContext);
    }
    painter.restore();
}

int DeltaTextView::positionAt(const QPointF& point, int width) const {
    if (!rendering_) {
        return 0;
    }
    // Called for the layout it leaves at this width; the height is not used. The fuzzy hit test
    // then finds the nearest position, and its -1 for no hit becomes 0.
    rendering_->heightForWidth(width);
    return std::max(0, rendering_->document()->documentLayout()->hitTest(point, Qt::FuzzyHit));
}

// Stricter than positionAt(): a point beside the text, between lines or below the last one gives
// -1, so the empty space after a short line does not count as part of a link.
int DeltaTextView::characterAt(const QPointF& point, int width) const {
    if (!rendering_) {
        return -1;
    }
    rendering_->heightForWidth(width);
    const QTextDocument* document = rendering_->document();
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        const QTextLayout* layout = block.layout();
        const QPointF local = point - layout->position();
        for (int index = 0; index < layout->lineCount(); ++index) {
            const QTextLine line = layout->lineAt(index);
            if (local.y() < line.y() || local.y() >= line.y() + line.height()) {
                continue;
            }
            if (local.x() < line.x() || local.x() >= line.x() + line.naturalTextWidth()) {
                return -1;
            }
            // xToCursor() counts from the start of the block: index 4 in a block that begins at
            // 100 is document position 104.
            return block.position() + line.xToCursor(local.x(), QTextLine::CursorOnCharacter);
        }
    }
    return -1;
}

const DeltaLinkHandler* DeltaTextView::linkUnder(const QPointF& point, int width) const {
    // Without links the text is not laid out or searched at all.
    if (!rendering_ || rendering_->linkHandlers().empty()) {
        return nullptr;
    }
    const int position = characterAt(point, width);
    return position < 0 ? nullptr : rendering_->linkAt(position);
}

QList<QRectF> DeltaTextView::linkRects(const DeltaLinkHandler& handler, int width) const {
    QList<QRectF> rects;
    if (!rendering_) {
        return rects;
    }
    rendering_->heightForWidth(width);
    const QTextDocument* document = rendering_->document();
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        const QTextLayout* layout = block.layout();
        for (int index = 0; index < layout->lineCount(); ++index) {
            const QTextLine line = layout->lineAt(index);
            const int lineStart = block.position() + line.textStart();
            // The part of the link on this line, in document positions. A link from 10 to 30 on a
            // line covering 20 to 35 gives 20 to 30; a line it does not touch gives an empty range
            // and no rectangle. A wrapped link therefore yields one rectangle per line.
            const int from = std::max(handler.start, lineStart);
            const int to = std::min(handler.end, lineStart + line.textLength());
            if (from >= to) {
                continue;
            }
            const qreal left = line.cursorToX(from - block.position());
            const qreal right = line.cursorToX(to - block.position());
            // In right-to-left text the end of the link lies left of its start, so the smaller x
            // is the edge and the width is taken without its sign.
            rects.append(
                QRectF(std::min(left, right), line.y(), std::abs(right - left), line.height())
                    .translated(layout->position()));
        }
    }
    return rects;
}

void DeltaTextView::activate(const DeltaLinkHandler& handler, QWidget* context) {
    const QPointer<QWidget> guarded(context);
    if (handler.isDeltaLink) {
        // QCoro starts a task at once and lets it run on after its Task object is destroyed, so
        // the launch continues when this function returns.
        QCoro::Task<void> opening = openDeltaLink(guarded, handler.text);
        Q_UNUSED(opening);
        return;
    }
    QCoro::Task<void> launching = launchDetectedLink(guarded, handler.text, handler.kind);
    Q_UNUSED(launching);
}

namespace {

// `text` (from `start` in `document`) with line ends as newlines and each chip as its sigil
// and name, as readable message text copies it.
QString readableFrom(QString text, int start, const QTextDocument& document) {
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    // Runs from the end because a name is usually longer than the one character it replaces: the
    // characters before `index` have not moved yet, so `start + index` is still the right document
    // position. With `start` 5, index 3 is position 8.
    for (qsizetype index = text.size() - 1; index >= 0; --index) {
        if (text[index] != QChar::ObjectReplacementCharacter) {
            continue;
        }
        // The chip's format, read from its fragment: a cursor placed there would first
        // measure where it stands on its line.
        const int position = start + static_cast<int>(index);
        const QTextBlock block = document.findBlock(position);
        QTextCharFormat format;
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.contains(position)) {
                format = fragment.charFormat();
                break;
            }
        }
        const QJsonObject embed = rich_text_embed_format::embedOf(format);
        const std::optional<CustomBlockEmbed> chip = CustomBlockEmbed::fromEmbedObject(embed);
        // An object that is not a chip keeps its placeholder character in the text.
        if (!chip) {
            continue;
        }
        const QChar sigil = chip->type() == QLatin1String(KeywordMentionEmbed::kType)
                                ? QLatin1Char('#')
                                : QLatin1Char('@');
        text.replace(index, 1, sigil + MentionEmbed::parsePayload(chip->data()).name);
    }
    return text;
}

} // namespace

QString DeltaTextView::readableText(const QTextCursor& range) {
    return range.hasSelection()
               ? readableFrom(range.selectedText(), range.selectionStart(), *range.document())
               : QString();
}

QString DeltaTextView::readableText(const QTextDocument& document) {
    // The document's whole text, as selecting all of it reads, without moving a cursor
    // there: each move measures the cursor's place on its line, shaping the line again.
    return readableFrom(document.toRawText(), 0, document);
}

void DeltaTextView::setSelectionArea(QWidget* area, bool isArea) {
    // Only stores the mark. A view inside the area takes it into account at its next rebuild(),
    // where selectability is decided.
    area->setProperty(kSelectionAreaProperty, isArea);
}
