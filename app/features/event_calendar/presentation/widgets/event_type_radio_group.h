#pragma once

#include "shared/enums/event_type.h"

#include <QList>
#include <QWidget>

class ProviderContainer;
template <typename T> class CommonRadio;

// "Meeting", "Event", "Appointment" bound to the draft's kind. It follows the kind alone, so
// typing elsewhere in the form leaves it untouched.
class EventTypeRadioGroup : public QWidget {
    Q_OBJECT
public:
    explicit EventTypeRadioGroup(ProviderContainer& container, QWidget* parent = nullptr);

    CommonRadio<EventType>* radio(EventType type) const;
    // How often the radios were set from the draft (once, then once a change of kind).
    int refreshes() const { return refreshes_; }

private:
    void show(EventType type);

    QList<CommonRadio<EventType>*> radios_;
    EventType shown_ = EventType::meeting;
    int refreshes_ = 0;
};
