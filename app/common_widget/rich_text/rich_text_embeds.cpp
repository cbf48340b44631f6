/*
 * Turns the embeds of a text document into widget pictures drawn inside its text. install() gives
 * the document one handler, adds the builders and aligns the embeds already there. From then on
 * the text layout drives it: it asks intrinsicSize() for the room an embed takes and drawObject()
 * for its picture. Both go through a cache keyed by the embed's JSON text, and a miss runs the
 * builder registered for the embed's key. Size and drawing must use the same span and scale, or
 * the picture and its gap in the line disagree.
 */
#include "common_widget/rich_text/rich_text_embeds.h"

#include "shared/delta/mention_embed.h"
#include "utils/common/json_text.h"

#include <QAbstractTextDocumentLayout>
#include <QJsonDocument>
#include <QPainter>
#include <QRegion>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QWidget>

namespace {
constexpr char kHandlerName[] = "richTextEmbedHandler";
// The inert box of an embed nobody draws.
constexpr qreal kPlaceholderSize = 14;
} // namespace

void EmbedBuilderRegistry::add(EmbedBuilder builder) {
    builders_.insert(builder.key, std::move(builder.build));
}

void EmbedBuilderRegistry::addAll(const QList<EmbedBuilder>& builders) {
    for (const EmbedBuilder& builder : builders) {
        add(builder);
    }
}

// The pointer leads into the hash, so use it before the next add(), which may move the entries.
const EmbedBuilderFunction* EmbedBuilderRegistry::find(const QString& key) const {
    const auto found = builders_.constFind(key);
    return found == builders_.constEnd() ? nullptr : &found.value();
}

// Text that doesn't parse as a JSON object comes back as an empty object, the same answer as for a
// format that is no embed.
QJsonObject rich_text_embed_format::embedOf(const QTextFormat& format) {
    if (format.objectType() != kObjectType) {
        return {};
    }
    return QJsonDocument::fromJson(format.stringProperty(kEmbedProperty).toUtf8()).object();
}

// The custom form is tried first, because its outer key would otherwise be taken for the builder
// key. {"image": "a.png"} gives "image"; an empty embed gives an empty key.
QString rich_text_embed_format::builderKeyOf(const QJsonObject& embed) {
    if (const auto custom = CustomBlockEmbed::fromEmbedObject(embed)) {
        return custom->type();
    }
    return embed.isEmpty() ? QString() : embed.constBegin().key();
}

QString rich_text_embed_format::builderDataOf(const QJsonObject& embed) {
    if (const auto custom = CustomBlockEmbed::fromEmbedObject(embed)) {
        return custom->data();
    }
    if (embed.isEmpty()) {
        return {};
    }
    const QJsonValue value = embed.constBegin().value();
    if (value.isString()) {
        return value.toString();
    }
    if (value.isObject()) {
        return compactJsonText(value.toObject());
    }
    if (value.isArray()) {
        return compactJsonText(value.toArray());
    }
    // Numbers and booleans arrive as their text, so true becomes "true"; null becomes an empty
    // string.
    return value.isNull() ? QString() : value.toVariant().toString();
}

RichTextEmbedHandler::RichTextEmbedHandler(QTextDocument* document)
    : QObject(document), document_(document) {
    // of() finds the handler by this name among the document's direct children, so it must be set
    // for install() to reuse the handler instead of adding a second one.
    setObjectName(QString::fromLatin1(kHandlerName));
    registerOnLayout();
    // An editor may give the document a new layout; the handler goes with it.
    connect(document, &QTextDocument::documentLayoutChanged, this,
            &RichTextEmbedHandler::registerOnLayout);
}

RichTextEmbedHandler* RichTextEmbedHandler::of(const QTextDocument* document) {
    return document ? document->findChild<RichTextEmbedHandler*>(QString::fromLatin1(kHandlerName),
                                                                 Qt::FindDirectChildrenOnly)
                    : nullptr;
}

