#pragma once

#include <QWidget>

class DisplaySettingContent;
class DisplaySettingPreview;
class ProviderContainer;

// "Display Setting" beside the personal settings rail: the content (620 wide at most) and
// the phone preview on its right.
class DisplaySettingSection : public QWidget {
    Q_OBJECT
public:
    explicit DisplaySettingSection(ProviderContainer& container, QWidget* parent = nullptr);

    DisplaySettingContent* content() const { return content_; }
    DisplaySettingPreview* preview() const { return preview_; }

private:
    DisplaySettingContent* content_;
    DisplaySettingPreview* preview_;
};
