#pragma once

#include "common_widget/rich_text/rich_text_embeds.h"

#include <QString>
#include <QWidget>

#include <memory>
#include <optional>

class CommonCachedAvatar;
class ImageCache;

// A member mention inside rich text: a pill with the member's small avatar and
// name (no "@"). A mention of the signed-in user is brand blue.
class MentionChip : public QWidget, public InlinePaintedEmbed {
    Q_OBJECT
public:
    // `profile`: the member's picture path; without one the avatar shows the initial.
    MentionChip(std::shared_ptr<ImageCache> cache, const QString& name,
                const std::optional<QString>& profile, bool isMe, QWidget* parent = nullptr);

    const QString& name() const { return name_; }
    bool isMe() const { return isMe_; }
    CommonCachedAvatar* avatar() const { return avatar_; }
    // The pill's fill and the name's colour in the theme in effect.
    QColor backgroundColor() const;
    QColor textColor() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    // The pill, the name and the avatar, as the chip and its avatar paint them; from a
    // picture of the chip kept at the painter's place within the pixel, where that blends
    // exactly as drawing would.
    void paintInline(QPainter& painter) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void applyTheme();
    QFont nameFont() const;
    void paintPill(QPainter& painter) const;
    bool paintKept(QPainter& painter);
    // What paintInline shows, drawn afresh.
    void paintInlineDrawn(QPainter& painter);

    QString name_;
    bool isMe_;
    CommonCachedAvatar* avatar_;
    // Measuring the name shapes it: measured once per theme and font.
    mutable std::optional<QSize> sizeHint_;
};
