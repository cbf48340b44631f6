#pragma once

#include <QString>
#include <QWidget>

#include <memory>
#include <optional>

class CommonCachedAvatar;
class ImageCache;

// A member mention inside rich text: a pill with the member's small avatar and
// name (no "@"). A mention of the signed-in user is brand blue.
class MentionChip : public QWidget {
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

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void applyTheme();
    QFont nameFont() const;

    QString name_;
    bool isMe_;
    CommonCachedAvatar* avatar_;
    // Measuring the name shapes it: measured once per theme and font.
    mutable std::optional<QSize> sizeHint_;
};
