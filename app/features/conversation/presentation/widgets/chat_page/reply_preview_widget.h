#pragma once

#include "features/attachment/domain/entities/attachment.h"
#include "features/conversation/presentation/widgets/chat_page/composer_banner.h"

#include <QHash>
#include <QList>
#include <QString>

#include <functional>

class ElidedLabel;
class ProviderContainer;
class QVBoxLayout;
class ReplyQuoteBody;
class ReplyQuoteMedia;

// The banner above the composer while replying: an accent bar, the first attachment's
// thumbnail, "Replying to <name>" over a one-line quote (mentions as chips with their
// pictures), and a close cross.
class ReplyPreviewWidget : public ComposerBanner {
    Q_OBJECT
public:
    static constexpr QRgb kAccentLight = 0xFF2437E0;
    static constexpr int kQuotePixelSize = 13;

    // `mentionProfiles`: picture address by user id of the message's mentions.
    ReplyPreviewWidget(ProviderContainer& container, const QString& senderName,
                       const QString& content, const QList<Attachment>& attachments,
                       std::function<void()> onClose, QHash<QString, QString> mentionProfiles,
                       QWidget* parent = nullptr);

    void setQuote(const QString& senderName, const QString& content,
                  const QList<Attachment>& attachments, QHash<QString, QString> mentionProfiles);

    QString titleText() const;
    ReplyQuoteBody* body() const { return body_; }
    // The first attachment's thumbnail; null for a message without attachments.
    ReplyQuoteMedia* media() const { return media_; }

protected:
    void applyTheme() override;
    void retranslate() override;

private:
    QColor accent() const;
    void rebuildQuote();

    ProviderContainer& container_;
    QString senderName_;
    QString content_;
    QList<Attachment> attachments_;
    QHash<QString, QString> mentionProfiles_;
    QVBoxLayout* column_ = nullptr;
    ElidedLabel* title_ = nullptr;
    ReplyQuoteMedia* media_ = nullptr;
    ReplyQuoteBody* body_ = nullptr;
};
