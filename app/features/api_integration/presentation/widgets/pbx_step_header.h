#pragma once

#include <QWidget>

class QLabel;

// The title and subtitle on top of each setup step and connected tab.
class PbxStepHeader : public QWidget {
    Q_OBJECT
public:
    explicit PbxStepHeader(QWidget* parent = nullptr);

    void setTexts(const QString& title, const QString& subtitle);
    QLabel* titleLabel() const { return title_; }
    QLabel* subtitleLabel() const { return subtitle_; }

private:
    QLabel* title_;
    QLabel* subtitle_;
};
