#pragma once

#include <QString>
#include <QWidget>

#include <functional>

class QFontMetrics;
class QLabel;
class QToolButton;

// The banner above the composer while a message is being edited.
class EditingPreviewWidget : public QWidget {
    Q_OBJECT
public:
    EditingPreviewWidget(const QString& content, std::function<void()> onCancel,
                         QWidget* parent = nullptr);

    void setContent(const QString& content);
    QString contentText() const;

    // The banners' close cross.
    static QToolButton* makeCloseButton(QWidget* parent, std::function<void()> onCancel);
    // The text on one line, elided to `width`.
    static QString oneLine(const QString& text, const QFontMetrics& metrics, int width);

private:
    QLabel* content_ = nullptr;
};
