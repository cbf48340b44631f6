#pragma once

#include <QString>
#include <QWidget>

#include <functional>

class CommonButton;
class CommonSvg;
class QLabel;

// Shown in place of a document that cannot be shown: a document outline, "Could not preview
// this file", the detail when given and "Retry" when there is a retry action.
class DocumentPreviewErrorView : public QWidget {
    Q_OBJECT
public:
    explicit DocumentPreviewErrorView(QString detail = {}, std::function<void()> onRetry = {},
                                      QWidget* parent = nullptr);

    QString title() const;
    QString detail() const { return detail_; }
    // Null without a retry action.
    CommonButton* retryButton() const { return retry_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();
    void restyle();

    QString detail_;
    std::function<void()> onRetry_;
    CommonSvg* icon_;
    QLabel* title_;
    QLabel* detailLabel_ = nullptr;
    CommonButton* retry_ = nullptr;
};
