#pragma once

#include <QString>
#include <QWidget>

#include <functional>

class InkIconButton;
class QLabel;

// The chip of one chosen value: its label and, when a remove action is given, a cross that
// runs it.
class SelectedTagChip : public QWidget {
    Q_OBJECT
public:
    SelectedTagChip(const QString& label, std::function<void()> onRemove = {},
                    QWidget* parent = nullptr);

    QString label() const;
    // Null without a remove action.
    InkIconButton* removeButton() const { return remove_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void retranslate();

    QLabel* label_;
    InkIconButton* remove_ = nullptr;
};
