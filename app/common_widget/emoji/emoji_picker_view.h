#pragma once

#include <QColor>
#include <QList>
#include <QPointer>
#include <QWidget>

class EmojiGridView;
class QVariantAnimation;

// Which picker's colours the emoji view takes: the reaction picker's fixed
// brand colours, or the composer's theme-following ones.
enum class EmojiPickerLook { reaction, composer };

// One tab of the category bar: a tinted icon, tappable; a Tab stop that Enter or
// Space presses.
class EmojiCategoryTab : public QWidget {
    Q_OBJECT
public:
    EmojiCategoryTab(const QString& iconPath, QWidget* parent = nullptr);

    void setColor(const QColor& color);
    QSize sizeHint() const override;

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QString iconPath_;
    QColor color_;
};

// The white strip of skin tones shown over the grid for one emoji. With the
// focus, Left and Right move a ringed choice, Enter or Space picks it and
// Escape closes the strip.
class EmojiSkinTonePopup : public QWidget {
    Q_OBJECT
public:
    explicit EmojiSkinTonePopup(QWidget* parent = nullptr);

    void setChoices(const QStringList& choices, int emojiSize);
    const QStringList& choices() const { return choices_; }
    QRect choiceRect(int index) const;
    QSize sizeHint() const override;
    // The keyboard's choice.
    int currentIndex() const { return current_; }

signals:
    void chosen(const QString& emoji);
    // Escape: the strip asks to close.
    void dismissed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QStringList choices_;
    int emojiSize_ = 28;
    int current_ = 0;
};

// The emoji facility both pickers are built on: a category bar (recents,
// then the eight emoji groups) over the grid of the chosen tab. Picking an
// emoji records it in the recents and emits it; the view itself never closes.
class EmojiPickerView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kCategoryBarHeight = 46;
    static constexpr int kIndicatorMs = 300;
    static constexpr int kRecentsTab = 0;

    explicit EmojiPickerView(EmojiPickerLook look, QWidget* parent = nullptr);

    void setColumns(int columns);
    void setMaxEmojiSize(int size);

    // 0 is the recents; 1 to 8 follow EmojiCatalog::categories().
    int currentTab() const { return current_; }
    void selectTab(int tab);
    int tabCount() const { return tabs_.size(); }
    EmojiCategoryTab* tab(int index) const { return tabs_.value(index); }
    EmojiGridView* grid() const { return grid_; }
    // Shown while a skin-tone strip is open.
    EmojiSkinTonePopup* skinTonePopup() const { return tonePopup_; }
    void showSkinTones(int index);

    QColor indicatorColor() const { return indicatorColor_; }
    QColor iconColor() const { return iconColor_; }
    QColor selectedIconColor() const { return selectedIconColor_; }

signals:
    void emojiSelected(const QString& emoji);

protected:
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void applyTheme();
    void retranslate();
    void fillGrid();
    void pick(const QString& emoji);
    void placeIndicator(bool animate);
    QRect tabRect(int tab) const;

    EmojiPickerLook look_;
    QWidget* bar_ = nullptr;
    QList<EmojiCategoryTab*> tabs_;
    EmojiGridView* grid_ = nullptr;
    EmojiSkinTonePopup* tonePopup_ = nullptr;
    QVariantAnimation* indicatorAnimation_ = nullptr;
    qreal indicatorX_ = 0;
    int current_ = kRecentsTab;
    QColor indicatorColor_;
    QColor iconColor_;
    QColor selectedIconColor_;
    QColor background_;
};