RichTextEmbedHandler* RichTextEmbedHandler::install(QTextDocument* document,
                                                    const QList<EmbedBuilder>& builders) {
    if (!document) {
        return nullptr;
    }
    RichTextEmbedHandler* handler = of(document);
    if (!handler) {
        handler = new RichTextEmbedHandler(document);
    }
    handler->registry_.addAll(builders);
    // The cache goes before the alignment: alignEmbeds() builds spans through it, and an embed
    // that had no builder until now is still cached there without a widget.
    handler->clearCache();
    handler->alignEmbeds();
    return handler;
}

void RichTextEmbedHandler::registerOnLayout() {
    if (document_ && document_->documentLayout()) {
        document_->documentLayout()->registerHandler(rich_text_embed_format::kObjectType, this);
    }
}

InlineEmbedSpan::Placement RichTextEmbedHandler::placementOf(const QJsonObject& embed) {
    return spanFor(embed).placement;
}

// Cached widgets keep their unscaled size; the factor is applied when the layout measures and
// draws. The lines must still be laid out again, which clearCache() brings about.
void RichTextEmbedHandler::setTextScale(qreal scale) {
    if (qFuzzyCompare(scale, textScale_)) {
        return;
    }
    textScale_ = scale;
    clearCache();
}

// Spans are not rebuilt here but on the next lookup. References handed out by spanFor() end with
// this call.
void RichTextEmbedHandler::clearCache() {
    cache_.clear();
    if (!document_ || !document_->documentLayout()) {
        return;
    }
    // Only lines holding an embed change size; laying out a long note again whole would
    // cost more than everything else of opening it.
    for (QTextBlock block = document_->begin(); block.isValid(); block = block.next()) {
        if (block.text().contains(QChar::ObjectReplacementCharacter)) {
            // Marking the block dirty makes the layout measure its embeds again through
            // intrinsicSize().
            document_->markContentsDirty(block.position(), block.length());
        }
    }
}

// Serialises to the compact form that formats also store, so both lookups meet at one cache entry
// and share one widget.
const InlineEmbedSpan& RichTextEmbedHandler::spanFor(const QJsonObject& embed) {
    return spanForText(compactJsonText(embed), embed);
}

const InlineEmbedSpan& RichTextEmbedHandler::spanOf(const QTextFormat& format) {
    // The embed text of the format is the cache key: layout asks often, parsing is rare.
    const QString text = format.stringProperty(rich_text_embed_format::kEmbedProperty);
    const auto found = cache_.constFind(text);
    if (found != cache_.constEnd()) {
        return found.value();
    }
    return spanForText(text, rich_text_embed_format::embedOf(format));
}

const InlineEmbedSpan& RichTextEmbedHandler::spanForText(const QString& cacheKey,
                                                         const QJsonObject& embed) {
    auto found = cache_.find(cacheKey);
    if (found != cache_.end()) {
        return found.value();
    }
    // An embed without a builder is cached as an empty span too, so the registry isn't asked again
    // until the cache is cleared.
    InlineEmbedSpan span;
    if (const EmbedBuilderFunction* build =
            registry_.find(rich_text_embed_format::builderKeyOf(embed))) {
        span = (*build)(rich_text_embed_format::builderDataOf(embed));
        if (span.widget) {
            // Laid out once so that render() paints children in place.
            span.widget->setAttribute(Qt::WA_DontShowOnScreen);
            // Polishing comes before the size hint, since the style can change fonts and margins.
            // No parent layout sizes this widget, and intrinsicSize() reports the size set here.
            span.widget->ensurePolished();
            span.widget->resize(span.widget->sizeHint());
        }
        if (span.watchChanges) {
            // The builder may keep the callback longer than the document lives; the QPointer is
            // null by then and the call does nothing.
            QPointer<QTextDocument> document = document_;
            span.watchChanges(this, [document] {
                if (document && document->documentLayout()) {
                    emit document->documentLayout()->update();
                }
            });
        }
    }
    // The reference points into the hash, and a later insert may move it. Finish with one span
    // before looking up another.
    return cache_.insert(cacheKey, std::move(span)).value();
}

