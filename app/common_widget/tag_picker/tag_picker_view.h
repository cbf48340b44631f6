#pragma once

#include "common_widget/tag_picker/tag_picker.h"

#include <QCoroTask>
#include <QWidget>

class CommonButton;
class CommonTextField;
class QLabel;
class QScrollArea;
class QVBoxLayout;

// One option row: the name with a mark while selected, in the accent colour.
class TagPickerRow : public QWidget {
    Q_OBJECT
public:
    TagPickerRow(const QString& label, bool selected, const QColor& accentColor,
                 std::function<void()> onTap, QWidget* parent = nullptr);

    const QString& label() const { return label_; }
    bool isSelected() const { return selected_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QString label_;
    bool selected_;
    QColor accent_;
    std::function<void()> onTap_;
};

// The open picker, as the desktop panel or the bottom sheet: the search field, the rows
// ("No tags yet" without any option) and the create button while the query names no option.
// Its query and working selection live in providers private to the picker, reset when a
// picker opens.
class TagPickerView : public QWidget {
    Q_OBJECT
public:
    enum class Mode { panel, sheet };

    TagPickerView(Mode mode, ProviderContainer& container, TagVocabulary vocabulary,
                  QSet<QString> selectedIds, TagPickerAnchor::OnChanged onChanged,
                  QWidget* parent = nullptr);
    ~TagPickerView() override;

    Mode mode() const { return mode_; }
    CommonTextField* searchField() const { return search_; }
    QList<TagPickerRow*> rows() const { return rows_; }
    // Null while no tag can be created.
    CommonButton* createButton() const { return create_; }
    // Null while options or a query exist.
    QLabel* emptyNotice() const { return empty_; }
    QSet<QString> shownSelection() const;

    void toggle(const QString& id);
    QCoro::Task<void> createFromQuery();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void retranslate();
    void rebuild();
    void publish(const QSet<QString>& selection);
    QCoro::Task<std::optional<QString>> createTag(QString name);

    Mode mode_;
    ProviderContainer& container_;
    TagVocabulary vocabulary_;
    QSet<QString> selectedIds_;
    TagPickerAnchor::OnChanged onChanged_;
    CommonTextField* search_ = nullptr;
    QLabel* allTags_ = nullptr;
    QWidget* list_ = nullptr;
    QVBoxLayout* listLayout_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QList<TagPickerRow*> rows_;
    CommonButton* create_ = nullptr;
    QLabel* empty_ = nullptr;
    QVBoxLayout* column_ = nullptr;
    bool opened_ = false;
};
