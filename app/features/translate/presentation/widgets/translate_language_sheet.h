#pragma once

#include "features/translate/domain/entities/translation_language.h"

#include <QAbstractListModel>
#include <QCoroTask>
#include <QList>
#include <QListView>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QWidget>

#include <functional>
#include <optional>

class AsyncValueWidget;
class CommonButton;
class ProviderContainer;
class QLabel;
class QLineEdit;

class QStackedLayout;

// The rows of the language list: one per language, named by the language for screen
// readers; the checked row is the picker's selection.
class TranslateLanguageListModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { codeRole = Qt::UserRole + 1, flagRole };

    using QAbstractListModel::QAbstractListModel;

    void setLanguages(QList<TranslationLanguage> languages, std::optional<QString> selectedCode);
    const QList<TranslationLanguage>& languages() const { return languages_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    // Checkable, so a screen reader tells the chosen row.
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    QList<TranslationLanguage> languages_;
    std::optional<QString> selectedCode_;
};

// A row: the flag (24 × 18), the name and the radio dot, rows 8 px apart.
class TranslateLanguageRowDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int rowHeight = 40;
    static constexpr int rowGap = 8;

    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

// The content of the language sheet (see showTranslateLanguageSideSheet).
class TranslateLanguageSheet : public QWidget {
    Q_OBJECT
public:
    TranslateLanguageSheet(ProviderContainer& container,
                           std::function<QCoro::Task<bool>(QString code)> onSelected,
                           std::optional<QString> title, QWidget* parent = nullptr);
    ~TranslateLanguageSheet() override;

    QLineEdit* searchField() const { return search_; }
    QListView* languageList() const { return list_; }
    CommonButton* translateButton() const { return button_; }
    AsyncValueWidget* languageArea() const { return area_; }

private:
    void showLanguages();
    void refreshButton();
    QCoro::Task<void> submit();

    ProviderContainer& container_;
    std::function<QCoro::Task<bool>(QString code)> onSelected_;
    QList<TranslationLanguage> loaded_;
    QLineEdit* search_ = nullptr;
    AsyncValueWidget* area_ = nullptr;
    QPointer<QListView> list_;
    TranslateLanguageListModel* model_ = nullptr;
    CommonButton* button_ = nullptr;
};
