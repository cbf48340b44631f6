#pragma once

#include "features/conversation/domain/entities/core_memory_audience_pick.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class AppLocalizations;
class CommonSelectDropdown;

// The label and icon every audience control shows for a pick.
namespace core_memory_audience_look {
QString label(CoreMemoryAudiencePick pick, const AppLocalizations& texts);
QString iconPath(CoreMemoryAudiencePick pick);
} // namespace core_memory_audience_look

// The audience pick as a select field. While the editor keeps a stored audience no pick
// stands for, it shows "Selected roles" until the member picks one.
class CoreMemoryAudienceDropdown : public QWidget {
    Q_OBJECT
public:
    static constexpr qreal kDefaultWidth = 300;

    CoreMemoryAudienceDropdown(CoreMemoryAudiencePick value,
                               std::function<void(CoreMemoryAudiencePick)> onChanged,
                               QList<CoreMemoryAudiencePick> options,
                               std::optional<qreal> width = std::nullopt,
                               QWidget* parent = nullptr);

    void setValue(CoreMemoryAudiencePick value, bool storedAudience = false);
    CommonSelectDropdown* select() const { return select_; }
    // What the trigger shows.
    QString shownLabel() const;

private:
    CommonSelectDropdown* select_;
    std::function<void(CoreMemoryAudiencePick)> onChanged_;
};
