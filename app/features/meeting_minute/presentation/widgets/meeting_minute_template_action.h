#pragma once

#include "common_widget/buttons/ink_icon_button.h"

class ProviderContainer;

// The calendar header's templates button: opens the templates page.
class MeetingMinuteTemplateAction : public InkIconButton {
    Q_OBJECT
public:
    explicit MeetingMinuteTemplateAction(ProviderContainer& container, QWidget* parent = nullptr);
};
