#pragma once

#include <QCoroTask>
#include <QList>
#include <QWidget>

#include <memory>
#include <optional>

class CommonSearchField;
class Debouncer;
class PermissionWidgetRef;
class ProviderContainer;
class QScrollArea;
class QVBoxLayout;
struct Contact;

// The archived client contacts, paged, searched after a 400-ms pause, each restorable with
// the rights; a restored contact goes back to the front of the contact book.
class ArchivedContactsSideSheet : public QWidget {
    Q_OBJECT
public:
    explicit ArchivedContactsSideSheet(ProviderContainer& container, QWidget* parent = nullptr);
    ~ArchivedContactsSideSheet() override;

    // Completes when the sheet closes.
    static QCoro::Task<void> show(ProviderContainer& container, QWidget* context);

    enum class Body { loading, disconnected, error, empty, list };
    Body body() const { return body_; }
    CommonSearchField* searchField() const { return search_; }
    QWidget* searchButton() const { return searchButton_; }
    QWidget* searchCloseButton() const { return searchClose_; }
    QScrollArea* list() const { return list_; }
    // The restore button of a row, null when it offers none.
    QWidget* restoreButtonOf(const QString& id) const;
    QCoro::Task<void> restore(Contact contact);
    void closeSearch();

private:
    void refresh();
    void rebuildBody();
    void openSearch();
    void reload(const QString& search);
    bool mayRestore(const Contact& contact);

    ProviderContainer& container_;
    std::unique_ptr<Debouncer> debouncer_;
    std::unique_ptr<PermissionWidgetRef> permissions_;
    QWidget* searchButton_ = nullptr;
    QWidget* searchRow_ = nullptr;
    CommonSearchField* search_ = nullptr;
    QWidget* searchClose_ = nullptr;
    QVBoxLayout* bodyHost_ = nullptr;
    QWidget* bodyWidget_ = nullptr;
    QScrollArea* list_ = nullptr;
    Body body_ = Body::loading;
    bool built_ = false;
    std::unique_ptr<QList<Contact>> shown_;
    std::optional<QString> shownRestoring_;
    std::optional<QString> shownPaging_;
    bool shownLoadingMore_ = false;
    std::optional<QString> lastError_;
};