QSizeF RichTextEmbedHandler::intrinsicSize(QTextDocument*, int, const QTextFormat& format) {
    const InlineEmbedSpan& span = spanOf(format);
    if (!span.widget) {
        return {kPlaceholderSize, kPlaceholderSize};
    }
    const qreal scale = span.scalesWithText ? textScale_ : 1.0;
    // A widget of 40 by 20 at text scale 1.5 takes 60 by 30; with scalesWithText off it stays 40
    // by 20.
    return QSizeF(span.widget->size()) * scale;
}

void InlinePaintedEmbed::beginAs(QPainter& painter, const QWidget& widget) {
    // Intersecting keeps the clip already on the painter, so a partial repaint of the text doesn't
    // spill outside its area.
    painter.setClipRegion(QRegion(widget.rect()), Qt::IntersectClip);
    painter.setFont(widget.font());
    painter.setPen(QPen(widget.palette().brush(QPalette::WindowText), 1));
    painter.setBackground(widget.palette().brush(QPalette::Window));
    painter.setBrush(Qt::NoBrush);
    painter.setLayoutDirection(widget.layoutDirection());
}

void InlinePaintedEmbed::paintWidget(QPainter& painter, QWidget& widget) {
    // The interface is not a QWidget itself, so this casts across to the other base of a widget
    // class that inherits both.
    if (auto* painted = dynamic_cast<InlinePaintedEmbed*>(&widget)) {
        painted->paintInline(painter);
    } else {
        // Only children are asked for, not the window background, so the text's own background
        // shows behind the embed.
        widget.render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
    }
}

void RichTextEmbedHandler::drawObject(QPainter* painter, const QRectF& rect, QTextDocument*, int,
                                      const QTextFormat& format) {
    const InlineEmbedSpan& span = spanOf(format);
    painter->save();
    if (!span.widget) {
        QPen pen(painter->pen().color());
        pen.setStyle(Qt::DotLine);
        painter->setPen(pen);
        painter->setBrush(Qt::NoBrush);
        // The inset keeps the outline inside its slot: a box of 14 by 14 is outlined at 11 by 11.
        painter->drawRoundedRect(rect.adjusted(1.5, 1.5, -1.5, -1.5), 2, 2);
        painter->restore();
        return;
    }
    const qreal scale = span.scalesWithText ? textScale_ : 1.0;
    // Move first, then scale. The other way round the position would be scaled too, and at 1.5 an
    // embed at x 100 would land at 150.
    painter->translate(rect.topLeft());
    painter->scale(scale, scale);
    InlinePaintedEmbed::paintWidget(*painter, *span.widget);
    painter->restore();
}

// Rewrites the stored character formats, because the layout takes the vertical alignment from
// there and not from the span.
void RichTextEmbedHandler::alignEmbeds() {
    if (!document_) {
        return;
    }
    // This is a change of looks, not an edit: with signals blocked and undo off, listeners of the
    // document don't hear of it and it adds no undo step. Both settings are put back as they were
    // found.
    const bool wasBlocked = document_->blockSignals(true);
    const bool undo = document_->isUndoRedoEnabled();
    document_->setUndoRedoEnabled(false);
    for (QTextBlock block = document_->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            QTextCharFormat format = fragment.charFormat();
            if (format.objectType() != rich_text_embed_format::kObjectType) {
                continue;
            }
            const auto wanted = placementOf(rich_text_embed_format::embedOf(format)) ==
                                        InlineEmbedSpan::Placement::middle
                                    ? QTextCharFormat::AlignMiddle
                                    : QTextCharFormat::AlignNormal;
            // Embeds already aligned are left alone, so a repeated install() rewrites just those
            // whose placement changed.
            if (format.verticalAlignment() == wanted) {
                continue;
            }
            format.setVerticalAlignment(wanted);
            QTextCursor cursor(document_);
            cursor.setPosition(fragment.position());
            cursor.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
            // The format is a full copy with one property changed, so replacing it keeps the
            // object type and the embed text.
            cursor.setCharFormat(format);
        }
    }
    document_->setUndoRedoEnabled(undo);
    document_->blockSignals(wasBlocked);
}
