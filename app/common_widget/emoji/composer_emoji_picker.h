#pragma once

#include <QWidget>

#include <functional>

class EmojiPickerView;

// The inline emoji picker under the composer's editor: 300 high, 16 emoji a
// row on a desktop-sized window and 8 otherwise, in the theme's accent. It
// stays open after a pick so several emoji can go in a row; the host inserts
// each one.
class ComposerEmojiPicker : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 300;
    static constexpr int kDesktopColumns = 16;
    static constexpr int kColumns = 8;

    explicit ComposerEmojiPicker(std::function<void(const QString& emoji)> onEmojiSelected,
                                 QWidget* parent = nullptr);

    EmojiPickerView* view() const { return view_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void fitColumns();

    EmojiPickerView* view_;
};
