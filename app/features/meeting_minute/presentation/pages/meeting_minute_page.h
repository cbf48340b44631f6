#pragma once

#include <QString>
#include <QWidget>

#include <optional>

class CommonAppBar;
class MeetingMinuteDetailPanel;
class MeetingMinuteListPanel;
class ProviderContainer;
class QVBoxLayout;

// The domain's MeetingMinutePage is one page of the list endpoint; this screen shares its name
// and so lives in the feature's scope.
namespace meeting_minute {

// The minutes of the calendar's selected day. On desktop the 360-px list beside the selected
// minute's detail; below desktop size the list alone under an app bar, a tap pushing the
// detail page. A loaded day without minutes shows the empty state instead. Leaving the page
// drops the selection.
class MeetingMinutePage : public QWidget {
    Q_OBJECT
public:
    // `initialMinuteId` is selected once the page has been shown.
    explicit MeetingMinutePage(ProviderContainer& container,
                               std::optional<QString> initialMinuteId = std::nullopt,
                               QWidget* parent = nullptr);
    ~MeetingMinutePage() override;

    const std::optional<QString>& initialMinuteId() const { return initialMinuteId_; }
    bool isDesktopLayout() const { return desktop_; }
    bool isEmptyShown() const { return empty_; }
    // Null at desktop size.
    CommonAppBar* appBar() const { return bar_; }
    // Null while the empty state shows.
    MeetingMinuteListPanel* listPanel() const { return list_; }
    // Null below desktop size and while the empty state shows.
    MeetingMinuteDetailPanel* detailPanel() const { return detail_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    bool readEmpty() const;
    void rebuild();
    QWidget* buildBody();
    void applyThemeColors();

    ProviderContainer& container_;
    std::optional<QString> initialMinuteId_;
    QVBoxLayout* layout_;
    CommonAppBar* bar_ = nullptr;
    QWidget* body_ = nullptr;
    MeetingMinuteListPanel* list_ = nullptr;
    MeetingMinuteDetailPanel* detail_ = nullptr;
    bool desktop_ = false;
    bool empty_ = false;
};

} // namespace meeting_minute
