#pragma once

#include "common_widget/rich_text/rich_text_embeds.h"

#include <QImage>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>

class ProviderContainer;
class RichTextController;
class RichTextEditor;
class SignatureImageEntry;

// The drawn image of one "image" embed of a template body. The embed holds the bare upload
// id; the shown source is the upload cache's entry for it (redrawn when it changes). A picture
// that cannot be loaded shows the broken-image icon; in an editor a remove badge sits in the
// top-right corner.
class SignatureImageEmbedView : public QWidget, public InlinePaintedEmbed {
    Q_OBJECT
public:
    SignatureImageEmbedView(ProviderContainer& container, QString source, bool editable,
                            QWidget* parent = nullptr);
    ~SignatureImageEmbedView() override;

    enum class Phase { loading, loaded, failed };
    Phase phase() const;
    const QString& source() const { return source_; }
    // The badge's place inside the view; empty when read-only.
    QRectF badgeRect() const;

    QSize sizeHint() const override;
    void paintInline(QPainter& painter) override;

signals:
    void pictureChanged();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void resolve();

    ProviderContainer& container_;
    QString source_;
    bool editable_;
    std::shared_ptr<SignatureImageEntry> entry_;
    QMetaObject::Connection entryConnection_;
};

class SignatureImageEmbedBuilder {
public:
    static constexpr int maxWidth = 220;
    static constexpr int maxHeight = 120;
    // The inset that makes room for the remove badge in editors.
    static constexpr int badgeInset = 10;
    static constexpr int badgeSize = 20;

    // The renderer of "image" embeds for template editors (`editable`) and previews.
    static EmbedBuilder builder(ProviderContainer& container, bool editable);

    // Lets the badges of `editor`'s image embeds remove their embed (tooltip "Remove", a click
    // cursor over them).
    static void attachRemoveBadges(RichTextEditor* editor);
};

// Removes the image embed at `offset`: with its line break when the line holds nothing else
// and more of the document follows, else alone; the caret stays at `offset`.
void removeSignatureImageAt(RichTextController& controller, int offset);
