#pragma once

#include <QWidget>

// Holds a step's content; inside the setup sheet at desktop size it lines the content up
// with the stepper above it (58 px on the left, 46 px on the right).
class PbxStepBody : public QWidget {
    Q_OBJECT
public:
    static constexpr int kInsetLeft = 58;
    static constexpr int kInsetRight = 46;

    // Takes over `content`.
    PbxStepBody(bool inset, QWidget* content, QWidget* parent = nullptr);

    QWidget* content() const { return content_; }
    bool isInset() const { return inset_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void refreshInsets();

    bool inset_;
    QWidget* content_;
};
