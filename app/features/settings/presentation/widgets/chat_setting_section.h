#pragma once

#include <QWidget>

class ChatSettingContent;
class CommonSvg;
class ProviderContainer;

// The picture of the draft's sorting, 50 px clear of every side, in the theme's version.
class ChatSettingPreview : public QWidget {
    Q_OBJECT
public:
    explicit ChatSettingPreview(ProviderContainer& container, QWidget* parent = nullptr);

    QString shownPicture() const;

private:
    void render();

    ProviderContainer& container_;
    CommonSvg* picture_;
};

// "Chat Setting" beside the personal settings rail: the content (620 wide at most) and
// the preview on its right.
class ChatSettingSection : public QWidget {
    Q_OBJECT
public:
    explicit ChatSettingSection(ProviderContainer& container, QWidget* parent = nullptr);

    ChatSettingContent* content() const { return content_; }
    ChatSettingPreview* preview() const { return preview_; }

private:
    ChatSettingContent* content_;
    ChatSettingPreview* preview_;
};
