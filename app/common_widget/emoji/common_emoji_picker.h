#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QWidget>

#include <functional>
#include <optional>

class EmojiPickerView;

// The emoji picker for reactions: recents and the eight emoji groups, skin
// tones offered, `columns` emoji a row drawn at most `emojiSize` large.
class CommonEmojiPicker : public QWidget {
    Q_OBJECT
public:
    using OnEmojiSelected = std::function<void(const QString& emoji)>;

    static constexpr int kDialogWidth = 420;
    static constexpr int kDialogHeight = 500;
    static constexpr int kSheetHeight = 350;
    static constexpr int kEdgeMargin = 8;
    static constexpr int kDialogTransitionMs = 200;
    static constexpr QRgb kDialogBarrier = 0x42000000;

    CommonEmojiPicker(OnEmojiSelected onEmojiSelected, int height, int columns = 8,
                      int emojiSize = 28, QWidget* parent = nullptr);

    EmojiPickerView* view() const { return view_; }

    // On a desktop-sized window: a 420 × 500 dialog, centred, or near
    // `anchorOffset` (a global position) when given. On a smaller window the
    // bottom sheet instead, the anchor ignored. A pick calls `onEmojiSelected`,
    // then closes; closing without a pick calls nothing.
    static void showAsDialog(QWidget* context, OnEmojiSelected onEmojiSelected,
                             std::optional<QPoint> anchorOffset = std::nullopt);
    // A modal bottom sheet holding a picker 350 high.
    static void showAsBottomSheet(QWidget* context, OnEmojiSelected onEmojiSelected);

    // Where the dialog goes in a window of `window` size: centred without an
    // anchor; else centred over the anchor's x and 8 above it, below it when
    // there is no room above, pinned 8 from the top when neither fits, and
    // kept 8 inside the left and right edges.
    static QRect dialogGeometry(const QSize& window, std::optional<QPoint> anchor);

private:
    EmojiPickerView* view_;
};
