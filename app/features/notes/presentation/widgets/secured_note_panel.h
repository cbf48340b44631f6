#pragma once

#include <QString>
#include <QWidget>

class CommonOtpField;
class ProviderContainer;
class QLabel;

// Stands in for a locked note's body until its PIN is entered: the server checks the six
// digits (sent on the sixth), and the body then comes from the unlocked store, so the
// screen showing the panel replaces it. The digits never reach a log line or an
// accessible name, and the field is emptied when the panel goes.
class SecuredNotePanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int kFieldWidth = 360;
    static constexpr QRgb kErrorRed = 0xFFEF4444;

    SecuredNotePanel(ProviderContainer& container, QString noteId, QWidget* parent = nullptr);
    ~SecuredNotePanel() override;

    const QString& noteId() const { return noteId_; }
    CommonOtpField* pinField() const { return field_; }
    // The resolved error under the field, empty while none shows.
    QString errorText() const;
    bool showsLoading() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void refresh();
    void retranslate();
    void onCompleted(const QString& pin);

    ProviderContainer& container_;
    QString noteId_;
    QLabel* title_ = nullptr;
    QLabel* hint_ = nullptr;
    CommonOtpField* field_ = nullptr;
    QWidget* loading_ = nullptr;
    QLabel* error_ = nullptr;
};
