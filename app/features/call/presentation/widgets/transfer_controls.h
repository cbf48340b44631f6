#pragma once

// The small controls every transfer screen shares.

#include "features/call/presentation/phone_panel_state.h"

#include <QColor>
#include <QCoroTask>
#include <QWidget>

#include <functional>
#include <optional>
#include <utility>

class CallerInitial;
class CommonButton;
class CommonOutlinedButton;
class ElidedLabel;
class InkIconButton;
class ProviderContainer;
class QLabel;
class QScrollArea;
class QVBoxLayout;

// Theme roles of the transfer screens' texts; the colour follows the theme as it changes.
enum class TransferTone { accent, muted, onSurface, success, error, white };
QColor transferToneColor(TransferTone tone, const QWidget* context);
// Sets the label's font (pixel size, weight) and colour once.
void setTransferTextStyle(QLabel* label, qreal pixelSize, int weight, TransferTone tone);
// The same, and keeps the colour on `tone` as the theme changes.
void styleTransferText(QLabel* label, qreal pixelSize, int weight, TransferTone tone);

// A vertical scroll area around `page` that lets the panel's background show through.
QScrollArea* makeTransferScroll(QWidget* page);

// A text with "{caller}"-style slots filled in one pass, so a value that itself looks like a
// slot stays as it is.
QString fillTransferText(const QString& pattern, const QList<std::pair<QString, QString>>& values);

// A bordered card in the dial pad's translucent fill around a column.
class TransferCardShell : public QWidget {
    Q_OBJECT
public:
    explicit TransferCardShell(QWidget* parent = nullptr);
    QVBoxLayout* column() const { return column_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QVBoxLayout* column_;
};

// A name on one line and, when it differs from the name, the number in groups of three.
class TransferNameBlock : public QWidget {
    Q_OBJECT
public:
    explicit TransferNameBlock(QWidget* parent = nullptr);
    void setValues(const QString& name, const QString& number);
    ElidedLabel* nameLabel() const { return name_; }
    // Hidden when the number is empty or equals the name.
    QLabel* numberLabel() const { return number_; }

private:
    ElidedLabel* name_;
    QLabel* number_;
};

// A 36-px round button with a tooltip; without an action a tap does nothing.
class TransferDisc : public QWidget {
    Q_OBJECT
public:
    TransferDisc(const QString& tooltip, const QString& iconPath, QWidget* parent = nullptr);
    void setLook(const QColor& fill, const QColor& iconColor);
    void setOnTap(std::function<void()> onTap);
    InkIconButton* button() const { return button_; }

private:
    InkIconButton* button_;
};

// A 7-px dot, the label on one line and an optional trailing text at 10 px.
class TransferStatusLine : public QWidget {
    Q_OBJECT
public:
    struct Settings {
        QString label;
        QColor dotColor;
        QString trailing;
        // Unset: the brand colour.
        std::optional<TransferTone> labelTone;
        qreal fontSize = 12;
    };
    explicit TransferStatusLine(Settings settings, QWidget* parent = nullptr);
    void setTexts(const QString& label, const QString& trailing);
    void setDotColor(const QColor& color);
    QColor dotColor() const { return dot_; }
    ElidedLabel* label() const { return label_; }
    QLabel* trailing() const { return trailing_; }

private:
    QColor dot_;
    QWidget* dotWidget_;
    ElidedLabel* label_;
    QLabel* trailing_;
};

// The two full-width buttons at the foot of a transfer screen: the filled primary action
// (loading and deaf while busy) and the outlined secondary one 12 px below (disabled while
// busy).
class TransferActions : public QWidget {
    Q_OBJECT
public:
    using Action = std::function<QCoro::Task<void>()>;
    TransferActions(const QString& primary, Action onPrimary, const QString& secondary,
                    Action onSecondary, QWidget* parent = nullptr);
    void setLabels(const QString& primary, const QString& secondary);
    void setBusy(bool busy);
    CommonButton* primaryButton() const { return primary_; }
    CommonOutlinedButton* secondaryButton() const { return secondary_; }

private:
    void armSecondary();

