#include "features/conversation/presentation/widgets/composer/stop_button.h"

StopButton::StopButton(std::function<void()> onStop, QColor colour, QWidget* parent)
    : QWidget(parent), onStop_(std::move(onStop)), colour_(colour) {
}

void StopButton::setColour(const QColor& colour) {
    colour_ = colour;
    update();
}
