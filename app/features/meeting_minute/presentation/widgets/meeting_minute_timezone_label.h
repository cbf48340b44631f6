#pragma once

#include <QWidget>

class CommonSvg;
class QLabel;

// "All times GMT+6:30": the local zone's offset at the moment it is shown.
class MeetingMinuteTimezoneLabel : public QWidget {
    Q_OBJECT
public:
    explicit MeetingMinuteTimezoneLabel(int textSize, bool showIcon, QWidget* parent = nullptr);

    QString text() const;

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void retranslate();

    CommonSvg* icon_ = nullptr;
    QLabel* label_;
};
