#pragma once

#include "shared/enums/notification_sound.h"

#include <QCoroTask>
#include <QList>
#include <QWidget>

#include <optional>

class CommonButton;
class CommonInkWell;
class ProviderContainer;
class QLabel;
class SoundPreviewNotifier;

// Picks sound on or off and one of the sounds, with audible previews, and saves both with
// "Confirm". Drafts start from the saved settings and die with the sheet: any other way of
// closing it saves nothing. The preview stops when the sheet closes.
class NotificationSoundSettingSideSheet : public QWidget {
    Q_OBJECT
public:
    static constexpr int kDesktopWidth = 428;

    explicit NotificationSoundSettingSideSheet(ProviderContainer& container,
                                               QWidget* parent = nullptr);
    ~NotificationSoundSettingSideSheet() override;

    // From the right edge: 428 px wide on a desktop-sized window, the screen's width on a
    // mobile-sized one. Completes when the sheet closes.
    static QCoro::Task<void> show(QWidget* context, ProviderContainer& container);

    bool soundOnDraft() const { return soundOnDraft_; }
    NotificationSound soundDraft() const { return soundDraft_; }
    // Whether a draft differs from what is saved.
    bool canConfirm() const;

    // What a person taps.
    CommonInkWell* soundOnOption() const { return onOption_; }
    CommonInkWell* soundOffOption() const { return offOption_; }
    CommonInkWell* soundTile(NotificationSound sound) const;
    CommonButton* confirmButton() const { return confirm_; }
    // The list of sounds: dimmed and inert while the draft is off.
    QWidget* soundList() const { return list_; }
    // The sound whose waveform shows; nothing when none plays.
    std::optional<NotificationSound> previewing() const;

protected:
    void changeEvent(QEvent* event) override;

private:
    void setSoundOnDraft(bool on);
    void pickSound(NotificationSound sound);
    void confirm();
    void refresh();
    void retranslate();
    SoundPreviewNotifier& preview() const;

    ProviderContainer& container_;
    QObject* subscriptions_;
    bool soundOnDraft_ = true;
    NotificationSound soundDraft_ = NotificationSound::liquidSync;
    CommonInkWell* onOption_ = nullptr;
    CommonInkWell* offOption_ = nullptr;
    QWidget* list_ = nullptr;
    QList<CommonInkWell*> tiles_;
    CommonButton* confirm_ = nullptr;
    QLabel* heading_ = nullptr;
};
