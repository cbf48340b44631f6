#pragma once

#include <QWidget>

#include <functional>

// The region of the title-mode body placeholder that starts the body when
// tapped (shown only while the document has no second line).
class QuillBodyPlaceholderTap : public QWidget {
    Q_OBJECT
public:
    QuillBodyPlaceholderTap(QWidget* parent, std::function<void()> onTap);

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    std::function<void()> onTap_;
};
