#pragma once

#include "features/settings/domain/entities/app_setting_options.h"

#include <QWidget>

class ProviderContainer;

// A mock phone: four tabs over nine conversation rows drawn at the draft's text size, so
// the user sees a size before saving it. Painted; the rows ignore the application's scale.
class DisplayPreviewPhoneFrame : public QWidget {
    Q_OBJECT
public:
    explicit DisplayPreviewPhoneFrame(ProviderContainer& container, QWidget* parent = nullptr);

    // The factor the rows are drawn at (the draft's).
    double rowScale() const;
    // The height of one row at that factor.
    int rowHeight() const;
    // A tab's count as its pill shows it ("99+" from 100).
    static QString countText(int count);

    QSize sizeHint() const override { return {320, 600}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ProviderContainer& container_;
};

// The desktop preview: the frame 320 wide, 50 clear above, right and below.
class DisplaySettingPreview : public QWidget {
    Q_OBJECT
public:
    explicit DisplaySettingPreview(ProviderContainer& container, QWidget* parent = nullptr);

    DisplayPreviewPhoneFrame* frame() const { return frame_; }

private:
    DisplayPreviewPhoneFrame* frame_;
};
