#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

#include <QCoroFwd>

#include <functional>
#include <optional>

// Searching a conversation's messages; until the search lands it says so and finds nothing.
// Pops with the id of a message to jump to, or none.
class MessageSearchSideSheet : public QWidget {
    Q_OBJECT
public:
    using AvatarColorOf = std::function<QColor(const QString& senderId)>;

    MessageSearchSideSheet(QString slug, AvatarColorOf avatarColor, QWidget* parent = nullptr);

    QString noticeText() const;

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();

    QString slug_;
    AvatarColorOf avatarColor_;
    class QLabel* title_ = nullptr;
    class QLabel* notice_ = nullptr;
};

QCoro::Task<std::optional<QString>>
showMessageSearchSideSheet(QWidget* context, QString slug,
                           MessageSearchSideSheet::AvatarColorOf avatarColor);
