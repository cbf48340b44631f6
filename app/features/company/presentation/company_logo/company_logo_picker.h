#pragma once

#include "framework/state/provider_subscription.h"

#include <QColor>
#include <QImage>
#include <QWidget>

#include <memory>

class AppLoadingIndicator;
class CommonCachedAvatar;
class PermissionWidgetRef;
class ProviderContainer;
class QToolButton;

// The current company's round logo; a user who may edit the company changes it with the
// camera badge (pick, upload, link), and the outcome is told with a toast.
class CompanyLogoPicker : public QWidget {
    Q_OBJECT
public:
    CompanyLogoPicker(ProviderContainer& container, qreal radius, const QColor& backgroundColor,
                      const QColor& iconColor, QWidget* parent = nullptr);
    ~CompanyLogoPicker() override;

    // The stored logo's address ("" for none).
    QString logoAddress() const { return logo_; }
    // Null without the permission "edit_company".
    QToolButton* badge() const { return badge_; }
    bool showsLocalFile() const { return !localImage_.isNull() || !localPath_.isEmpty(); }
    bool isUploading() const { return uploading_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void refresh();
    void place();
    void onTapPick();

    ProviderContainer& container_;
    qreal radius_;
    QColor backgroundColor_;
    QColor iconColor_;
    QString logo_;
    QString localPath_;
    QImage localImage_;
    bool uploading_ = false;
    bool built_ = false;
    CommonCachedAvatar* avatar_ = nullptr;
    AppLoadingIndicator* spinner_ = nullptr;
    QToolButton* badge_ = nullptr;
    std::unique_ptr<PermissionWidgetRef> permissions_;
    ProviderSubscription companySubscription_;
    ProviderSubscription listSubscription_;
    ProviderSubscription uploadSubscription_;
};
