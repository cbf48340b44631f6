#pragma once

#include "features/conversation/presentation/widgets/chat_page/composer_banner.h"

#include <QString>

#include <functional>

class CommonSvg;
class DeltaContent;
class ProviderContainer;
class QLabel;

// The banner above the composer while one of the user's messages is edited: an accent bar
// and edit icon, "Edit" over a one-line preview of the message (mention tokens and rich
// text drawn as in the bubble), and a close cross.
class EditingPreviewWidget : public ComposerBanner {
    Q_OBJECT
public:
    static constexpr int kEditIconSize = 18;
    static constexpr int kPreviewPixelSize = 13;

    EditingPreviewWidget(ProviderContainer& container, const QString& content,
                         std::function<void()> onClose, QWidget* parent = nullptr);

    void setContent(const QString& content);
    QLabel* label() const { return label_; }
    DeltaContent* preview() const { return preview_; }

protected:
    void applyTheme() override;
    void retranslate() override;

private:
    QColor emphasis() const;
    void applyPreviewOptions();

    QString content_;
    CommonSvg* icon_ = nullptr;
    QLabel* label_ = nullptr;
    DeltaContent* preview_ = nullptr;
};
