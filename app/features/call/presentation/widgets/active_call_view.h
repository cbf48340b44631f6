#pragma once

#include "features/call/presentation/phone_panel_state.h"

#include <QPointer>
#include <QWidget>

#include <optional>

class AppLocalizations;
class CallActionGrid;
class CallLocalVideo;
class CallPeerAvatar;
class CallRemoteVideo;
class CallVideoControls;
class ProviderContainer;
class QLabel;
class QScrollArea;
class QVBoxLayout;
class RoundCallButton;

// Decline and Answer of a ringing incoming call: two 80-px round buttons, each with its label
// below it.
class CallAnswerRow : public QWidget {
    Q_OBJECT
public:
    CallAnswerRow(ProviderContainer& container, QWidget* parent = nullptr);

    void retranslate();
    RoundCallButton* declineButton() const { return decline_; }
    RoundCallButton* answerButton() const { return answer_; }
    QLabel* declineLabel() const { return declineLabel_; }
    QLabel* answerLabel() const { return answerLabel_; }

private:
    RoundCallButton* decline_;
    RoundCallButton* answer_;
    QLabel* declineLabel_;
    QLabel* answerLabel_;
};

// Who is on the line and the controls that fit the call, in a scrolling column centred in the
// free height: the peer's avatar, the title, the number under a name, the status line, then the
// answer row, the video controls or the action grid.
class CallCallerLayout : public QWidget {
    Q_OBJECT
public:
    enum class Controls { none, answer, video, grid };

    explicit CallCallerLayout(ProviderContainer& container, QWidget* parent = nullptr);

    void apply(const ActiveCall& call);

    CallPeerAvatar* avatar() const { return avatar_; }
    QLabel* title() const { return title_; }
    QLabel* number() const { return number_; }
    QLabel* status() const { return status_; }
    Controls controls() const { return controls_; }
    CallAnswerRow* answerRow() const;
    CallVideoControls* videoControls() const;
    CallActionGrid* actionGrid() const;

private:
    ProviderContainer& container_;
    QVBoxLayout* column_;
    CallPeerAvatar* avatar_ = nullptr;
    QString avatarKey_;
    QLabel* title_;
    QLabel* number_;
    QLabel* status_;
    Controls controls_ = Controls::none;
    QWidget* controlsWidget_ = nullptr;
};

// Over the other party's video: a translucent card with the caller and the running time at the
// top, the translucent video controls at the bottom, 32 in from every edge, and while the camera
// is on the user's own camera in a 192 × 200 tile at the top right.
class CallConnectedVideoOverlay : public QWidget {
    Q_OBJECT
public:
    static constexpr int margin = 32;
    static constexpr QSize localVideoSize{192, 200};

    explicit CallConnectedVideoOverlay(ProviderContainer& container, QWidget* parent = nullptr);

    void apply(const ActiveCall& call);

    QWidget* card() const { return card_; }
    QLabel* title() const { return title_; }
    QLabel* number() const { return number_; }
    QLabel* elapsed() const { return elapsed_; }
    CallVideoControls* controls() const { return controls_; }
    // Null while the camera is off.
    CallLocalVideo* localVideo() const { return local_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void place();

    ProviderContainer& container_;
    QWidget* card_;
    QLabel* title_;
    QLabel* number_;
    QLabel* elapsed_;
    CallVideoControls* controls_;
    CallLocalVideo* local_ = nullptr;
};

// The body of the phone panel while a call is shown and no transfer runs. Nothing without a
// call; a connected video call fills the view with the remote video, over which the caller
// layout (on the doodle background) stands until the other party's video shows, then the
// video overlay; every other call gets the caller layout. It owns no state: it follows the
// panel's call and acts only through its notifier. A tick of the call's clock changes texts of
// the widgets in place; widgets are made only when what is shown changes shape.
class ActiveCallView : public QWidget {
    Q_OBJECT
public:
    enum class Mode { none, caller, video };

    explicit ActiveCallView(ProviderContainer& container, QWidget* parent = nullptr);

    // One space before every character at a positive multiple of three: "0912345678" gives
    // "091 234 567 8".
    static QString groupDigits(const QString& text);
    // The line under the caller: the phase as words, or the running time once connected.
    static QString statusText(const AppLocalizations& texts, const ActiveCall& call);
    // The caller's name, else the grouped number.
    static QString titleOf(const ActiveCall& call);

    Mode mode() const { return mode_; }
    // The caller layout shown now, in the view or over a remote video that is not showing yet.
    CallCallerLayout* callerLayout() const;
    CallRemoteVideo* remoteVideo() const;
    // Null until the remote video shows.
    CallConnectedVideoOverlay* videoOverlay() const { return overlay_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void apply(const std::optional<ActiveCall>& call);
    void setMode(Mode mode);
    QWidget* buildOverlay(bool showing);

    ProviderContainer& container_;
    QVBoxLayout* layout_;
    Mode mode_ = Mode::none;
    std::optional<ActiveCall> call_;
    QPointer<CallCallerLayout> caller_;
    QPointer<CallCallerLayout> waiting_;
    QPointer<CallRemoteVideo> remote_;
    QPointer<CallConnectedVideoOverlay> overlay_;
};
