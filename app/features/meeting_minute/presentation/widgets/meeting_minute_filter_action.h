#pragma once

#include "common_widget/buttons/ink_icon_button.h"

class ProviderContainer;

// The filter icon of the meeting-minute page's headers; a tap opens the filter side sheet.
class MeetingMinuteFilterAction : public InkIconButton {
    Q_OBJECT
public:
    MeetingMinuteFilterAction(ProviderContainer& container, QWidget* parent = nullptr);

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();
    void applyTheme();

    ProviderContainer& container_;
};