    CommonButton* primary_;
    CommonOutlinedButton* secondary_;
    Action onSecondary_;
    bool busy_ = false;
};

// The call being transferred: the caller's disc and name, the running time, Speaker and
// Hang up, and a status line below.
class HeldCallCard : public TransferCardShell {
    Q_OBJECT
public:
    struct Texts {
        QString label;
        bool live = false;
        QString trailing;
    };
    HeldCallCard(ProviderContainer& container, const ActiveCall& call, Texts texts,
                 QWidget* parent = nullptr);
    void setCall(const ActiveCall& call);
    void setTexts(Texts texts);

    QLabel* elapsedLabel() const { return elapsed_; }
    TransferNameBlock* nameBlock() const { return name_; }
    TransferDisc* speakerDisc() const { return speaker_; }
    TransferDisc* hangUpDisc() const { return hangUp_; }
    TransferStatusLine* statusLine() const { return status_; }
    CallerInitial* initial() const { return initial_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void refreshLook();

    ProviderContainer& container_;
    ActiveCall call_;
    QWidget* discSlot_;
    CallerInitial* initial_ = nullptr;
    TransferNameBlock* name_;
    QLabel* elapsed_;
    TransferDisc* speaker_;
    TransferDisc* hangUp_;
    TransferStatusLine* status_;
};

// The caller's disc, the transfer arrow and the recipient's disc, only as wide as that.
class TransferRoute : public QWidget {
    Q_OBJECT
public:
    TransferRoute(ProviderContainer& container, const QString& caller, const QString& recipient,
                  qreal discSize, QWidget* parent = nullptr);
    CallerInitial* callerDisc() const { return caller_; }
    CallerInitial* recipientDisc() const { return recipient_; }
    int gap() const { return gap_; }

private:
    CallerInitial* caller_;
    CallerInitial* recipient_;
    int gap_;
};

// The transfer mode as a full-width pill in the light brand fill.
class TransferModePill : public QWidget {
    Q_OBJECT
public:
    explicit TransferModePill(const QString& text, QWidget* parent = nullptr);
    void setText(const QString& text);
    QLabel* label() const { return label_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* label_;
};

// An information line with an info icon on the surface colour.
class TransferInfoNote : public QWidget {
    Q_OBJECT
public:
    explicit TransferInfoNote(const QString& text, QWidget* parent = nullptr);
    void setText(const QString& text);
    QLabel* label() const { return label_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* label_;
};

// A green banner: a dot and the title, the explanation below.
class TransferSuccessBanner : public QWidget {
    Q_OBJECT
public:
    TransferSuccessBanner(const QString& title, const QString& text, QWidget* parent = nullptr);
    void setTexts(const QString& title, const QString& text);
    QLabel* title() const { return title_; }
    QLabel* text() const { return text_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* title_;
    QLabel* text_;
};

// One party of a merged call: a disc, the name and a green status line.
class TransferParticipantRow : public QWidget {
    Q_OBJECT
public:
    TransferParticipantRow(ProviderContainer& container, const QString& name, const QString& status,
                           QWidget* parent = nullptr);
    void setStatus(const QString& status);
    ElidedLabel* nameLabel() const { return name_; }
    TransferStatusLine* statusLine() const { return status_; }

private:
    ElidedLabel* name_;
    TransferStatusLine* status_;
};

// The fixed colours of the transfer screens.
namespace transfer_colors {
inline QColor green() {
    return QColor(0xFF4CAF50);
}
inline QColor orange() {
    return QColor(0xFFFF9800);
}
inline QColor red() {
    return QColor(0xFFEF4444);
}
// The fill of the discs painted in rows that lie on the panel itself (the recipient rows)
// and of the consultation's mode pill.
QColor rowDisc(const QWidget* context);
} // namespace transfer_colors
