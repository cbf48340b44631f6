/*
 * Three radios edit the event type held in the create-event draft and mirror it back. A click does
 * not update the group directly: it writes the choice to the draft provider, whose listener calls
 * show() to set the same group value on the three radios. The last type shown is remembered, so
 * draft changes that leave the type alone stop at the listener.
 */
#include "features/event_calendar/presentation/widgets/event_type_radio_group.h"

#include "common_widget/buttons/common_radio.h"
#include "common_widget/rich_text/quill_toolbar_flow.h"
#include "features/event_calendar/presentation/providers/event_calendar_providers.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/shell_texts.h"

EventTypeRadioGroup::EventTypeRadioGroup(ProviderContainer& container, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("eventTypeRadios"));
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    // Wraps on a narrow window rather than cutting the last label.
    auto* row = new QuillToolbarFlow(this, 20);
    row->setContentsMargins(0, 0, 0, 0);
    const EventType current = container.read(createEventDraftProvider).state().eventType;
    for (const auto& [type, label] :
         {std::pair{EventType(EventType::meeting), texts.shellTexts().meeting()},
          std::pair{EventType(EventType::event), texts.event()},
          std::pair{EventType(EventType::appointment), texts.appointment()}}) {
        auto* radio = new CommonRadio<EventType>(
            type, current,
            [&container](const EventType& chosen) {
                // The container is captured by reference, so it must outlive the radios.
                container.read(createEventDraftProvider).setEventType(chosen);
            },
            label, this);
        radios_.append(radio);
        row->addWidget(radio);
    }
    refreshes_ = 1;
    shown_ = current;
    container.listen(createEventDraftProvider, this, [this](const CreateEventDraftState& next) {
        // The listener receives the whole draft state, so this comparison keeps edits to other
        // fields from touching the radios.
        if (next.eventType != shown_) {
            show(next.eventType);
        }
    });
}

// Searches by value and returns null for a type that has no radio here.
CommonRadio<EventType>* EventTypeRadioGroup::radio(EventType type) const {
    for (auto* radio : radios_) {
        if (radio->value() == type) {
            return radio;
        }
    }
    return nullptr;
}

void EventTypeRadioGroup::show(EventType type) {
    ++refreshes_;
    shown_ = type;
    for (auto* radio : radios_) {
        radio->setGroupValue(type);
    }
}
