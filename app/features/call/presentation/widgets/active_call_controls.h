#pragma once

#include "features/call/presentation/phone_panel_state.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class CallActionTile;
class CommonPopupMenu;
class PopupCloseOnDispose;
class ProviderContainer;
class RoundCallButton;

// The Record control while a recording runs or is paused: an active tile reading "Recording"
// or "Paused" whose tap opens a menu below it with "Pause recording" or "Resume recording"
// and "Stop recording" (48 high each). No tap while a recording step is under way. The menu
// closes when the tile goes (the recording stopped from elsewhere, the call ended).
class CallRecordingTile : public QWidget {
    Q_OBJECT
public:
    CallRecordingTile(ProviderContainer& container, QWidget* parent = nullptr);

    void apply(const ActiveCall& call);
    void setScale(qreal factor);
    // What a tap does; nothing while the recording cannot be controlled.
    void openMenu();

    CallActionTile* tile() const { return tile_; }
    PopupCloseOnDispose* wrapper() const { return wrapper_; }
    // The open menu, else null.
    CommonPopupMenu* menu() const;

private:
    ProviderContainer& container_;
    PopupCloseOnDispose* wrapper_ = nullptr;
    CallActionTile* tile_ = nullptr;
    std::function<void(QWidget*)> onOpened_;
    std::function<void()> onClosed_;
    QPointer<CommonPopupMenu> menu_;
    CallRecording recording_ = CallRecording::recording;
};

// The controls of a voice call, three rows of three: Record (or the recording tile),
// Transfer, Note; Mute, Hold, Speaker; Call History, the hang-up button, Keypad. Shrinks as a
// whole when the width is below its natural 332.
class CallActionGrid : public QWidget {
    Q_OBJECT
public:
    enum class Control { record, transfer, note, mute, hold, speaker, history, keypad };

    explicit CallActionGrid(ProviderContainer& container, QWidget* parent = nullptr);

    void apply(const ActiveCall& call);

    // Null while the recording tile stands in its place.
    CallActionTile* tile(Control control) const;
    // Null while recording is off.
    CallRecordingTile* recordingTile() const { return recording_; }
    RoundCallButton* hangUpButton() const { return hangUp_; }
    qreal scale() const { return scale_; }

    static constexpr int naturalWidth = 3 * 100 + 2 * 16;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void place();
    void showNoteSheet();

    ProviderContainer& container_;
    QList<CallActionTile*> tiles_;
    CallRecordingTile* recording_ = nullptr;
    RoundCallButton* hangUp_ = nullptr;
    qreal scale_ = 1;
};

// The controls of a video call: six compact tiles in one row (Speaker, Mute, Call History,
// Note, Screen Share, Video off), shrunk as a whole below their natural width, then a 56-px
// hang-up button. Over the remote video the tiles are translucent.
class CallVideoControls : public QWidget {
    Q_OBJECT
public:
    enum class Control { speaker, mute, history, note, screenShare, videoOff };

    CallVideoControls(ProviderContainer& container, bool overVideo, QWidget* parent = nullptr);

    void apply(const ActiveCall& call);

    CallActionTile* tile(Control control) const { return tiles_.value(int(control)); }
    RoundCallButton* hangUpButton() const { return hangUp_; }
    bool overVideo() const { return overVideo_; }
    qreal scale() const { return scale_; }

    static constexpr int naturalWidth = 6 * 80 + 5 * 8;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void place();

    ProviderContainer& container_;
    bool overVideo_;
    QList<CallActionTile*> tiles_;
    RoundCallButton* hangUp_ = nullptr;
    qreal scale_ = 1;
};
