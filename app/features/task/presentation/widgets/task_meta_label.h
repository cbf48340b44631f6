#pragma once

#include <QString>
#include <QWidget>

class CommonSvg;
class ElidedLabel;

// One line of an icon, 6 px, and a muted 12-px text; no wider than its content, the text
// giving way (with an ellipsis) first when space is short.
class TaskMetaLabel : public QWidget {
    Q_OBJECT
public:
    // Takes the icon over as its child.
    TaskMetaLabel(CommonSvg* icon, const QString& text, QWidget* parent = nullptr);

    QString text() const;
    void setText(const QString& text);
    CommonSvg* icon() const { return icon_; }

private:
    CommonSvg* icon_;
    ElidedLabel* label_;
};
