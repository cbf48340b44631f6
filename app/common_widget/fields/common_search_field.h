#pragma once

#include <QWidget>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class CommonTextField;
class Debouncer;
class QLineEdit;
class TimeSource;

// The search box of list screens: a single-line CommonTextField with a search
// icon, or a reset icon while it holds text and an onClear is set, and an
// optional debounce of the change callback (only the last edit of a burst is
// reported). A submit or a clear cancels a pending report.
class CommonSearchField : public QWidget {
    Q_OBJECT
public:
    // `timeSource` (not owned; the real clock when null) times the debounce.
    explicit CommonSearchField(QWidget* parent = nullptr, TimeSource* timeSource = nullptr);
    ~CommonSearchField() override;

    CommonTextField* field() const { return field_; }
    QLineEdit* lineEdit() const;
    QString text() const;
    void setText(const QString& text);

    void setOnChanged(std::function<void(const QString&)> onChanged);
    // Absent: Enter reports nothing.
    void setOnSubmitted(std::function<void(const QString&)> onSubmitted);
    // Absent: no reset icon. The field does not empty itself; onClear does.
    void setOnClear(std::function<void()> onClear);
    // Unset: every edit is reported at once.
    void setDebounce(std::optional<std::chrono::milliseconds> debounce);
    // Unset: the localised "Search".
    void setHintText(const QString& hint);
    void setFieldHeight(std::optional<qreal> height);
    void setFieldWidth(std::optional<qreal> width);
    void setAutofocus(bool autofocus);

    // Whether the reset icon is shown instead of the search icon.
    bool showsResetIcon() const;
    // The tap target of the reset icon (null while the search icon shows).
    QWidget* resetButton() const;

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();
    void onChanged(const QString& text);
    void onSubmitted();
    void onClear();
    void updateSuffix();

    CommonTextField* field_;
    TimeSource* timeSource_;
    std::unique_ptr<Debouncer> debouncer_;
    std::optional<std::chrono::milliseconds> debounce_;
    std::function<void(const QString&)> onChanged_;
    std::function<void(const QString&)> onSubmitted_;
    std::function<void()> onClear_;
    QString customHint_;
    QWidget* resetButton_ = nullptr;
    int suffixKind_ = -1;
};
