/*
 * Offers audience picks in a select field and reports the chosen one. Each option carries the
 * pick's name as its id, and the selection callback turns that id back into a pick, while the
 * label and icon come from the two lookup functions. The shown value travels separately: setValue
 * hands the select a localized text, not an id.
 */
#include "features/conversation/presentation/core_memory/widgets/core_memory_audience_dropdown.h"

#include "common_widget/dropdowns/common_select_dropdown.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/conversation_texts.h"

#include <QVBoxLayout>

// There is no default case, so a compiler that checks enum switches can flag a pick without a
// label. The empty string at the end is reached only by a value outside the enum.
QString core_memory_audience_look::label(CoreMemoryAudiencePick pick,
                                         const AppLocalizations& texts) {
    const ConversationTexts& t = texts.conversationTexts();
    switch (pick) {
    case CoreMemoryAudiencePick::all:
        return t.core_memory_audience_all();
    case CoreMemoryAudiencePick::onlyMe:
        return t.core_memory_audience_only_me();
    case CoreMemoryAudiencePick::bod:
        return t.core_memory_audience_bod();
    case CoreMemoryAudiencePick::management:
        return t.core_memory_audience_management();
    case CoreMemoryAudiencePick::supervisor:
        return t.core_memory_audience_supervisor();
    case CoreMemoryAudiencePick::department:
        return t.core_memory_audience_department();
    case CoreMemoryAudiencePick::custom:
        return t.core_memory_audience_custom();
    }
    return {};
}

QString core_memory_audience_look::iconPath(CoreMemoryAudiencePick pick) {
    switch (pick) {
    case CoreMemoryAudiencePick::all:
        return QStringLiteral("assets/svgs/web_icon.svg");
    case CoreMemoryAudiencePick::onlyMe:
        return QStringLiteral("assets/svgs/lock_icon.svg");
    // These two picks share an icon, so the icon alone doesn't tell them apart; the label has to
    // be shown with it.
    case CoreMemoryAudiencePick::bod:
    case CoreMemoryAudiencePick::management:
        return QStringLiteral("assets/svgs/user_icon.svg");
    case CoreMemoryAudiencePick::supervisor:
        return QStringLiteral("assets/svgs/team_icon.svg");
    case CoreMemoryAudiencePick::department:
        return QStringLiteral("assets/svgs/organization_chart.svg");
    case CoreMemoryAudiencePick::custom:
        return QStringLiteral("assets/svgs/custom_icon.svg");
    }
    return {};
}

// The rows keep the order of the options passed in, and a missing width falls back to 300. The
// initial value is set last, when the options are already in place.
CoreMemoryAudienceDropdown::CoreMemoryAudienceDropdown(
    CoreMemoryAudiencePick value, std::function<void(CoreMemoryAudiencePick)> onChanged,
    QList<CoreMemoryAudiencePick> options, std::optional<qreal> width, QWidget* parent)
    : QWidget(parent), select_(new CommonSelectDropdown(this)), onChanged_(std::move(onChanged)) {
    const AppLocalizations& texts = AppLocalizations::orEnglish(parent);
    QList<CommonSelectOption> rows;
    for (CoreMemoryAudiencePick pick : options) {
        rows.append({coreMemoryAudiencePickName(pick),
                     core_memory_audience_look::label(pick, texts),
                     CommonSelectLeading::svg(core_memory_audience_look::iconPath(pick))});
    }
    select_->setOptions(rows);
    select_->setFieldWidth(width.value_or(kDefaultWidth));
    select_->setOnChanged([this](const CommonSelectOption& option) {
        // An id that maps to no pick is ignored, and so is a selection made without a callback.
        // The handler only reports: it does not call setValue, which is left to the owner.
        if (const std::optional<CoreMemoryAudiencePick> pick =
                coreMemoryAudiencePickFromName(option.id)) {
            if (onChanged_) {
                onChanged_(*pick);
            }
        }
    });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(select_);
    setValue(value);
}

// With storedAudience set, the pick is ignored and the field shows a text that this class does not
// build from any pick. Otherwise the text comes from the same label function as the rows, so both
// read alike. onChanged_ is not called from here.
void CoreMemoryAudienceDropdown::setValue(CoreMemoryAudiencePick value, bool storedAudience) {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    select_->setValue(storedAudience
                          ? texts.conversationTexts().core_memory_audience_selected_roles()
                          : core_memory_audience_look::label(value, texts));
}

QString CoreMemoryAudienceDropdown::shownLabel() const {
    return select_->shownText();
}
