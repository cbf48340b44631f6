#pragma once

#include "features/conversation/domain/entities/chat_message.h"

#include <QWidget>

class ProviderContainer;

// What an image, file or audio message without its files shows: while it is being sent,
// or within the grace period after its creation, a loading placeholder; afterwards a
// cleaned-up picture box (image messages, with the image-box option) or a cleaned-up
// file chip.
class MissingAttachmentPlaceholder : public QWidget {
    Q_OBJECT
public:
    static constexpr qint64 graceMs = 10'000;
    enum class Look { loading, imageBox, fileChip };

    MissingAttachmentPlaceholder(ProviderContainer& container, ChatMessage message,
                                 bool withGrace = true, bool imageBox = true,
                                 QWidget* parent = nullptr);

    Look look() const { return look_; }
    // The text shown (empty while loading).
    QString text() const;

protected:
    void changeEvent(QEvent* event) override;

private:
    void apply();
    Look decide() const;

    ProviderContainer& container_;
    ChatMessage message_;
    bool withGrace_;
    bool imageBox_;
    Look look_ = Look::loading;
    class QStackedLayout* stack_;
    class QLabel* label_;
    QWidget* spinner_;
};
