#pragma once

#include "common_widget/fields/text_input_filter.h"

#include <QColor>
#include <QMargins>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QHBoxLayout;
class CommonTextFieldBox;

enum class FloatingLabelBehavior { automatic, always, never };
// What Enter does in a single-line field: `next` submits and moves the focus on.
enum class TextInputAction { next, done, search, newline };
enum class KeyboardType { text, number, phone, email, url, multiline };

// The design system's text field: optional caption above, a bordered, filled
// box with hint, floating label, prefix and suffix, validation, and the
// Myanmar-safe formatters (grapheme-safe deletion, then syllable order) before
// the caller's own. Single-line by default; maxLines other than 1 makes it a
// multi-line editor. With a height, a single-line field is fixed-height and
// centres its text.
class CommonTextField : public QWidget {
    Q_OBJECT
public:
    explicit CommonTextField(QWidget* parent = nullptr);
    ~CommonTextField() override;

    QString text() const;
    // Programmatic: not passed through the formatters, no changed() signal.
    void setText(const QString& text);
    // The editor in use: a QLineEdit for single-line fields, else a QPlainTextEdit.
    QWidget* editor() const;
    QLineEdit* lineEdit() const { return line_; }
    QPlainTextEdit* plainTextEdit() const { return plain_; }

    void setLabel(const QString& label);
    void setHintText(const QString& hint);
    QString hintText() const { return hintText_; }
    void setHintStyle(qreal fontSize, const QColor& color);
    void setLabelText(const QString& labelText);
    void setLabelColor(const QColor& color);
    void setFloatingLabelBehavior(FloatingLabelBehavior behavior);
    // Whether the floating label sits on the border now.
    bool isLabelFloating() const;

    void setShowError(bool show);
    void setErrorText(const QString& text);
    // The error shown: the validator's answer from the last validate(), else
    // errorText while showError; empty when none.
    QString shownError() const;
    bool hasError() const { return !shownError().isEmpty(); }

    // Taken over; tinted in the brand colour unless they carry a colour of their own.
    void setPrefixIcon(QWidget* icon);
    void setSuffixIcon(QWidget* icon);
    void setSuffix(QWidget* suffix);
    QWidget* suffixIcon() const { return suffixIcon_; }

    void setFillColor(const QColor& color);
    void setHoverColor(const QColor& color);
    void setBorderRadius(qreal radius);
    void setShowBorder(bool show);
    void setBorderColor(const QColor& color);
    void setFocusedBorderColor(const QColor& color);
    void setIsCollapsed(bool collapsed);
    void setContentPadding(std::optional<QMargins> padding);
    // The padding in effect around the text.
    QMargins contentPadding() const;

    // Added after the two fixed Myanmar formatters.
    void setInputFormatters(std::vector<TextInputFormatterPtr> formatters);
    void setKeyboardType(KeyboardType type);
    // Unset: next for single-line fields, newline otherwise.
    void setTextInputAction(std::optional<TextInputAction> action);
    TextInputAction textInputAction() const;
    void setTextAlign(Qt::Alignment alignment);
    void setObscureText(bool obscure);
    void setAutofocus(bool autofocus);
    void setFontSize(qreal size);

    // 1 = single line; more = multi-line up to that many lines; unset = unlimited.
    void setMaxLines(std::optional<int> maxLines);
    void setMinLines(std::optional<int> minLines);
    // Fixed outer height of a single-line field.
    void setFieldHeight(std::optional<qreal> height);
    void setFieldWidth(std::optional<qreal> width);
    bool isFixedSingleLine() const;

    // Error text for a value, or empty when it is valid.
    void setValidator(std::function<QString(const QString&)> validator);
    // Runs the validator (a field without one is always valid) and shows its answer.
    bool validate();

    QSize sizeHint() const override;

signals:
    void changed(const QString& text);
    void submitted(const QString& text);

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class CommonTextFieldBox;

    void buildEditor(bool multiLine);
    void rebuildFormatters();
    void relayout();
    void refreshPlaceholder();
    void refreshAccessibleName();
    void refreshColors();
    void tintIcons(QWidget* root);
    void updateMultiLineHeight();
    void onSubmit();
    qreal fixedHeightPadding() const;
    // Room above the border for a floating label.
    qreal labelInset() const;
    qreal lineBoxHeight() const;
    QColor brandColor() const;

    QLabel* label_ = nullptr;
    CommonTextFieldBox* box_ = nullptr;
    QHBoxLayout* boxLayout_ = nullptr;
    QLabel* errorLabel_ = nullptr;
    QLineEdit* line_ = nullptr;
    QPlainTextEdit* plain_ = nullptr;
    TextInputFilter* filter_ = nullptr;
    QPointer<QWidget> prefixIcon_;
    QPointer<QWidget> suffixIcon_;
    QPointer<QWidget> suffix_;
    QWidget* suffixIconSlot_ = nullptr;

    QString hintText_;
    std::optional<qreal> hintFontSize_;
    QColor hintColor_;
    QString labelText_;
    QColor labelColor_;
    FloatingLabelBehavior floating_ = FloatingLabelBehavior::automatic;
    bool showError_ = false;
    QString errorText_;
    QString validatorError_;
    QColor fillColor_;
    QColor hoverColor_;
    qreal borderRadius_ = 5;
    bool showBorder_ = true;
    QColor borderColor_;
    QColor focusedBorderColor_;
    bool collapsed_ = false;
    std::optional<QMargins> contentPadding_;
    std::vector<TextInputFormatterPtr> formatters_;
    KeyboardType keyboardType_ = KeyboardType::text;
    std::optional<TextInputAction> action_;
    Qt::Alignment textAlign_ = Qt::AlignLeft;
    bool obscure_ = false;
    bool autofocus_ = false;
    bool autofocusDone_ = false;
    std::optional<qreal> fontSize_;
    std::optional<int> maxLines_ = 1;
    std::optional<int> minLines_;
    std::optional<qreal> height_;
    std::optional<qreal> width_;
    std::function<QString(const QString&)> validator_;
    QString lastPlainText_;
};
