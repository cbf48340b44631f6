#pragma once

#include <QCoroTask>
#include <QWidget>

class AsyncValueWidget;
class CommonButton;
class CommonOutlinedButton;
class ProviderContainer;
class QLabel;
class ScreenSourceGrid;

// Lists the screens and windows that can be shared and starts sharing the chosen one. Closes
// itself when the call is no longer connected with local video.
class ScreenSharePickerDialog : public QWidget {
    Q_OBJECT
public:
    static constexpr int dialogWidth = 560;

    explicit ScreenSharePickerDialog(ProviderContainer& container, QWidget* parent = nullptr);

    // Opens the dialog over the navigator of `context`; completes when it closes.
    static QCoro::Task<void> show(QWidget* context, ProviderContainer& container);

    AsyncValueWidget* body() const { return body_; }
    // Null unless the sources are listed.
    ScreenSourceGrid* grid() const;
    CommonButton* shareButton() const { return share_; }
    CommonOutlinedButton* cancelButton() const { return cancel_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();
    void close();
    void select(const std::optional<QString>& id);

    ProviderContainer& container_;
    QLabel* title_;
    AsyncValueWidget* body_;
    CommonOutlinedButton* cancel_;
    CommonButton* share_;
    ScreenSourceGrid* grid_ = nullptr;
    std::optional<QString> selected_;
};
