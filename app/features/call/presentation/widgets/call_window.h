#pragma once

#include "features/call/presentation/phone_panel_state.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class AppLocalizations;
class InkIconButton;
class PopupCloseOnDispose;
class ProviderContainer;
class QLabel;
class QVBoxLayout;
class RoundCallButton;

// Expands the call out of the floating window: at desktop size into the phone section, on
// smaller windows into the phone panel page (pushed only when no phone panel is mounted).
void expandCallWindow(QWidget* context, ProviderContainer& container);

// `offset` kept inside an area: x within 0 .. area width − card width, y likewise; a card
// larger than the area on an axis sits at 0 on that axis.
QPoint clampInto(QPoint offset, QSize area, QSize card);

// The frame of both cards: rounded, bordered, on the doodle background, with Expand and Close
// at its top right over the content.
class WindowFrame : public QWidget {
    Q_OBJECT
public:
    WindowFrame(ProviderContainer& container, int width, QWidget* content,
                QWidget* parent = nullptr);

    InkIconButton* expandButton() const { return expand_; }
    InkIconButton* closeButton() const { return close_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void retranslate();

    InkIconButton* expand_;
    InkIconButton* close_;
};

// Who is on the line: the avatar (optional), the name or grouped number, the number under a
// name, and the status line or the running clock. Large on the ring card.
class CallerBlock : public QWidget {
    Q_OBJECT
public:
    CallerBlock(ProviderContainer& container, bool large, bool showAvatar,
                QWidget* parent = nullptr);

    QLabel* title() const { return title_; }
    QLabel* number() const { return number_; }
    QLabel* status() const { return status_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void apply();

    ProviderContainer& container_;
    bool large_;
    bool showAvatar_;
    QVBoxLayout* column_;
    QPointer<QWidget> avatar_;
    QString avatarKey_;
    QLabel* title_;
    QLabel* number_;
    QLabel* status_;
};

// A ringing incoming call: the large caller block over Decline and Answer.
class RingCard : public QWidget {
    Q_OBJECT
public:
    static constexpr int cardWidth = 360;

    explicit RingCard(ProviderContainer& container, QWidget* parent = nullptr);

    WindowFrame* frame() const { return frame_; }
    RoundCallButton* declineButton() const { return decline_; }
    RoundCallButton* answerButton() const { return answer_; }

private:
    WindowFrame* frame_;
    RoundCallButton* decline_;
    RoundCallButton* answer_;
};

// A round control of the bar: its icon and tooltip, active or idle, dimmed without an action.
class ControlDisc : public QWidget {
    Q_OBJECT
public:
    ControlDisc(const QString& iconAsset, const QString& label, QWidget* parent = nullptr);

    void set(bool active, std::function<void()> action);
    void setLabel(const QString& label);
    // A switch (speaker, mute): screen readers hear it as pressed or not.
    void setToggles(bool toggles) { toggles_ = toggles; }
    bool toggles() const { return toggles_; }
    bool isActive() const { return active_; }
    bool hasAction() const { return static_cast<bool>(action_); }
    void click();

    QSize sizeHint() const override { return {40, 40}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    // Enter, Return and Space press it, as a click does.
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    QString icon_;
    bool active_ = false;
    bool toggles_ = false;
    std::function<void()> action_;
};

// What the more menu offers, in its order.
enum class MoreAction {
    record,
    pauseRecording,
    resumeRecording,
    stopRecording,
    transfer,
    note,
    hold
};

// The control bar's menu: rows for recording, transfer, note and hold, each enabled by the
// call's rules. Closed with the window when the call ends while it is open.
class MoreMenu : public QWidget {
    Q_OBJECT
public:
    struct Row {
        MoreAction action;
        bool enabled;
    };
    // The rows shown for that call, in order.
    static QList<Row> rowsFor(const ActiveCall& call);

    MoreMenu(ProviderContainer& container, QWidget* parent = nullptr);

    void apply(const ActiveCall& call);
    void open();
    // The open popup, else null.
    QWidget* popup() const;
    PopupCloseOnDispose* wrapper() const { return wrapper_; }
    // Runs the row's action as choosing it would (the row must be enabled).
    void choose(MoreAction action);

private:
    ProviderContainer& container_;
    PopupCloseOnDispose* wrapper_;
    InkIconButton* button_ = nullptr;
    std::function<void(QWidget*)> onOpened_;
    std::function<void()> onClosed_;
    std::optional<ActiveCall> call_;
};

// Speaker, mute, history, the more menu and hang-up, on the bar colour.
class ControlBar : public QWidget {
    Q_OBJECT
public:
    explicit ControlBar(ProviderContainer& container, QWidget* parent = nullptr);

    ControlDisc* speaker() const { return speaker_; }
    ControlDisc* mute() const { return mute_; }
    ControlDisc* history() const { return history_; }
    MoreMenu* moreMenu() const { return more_; }
    RoundCallButton* hangUpButton() const { return hangUp_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void apply();

    ProviderContainer& container_;
    ControlDisc* speaker_;
    ControlDisc* mute_;
    ControlDisc* history_;
    MoreMenu* more_;
    RoundCallButton* hangUp_;
};

// Every other call: the caller (or the remote video of a connected video call) over the
// control bar.
class CompactCard : public QWidget {
    Q_OBJECT
public:
    static constexpr int cardWidth = 280;

    explicit CompactCard(ProviderContainer& container, QWidget* parent = nullptr);

    WindowFrame* frame() const { return frame_; }
    ControlBar* controlBar() const { return bar_; }
    bool showsVideo() const { return video_; }

private:
    void apply();

    ProviderContainer& container_;
    WindowFrame* frame_;
    QVBoxLayout* column_;
    QPointer<QWidget> top_;
    bool video_ = false;
    bool built_ = false;
    ControlBar* bar_;
};

// The compact card under the move cursor; a pan over it reports its movement.
class DraggableCard : public QWidget {
    Q_OBJECT
public:
    DraggableCard(CompactCard* card, std::function<void(QPoint)> onDrag, QWidget* parent = nullptr);

    CompactCard* card() const { return card_; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    CompactCard* card_;
    std::function<void(QPoint)> onDrag_;
    std::optional<QPoint> last_;
};

// The floating window: the overlay entry, exactly the size of the card it shows, so the rest
// of the application stays usable around it. The ring card is centred in the area (the
// overlay less 16 on every side); the compact card stands at its stored offset, clamped into
// the area on every placement. Nothing while no call exists.
class CallWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr int areaMargin = 16;

    explicit CallWindow(ProviderContainer& container, QWidget* parent = nullptr);

    RingCard* ringCard() const { return ring_; }
    CompactCard* compactCard() const;
    // The area the card lives in, in the overlay's coordinates.
    QRect area() const;
    // One pan step over the compact card; ignored before the card has a size.
    void drag(QPoint delta);
    // Places the card again (after the overlay's size changed).
    void place();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;

private:
    void apply();

    ProviderContainer& container_;
    QVBoxLayout* layout_;
    QPointer<RingCard> ring_;
    QPointer<DraggableCard> compact_;
    QPointer<QWidget> watchedParent_;
    bool hasCall_ = false;
    bool ringing_ = false;
    bool sized_ = false;
};
