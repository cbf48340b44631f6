#pragma once

#include <QWidget>

class ElidedLabel;
class InkIconButton;
class ProviderContainer;

// Above the desktop list: back, the "Meeting Minutes" title and the filter action.
class MeetingMinuteListHeader : public QWidget {
    Q_OBJECT
public:
    explicit MeetingMinuteListHeader(ProviderContainer& container, QWidget* parent = nullptr);

    InkIconButton* backButton() const { return back_; }
    QString title() const;

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();
    void applyTheme();

    InkIconButton* back_;
    ElidedLabel* title_;
};
