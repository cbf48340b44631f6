#pragma once

#include <QColor>
#include <QWidget>

#include <functional>
#include <optional>

enum class BehaviorChipTrailing { none, checkOnSelected, alwaysShow };

// The look of a BehaviorChip; the two looks in use are `selector()` and `form()`.
struct BehaviorChipStyle {
    int paddingH = 14;
    int paddingV = 8;
    qreal radius = 8;
    std::optional<int> fixedWidth;
    qreal borderWidth = 1.2;
    qreal selectedBorderWidth = 1.2;
    bool dimEmojiWhenUnselected = true;
    int emojiSize = 14;
    int labelSize = 13;
    BehaviorChipTrailing trailing = BehaviorChipTrailing::checkOnSelected;
    bool ellipsizeLabel = false;
    QColor borderColor{0xFFE0E0E0};
    QColor selectedBorderColor{0xFF979DD6};
    // Unset: the theme's on-surface colour.
    std::optional<QColor> labelColor = QColor(0xFF757575);
    int labelWeight = 500;
    // Unset: the theme's surface.
    std::optional<QColor> background = QColor(Qt::transparent);
    bool inkFeedback = true;

    // The assistant's behaviour selector.
    static BehaviorChipStyle selector();
    // The option chips of the behaviour form.
    static BehaviorChipStyle form();
};

// A selectable option: its emoji, its label and a trailing mark. A read-only chip ignores
// taps and shows no mark.
class BehaviorChip : public QWidget {
    Q_OBJECT
public:
    BehaviorChip(QString label, QString emoji, bool selected, std::function<void()> onTap,
                 BehaviorChipStyle style, bool readOnly = false, QWidget* parent = nullptr);

    const QString& label() const { return label_; }
    bool isSelected() const { return selected_; }
    void setSelected(bool selected);
    const BehaviorChipStyle& chipStyle() const { return style_; }
    // The emoji's opacity in effect.
    qreal emojiOpacity() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QFont labelFont() const;
    QFont emojiFont() const;
    int trailingWidth() const;

    QString label_;
    QString emoji_;
    bool selected_;
    std::function<void()> onTap_;
    BehaviorChipStyle style_;
    bool readOnly_;
    bool pressed_ = false;
    bool hovered_ = false;
};
