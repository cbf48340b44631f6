#pragma once

#include "features/conversation/domain/entities/chat_message.h"

#include "framework/async/time_source.h"

#include <QWidget>

class ProviderContainer;

// What an image, file or audio message without its files shows: while it is being sent,
// or within 10 seconds of its update time, a loading box; afterwards a cleaned-up image box
// (image messages, with the image-box option) or a cleaned-up file chip.
class MissingAttachmentPlaceholder : public QWidget {
    Q_OBJECT
public:
    static constexpr qint64 graceMs = 10'000;
    enum class Look { loading, imageBox, fileChip };

    MissingAttachmentPlaceholder(ProviderContainer& container, ChatMessage message,
                                 bool waitForAttachments = true, bool useImageBox = true,
                                 QWidget* parent = nullptr);

    // A new state of the message; a new id or update time starts the grace again.
    void setMessage(ChatMessage message);

    Look look() const { return look_; }
    bool graceExpired() const { return graceExpired_; }
    // The notice shown (empty while loading).
    QString text() const;
    // The shown control (the loading box, the image box or the chip).
    QWidget* content() const { return content_; }

private:
    void armGraceTimer();
    bool usesImageBox() const;
    Look decide() const;
    void rebuild();

    TimeSource& time_;
    ChatMessage message_;
    bool waitForAttachments_;
    bool useImageBox_;
    bool graceExpired_ = false;
    // Bound to this view, so it ends with it.
    TimeSource::TimerId graceTimer_ = 0;
    Look look_ = Look::loading;
    QWidget* content_ = nullptr;
};
