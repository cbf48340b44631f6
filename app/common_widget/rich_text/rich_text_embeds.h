#pragma once

#include <QHash>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QSizeF>
#include <QString>
#include <QTextObjectInterface>

#include <functional>
#include <memory>

class QTextDocument;
class QWidget;

// A span's widget that draws itself, children included, straight onto the document's
// painter, as render() would draw it: render() costs more than the drawing of a small chip.
class InlinePaintedEmbed {
public:
    virtual ~InlinePaintedEmbed() = default;
    virtual void paintInline(QPainter& painter) = 0;

    // Draws `widget` at the painter's origin as render() of it and its children would: through
    // paintInline where it draws itself.
    static void paintWidget(QPainter& painter, QWidget& widget);

protected:
    // Sets `painter` as a painter begun on `widget` starts, clipped to the widget as render()
    // clips it; the caller saves and restores the painter around it.
    static void beginAs(QPainter& painter, const QWidget& widget);
};

// How one embed sits on its line of text. The widget is never shown: the text
// layout paints it in place (paintInline where it draws itself, else QWidget::render),
// so it takes exactly one position of the document and the caret steps over it.
struct InlineEmbedSpan {
    enum class Placement {
        // On the baseline like an inline image; follows the text scale.
        bottom,
        // Vertically centred on the line.
        middle,
    };

    std::shared_ptr<QWidget> widget;
    Placement placement = Placement::bottom;
    // False keeps the widget at its own size whatever the text scale.
    bool scalesWithText = true;
    // Optional: connects whatever changes the widget's picture later (a
    // picture arriving) to `repaint`, within `context`'s lifetime, so the text
    // around it is drawn again.
    std::function<void(QObject* context, std::function<void()> repaint)> watchChanges;
};

// Makes the span of one embed from its data: for a "custom" embed the inner
// data text, for another embed ({"image": value}) the value's text.
using EmbedBuilderFunction = std::function<InlineEmbedSpan(const QString& data)>;

struct EmbedBuilder {
    // The inner type of a "custom" embed ("mention") or the key of another
    // embed ("image").
    QString key;
    EmbedBuilderFunction build;
};

// The builders of one document, by key. A later builder with the same key
// replaces the earlier one.
class EmbedBuilderRegistry {
public:
    void add(EmbedBuilder builder);
    void addAll(const QList<EmbedBuilder>& builders);
    const EmbedBuilderFunction* find(const QString& key) const;
    bool isEmpty() const { return builders_.isEmpty(); }

private:
    QHash<QString, EmbedBuilderFunction> builders_;
};

// Where an embed lives in a QTextDocument: the object replacement character
// with this object type and the embed object as compact JSON text.
namespace rich_text_embed_format {
inline constexpr int kObjectType = QTextFormat::UserObject + 24;
inline constexpr int kEmbedProperty = QTextFormat::UserProperty + 240;

// The embed object ({"custom": "..."}, {"image": "..."}) of a character format;
// empty when the format is not an embed.
QJsonObject embedOf(const QTextFormat& format);
// The registry key that draws the embed: the inner type of a "custom" embed,
// else the embed's own key.
QString builderKeyOf(const QJsonObject& embed);
// The data text handed to the builder.
QString builderDataOf(const QJsonObject& embed);
} // namespace rich_text_embed_format

// Draws the embeds of one QTextDocument through its builders. Owned by the
// document (a child object); install() creates or updates it. An embed whose
// key has no builder is drawn as a small inert placeholder; the document keeps
// it unchanged either way.
class RichTextEmbedHandler : public QObject, public QTextObjectInterface {
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)
public:
    // Registers the builders on `document` (added to those it had) and lays the
    // document out again. Returns the document's handler.
    static RichTextEmbedHandler* install(QTextDocument* document,
                                         const QList<EmbedBuilder>& builders);
    // The document's handler, or null before install().
    static RichTextEmbedHandler* of(const QTextDocument* document);

    const EmbedBuilderRegistry& registry() const { return registry_; }
    // The placement the document's builders give the embed.
    InlineEmbedSpan::Placement placementOf(const QJsonObject& embed);

    // The user's text scale, applied to spans that scale with text.
    void setTextScale(qreal scale);
    qreal textScale() const { return textScale_; }

    // Builds again every span (after a theme change, for example).
    void clearCache();

    // The span drawn for an embed (built once per embed text); null widget for
    // an embed without a builder.
    const InlineEmbedSpan& spanFor(const QJsonObject& embed);

    QSizeF intrinsicSize(QTextDocument* doc, int posInDocument, const QTextFormat& format) override;
    void drawObject(QPainter* painter, const QRectF& rect, QTextDocument* doc, int posInDocument,
                    const QTextFormat& format) override;

private:
    explicit RichTextEmbedHandler(QTextDocument* document);
    const InlineEmbedSpan& spanOf(const QTextFormat& format);
    const InlineEmbedSpan& spanForText(const QString& cacheKey, const QJsonObject& embed);
    void registerOnLayout();
    // Sets each embed's vertical alignment from its builder's placement.
    void alignEmbeds();

    QPointer<QTextDocument> document_;
    EmbedBuilderRegistry registry_;
    QHash<QString, InlineEmbedSpan> cache_;
    qreal textScale_ = 1.0;
};
