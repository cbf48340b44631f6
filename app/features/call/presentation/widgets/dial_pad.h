#pragma once

#include <QHash>
#include <QWidget>

class CallPadButton;
class InkIconButton;
class ProviderContainer;
class QLabel;
class RoundCallButton;

// The dial pad's number bar: the hint while empty, else the typed number (shrunk to one line)
// centred between a blank and the delete button.
class DialPadNumberField : public QWidget {
    Q_OBJECT
public:
    DialPadNumberField(ProviderContainer& container, bool forTransfer, QWidget* parent = nullptr,
                       qreal scale = 1);

    QLabel* hintLabel() const { return hint_; }
    QLabel* numberLabel() const { return number_; }
    InkIconButton* deleteButton() const { return delete_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void apply(const QString& number);
    void retranslate();
    void fitNumber();

    ProviderContainer& container_;
    bool forTransfer_;
    qreal scale_;
    QString shown_;
    QLabel* hint_;
    QLabel* number_;
    QWidget* balance_;
    InkIconButton* delete_;
};

// The number field, twelve keys and a Call (or Transfer) button. Call dials the typed number
// and is enabled only while there is one, no call and a line that can dial; Transfer has no
// action, so it is always drawn disabled.
class DialPad : public QWidget {
    Q_OBJECT
public:
    static constexpr int columnWidth = 296;

    struct Settings {
        bool forTransfer = false;
        // Laid out inline, without its own scrolling.
        bool embedded = false;
        // Every size and font multiplied by this, to shrink the pad into less room.
        qreal scale = 1;
    };

    DialPad(ProviderContainer& container, Settings settings, QWidget* parent = nullptr);

    DialPadNumberField* numberField() const { return field_; }
    CallPadButton* key(const QString& key) const { return keys_.value(key); }
    RoundCallButton* callButton() const { return call_; }
    bool scrolls() const { return scrolls_; }
    qreal scale() const { return scale_; }
    // The height of the keys' column at a scale of 1.
    static int naturalHeight(bool forTransfer);

    // The translucent brand tint of the number field and keys.
    static QColor glassFill(const QWidget* context);

private:
    void refreshCallButton();

    ProviderContainer& container_;
    DialPadNumberField* field_;
    QHash<QString, CallPadButton*> keys_;
    RoundCallButton* call_;
    bool scrolls_ = false;
    qreal scale_ = 1;
    bool canCall_ = false;
};
