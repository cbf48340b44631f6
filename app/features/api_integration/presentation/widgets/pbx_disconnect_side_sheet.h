#pragma once

#include <QCoroTask>
#include <QList>
#include <QWidget>

class ApiDisconnectSheet;
class ProviderContainer;
class QLabel;

// Asks the administrator to confirm the disconnection from the PBX and runs it.
class PbxDisconnectSideSheet : public QWidget {
    Q_OBJECT
public:
    static constexpr int kDesktopWidth = 497;
    static constexpr double kMobileHeightFactor = 0.9;
    static constexpr int kWarningGap = 24;

    explicit PbxDisconnectSideSheet(ProviderContainer& container, QWidget* parent = nullptr);

    using QWidget::show;
    // Completes when the sheet closes.
    static QCoro::Task<void> show(QWidget* context, ProviderContainer& container);

    ApiDisconnectSheet* body() const { return body_; }
    // The six warnings as shown: title and text each.
    QList<QPair<QString, QString>> warnings() const;

protected:
    void changeEvent(QEvent* event) override;

private:
    QCoro::Task<void> onConfirm();
    void retranslate();

    ProviderContainer& container_;
    ApiDisconnectSheet* body_ = nullptr;
    QList<QPair<QLabel*, QLabel*>> warnings_;
};
