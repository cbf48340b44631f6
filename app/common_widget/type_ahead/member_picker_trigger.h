#pragma once

#include <QColor>
#include <QList>
#include <QWidget>

class CommonCachedAvatar;
class MemberMultiPicker;
class QVariantAnimation;

// The trigger of a MemberMultiPicker (painted, with avatar children): icon, the avatar
// stack or the hint, and the chevron that turns while the menu is open. A tap toggles the
// menu.
class MemberPickerTrigger : public QWidget {
    Q_OBJECT
public:
    explicit MemberPickerTrigger(MemberMultiPicker* owner);

    void setBorderColor(const QColor& color);
    void setOpen(bool open);
    // Rebuilds the avatar stack and the texts from the owner's state.
    void refresh();

    // What the stack shows: the avatars and the pill text ("4+", "99+"; empty for none).
    const QList<CommonCachedAvatar*>& avatars() const { return avatars_; }
    QString pillText() const { return pill_; }
    bool showsHint() const;
    qreal chevronTurn() const { return turn_; }

    // The pill's text for `others` members beyond the shown ones.
    static QString overflowText(int others);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    MemberMultiPicker* owner_;
    QVariantAnimation* turnAnimation_;
    QList<CommonCachedAvatar*> avatars_;
    QString pill_;
    QColor borderColor_;
    qreal turn_ = 0;
};
