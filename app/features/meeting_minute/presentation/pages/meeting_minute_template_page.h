#pragma once

#include <QWidget>

class MeetingMinuteTemplateDetailPanel;
class MeetingMinuteTemplateListPanel;
class ProviderContainer;
class QVBoxLayout;

// The templates page: on desktop the 360-px list beside the selected template's document;
// below desktop size the list under an app bar, a tap opening the template's own page.
// Leaving the page forgets the pick, so it opens again on the first template.
class MeetingMinuteTemplatePage : public QWidget {
    Q_OBJECT
public:
    explicit MeetingMinuteTemplatePage(ProviderContainer& container, QWidget* parent = nullptr);

    MeetingMinuteTemplateListPanel* listPanel() const { return list_; }
    // Null below desktop size.
    MeetingMinuteTemplateDetailPanel* detailPanel() const { return detail_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuild();
    void applyThemeColors();

    ProviderContainer& container_;
    QVBoxLayout* layout_;
    QWidget* content_ = nullptr;
    MeetingMinuteTemplateListPanel* list_ = nullptr;
    MeetingMinuteTemplateDetailPanel* detail_ = nullptr;
    bool desktop_ = false;
};
