#pragma once

#include <QColor>
#include <QList>
#include <QMargins>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <exception>
#include <functional>
#include <memory>
#include <optional>

class AnchoredMenuHost;
class CommonTextField;
class Debouncer;
class QLineEdit;
class SuggestionsController;
class TextController;
class TimeSource;
class TypeAheadSuggestionsBox;

// The item-independent half of CommonTypeAhead<T>: the field with its suffix, the list of
// suggestions below it with its loading, empty and error rows, the 300 ms wait after the
// last edit, the keyboard highlight and the order of selecting (close, then report).
class CommonTypeAheadBase : public QWidget {
    Q_OBJECT
public:
    static constexpr int kDebounceMs = 300;
    static constexpr int kDefaultMaxListHeight = 300;

    enum class Shown { nothing, loading, empty, error, items };

    // `timeSource` (not owned; the real clock when null) times the wait after an edit.
    explicit CommonTypeAheadBase(QWidget* parent = nullptr, TimeSource* timeSource = nullptr);
    ~CommonTypeAheadBase() override;

    void setLabel(const QString& label);
    void setHintText(const QString& hint);
    // The field's text, shared with the caller (not owned); null: the field's own.
    void setController(TextController* controller);
    TextController* controller() const;
    // Replaces the type-ahead's own suggestions controller (not owned).
    void setSuggestionsController(SuggestionsController* controller);
    SuggestionsController* suggestionsController() const;
    void setOnTextChanged(std::function<void(const QString&)> onTextChanged);
    // When set, a clear button shows and runs it.
    void setOnClear(std::function<void()> onClear);
    // With onClear: the clear button replaces the chevron.
    void setClearOnly(bool clearOnly);
    void setShowChevron(bool show);
    // Invalid: the text field's default outline.
    void setBorderColor(const QColor& color);
    void setContentPadding(std::optional<QMargins> padding);
    void setFieldHeight(std::optional<qreal> height);
    // The row shown when there are no suggestions; unset: "No items found!".
    void setEmptyBuilder(std::function<QWidget*()> emptyBuilder);
    void setMaxListHeight(int height);

    CommonTextField* field() const { return field_; }
    QLineEdit* lineEdit() const;
    QString text() const;
    // The clear button and chevron of the suffix, null while not shown.
    QWidget* clearButton() const { return clearButton_; }
    QWidget* chevron() const { return chevron_; }

    bool isSuggestionsOpen() const;
    // The suggestions list while open, else null.
    QWidget* suggestionsBox() const;
    Shown shown() const { return shown_; }
    // The message of the error row.
    QString errorText() const { return errorText_; }
    // The shown rows, in order (each wraps what itemBuilder made).
    QList<QWidget*> rows() const;
    int highlighted() const { return highlighted_; }
    bool isLoading() const { return loading_; }

    // Opens the list and asks for suggestions of the current text after the wait.
    void openSuggestions();
    void closeSuggestions();
    // What a tap on row `index` does: close the list, then report the item.
    void selectRow(int index);

protected:
    // Starts asking for suggestions of `text`; the answer comes back through deliverItems
    // or deliverError with the same `run`.
    virtual void startQuery(const QString& text, quint64 run) = 0;
    virtual int itemCount() const = 0;
    virtual QWidget* buildRow(int index) = 0;
    virtual void reportSelected(int index) = 0;

    bool isCurrentRun(quint64 run) const { return run == run_; }
    void deliverItems(quint64 run);
    void deliverError(quint64 run, std::exception_ptr error);

    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    friend class TypeAheadSuggestionsBox;

    void onUserEdit(const QString& text);
    void scheduleQuery();
    void runQuery();
    void rebuildSuffix();
    void rebuildList();
    void place();
    void setHighlighted(int index);
    void applyLabelColor();

    CommonTextField* field_;
    std::unique_ptr<Debouncer> debouncer_;
    AnchoredMenuHost* host_;
    QPointer<TypeAheadSuggestionsBox> box_;
    TextController* ownController_;
    QPointer<TextController> controller_;
    SuggestionsController* ownSuggestions_;
    QPointer<SuggestionsController> suggestions_;
    std::function<void(const QString&)> onTextChanged_;
    std::function<void()> onClear_;
    std::function<QWidget*()> emptyBuilder_;
    bool clearOnly_ = false;
    bool showChevron_ = false;
    QWidget* clearButton_ = nullptr;
    QWidget* chevron_ = nullptr;
    int maxListHeight_ = kDefaultMaxListHeight;
    quint64 run_ = 0;
    bool loading_ = false;
    Shown shown_ = Shown::nothing;
    QString errorText_;
    int highlighted_ = -1;
    bool syncing_ = false;
};
