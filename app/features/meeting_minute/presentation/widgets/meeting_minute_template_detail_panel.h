#pragma once

#include <QWidget>

class ProviderContainer;
class QVBoxLayout;

// Desktop: the document of the selected template (the first one until another is picked),
// or "No data available".
class MeetingMinuteTemplateDetailPanel : public QWidget {
    Q_OBJECT
public:
    explicit MeetingMinuteTemplateDetailPanel(ProviderContainer& container,
                                              QWidget* parent = nullptr);

    QWidget* content() const { return content_; }

private:
    void rebuild();

    ProviderContainer& container_;
    QVBoxLayout* layout_;
    QWidget* content_ = nullptr;
};
