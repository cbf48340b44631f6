#pragma once

#include "features/storage/domain/entities/member_storage_detail.h"

#include <QCoroTask>
#include <QWidget>

class AsyncValueWidget;
class CommonButton;
class ProviderContainer;

// One member's storage over the dashboard: profile, a ring by file type, used
// against the quota, the breakdown and "Clear Data" for all of it.
class MemberStorageSideSheet : public QWidget {
    Q_OBJECT
public:
    MemberStorageSideSheet(ProviderContainer& container, QString memberId, qint64 quotaBytes,
                           QWidget* parent = nullptr);

    // Opens the sheet from the right, 520 wide; ends when it closes.
    static QCoro::Task<void> open(QWidget* context, ProviderContainer& container, QString memberId,
                                  qint64 quotaBytes);

    AsyncValueWidget* body() const { return body_; }
    // Null until the detail is shown.
    CommonButton* clearButton() const;

    static constexpr int kWidth = 520;

protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void render();
    void refreshClearButton();
    QWidget* buildBody(const MemberStorageDetail& detail);
    QWidget* buildProfileHeader(const MemberStorageDetail& detail);

    ProviderContainer& container_;
    QString memberId_;
    qint64 quotaBytes_;
    AsyncValueWidget* body_;
    QWidget* close_ = nullptr;
};
