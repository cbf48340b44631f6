#pragma once

#include <QString>
#include <QWidget>

#include <optional>

class QLabel;

// A purged attachment: an illustration panel beside the file name (when known) and the
// notice that the file or image was cleaned up. Takes the width it needs, up to the
// available width less 12 pixels.
class CleanedUpAttachmentChip : public QWidget {
    Q_OBJECT
public:
    CleanedUpAttachmentChip(std::optional<QString> fileName, bool isImage,
                            QWidget* parent = nullptr);

    // Empty when no name is shown.
    QString nameText() const;
    QString noticeText() const;

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();

    bool isImage_;
    QLabel* name_ = nullptr;
    QLabel* notice_ = nullptr;
};
