#pragma once

#include <QString>
#include <QWidget>

#include <functional>

class QLabel;

// The banner above the composer while replying: who is quoted, what, and a close cross.
class ReplyPreviewWidget : public QWidget {
    Q_OBJECT
public:
    ReplyPreviewWidget(const QString& senderName, const QString& content,
                       std::function<void()> onCancel, QWidget* parent = nullptr);

    void setQuote(const QString& senderName, const QString& content);
    QString titleText() const;
    QString contentText() const;

private:
    QLabel* title_ = nullptr;
    QLabel* content_ = nullptr;
};
