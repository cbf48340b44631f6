#pragma once

#include "features/settings/domain/entities/app_setting_options.h"

#include "framework/state/notifier.h"

#include <QCoroTask>
#include <QString>

#include <memory>
#include <optional>

class ProviderContainer;
class SharedPrefUtils;

struct DisplaySettingState {
    // Saved: scales the application's text.
    AppFontSize committedSize = AppFontSize::defaultSize;
    // Chosen on screen, not yet saved: the previews show it.
    AppFontSize draftSize = AppFontSize::defaultSize;
    bool isLoading = false;
    // A message, or the key "could_not_save_display_settings".
    std::optional<QString> error;

    bool operator==(const DisplaySettingState&) const = default;
};

// The text size: a draft the previews show, saved to the account and then to the device
// (`display_font_size`) by update().
class DisplaySettingNotifier : public Notifier<DisplaySettingState> {
public:
    static constexpr char logName[] = "DisplaySettingNotifier";
    static constexpr char prefKey[] = "display_font_size";
    static constexpr char serverKey[] = "font_size";

    explicit DisplaySettingNotifier(std::shared_ptr<SharedPrefUtils> prefs);

    void selectDraft(AppFontSize size);
    void resetDraft();
    QCoro::Task<bool> update();
    // The account's value at sign-in: the saved size follows; an open draft survives.
    QCoro::Task<void> applyRemoteFontSize(QString value);

protected:
    DisplaySettingState build(Ref& ref) override;

private:
    DisplaySettingState readState() const;
    QCoro::Task<bool> persistSize(AppFontSize size);

    ProviderContainer* container_ = nullptr;
    std::shared_ptr<SharedPrefUtils> prefs_;
};
