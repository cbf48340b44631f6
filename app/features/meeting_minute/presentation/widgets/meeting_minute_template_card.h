#pragma once

#include "features/meeting_minute/domain/entities/meeting_minute_template.h"

#include <QAbstractButton>

#include <functional>

// One row of the template list: the numbered document glyph and the template's name, on the
// tint with a brand border when selected.
class MeetingMinuteTemplateCard : public QAbstractButton {
    Q_OBJECT
public:
    MeetingMinuteTemplateCard(const MeetingMinuteTemplate& entry, int number, bool selected,
                              std::function<void()> onTap, QWidget* parent = nullptr);

    bool isSelected() const { return selected_; }
    const QString& templateId() const { return templateId_; }
    QString name() const;

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString templateId_;
    bool selected_;
    class QLabel* name_;
};
