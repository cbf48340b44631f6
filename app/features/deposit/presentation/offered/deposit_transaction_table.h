#pragma once

#include "features/deposit/domain/entities/deposit_transaction.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class CommonDataTable;
class QLabel;
class QVBoxLayout;

// The unit the ledger writes after an amount, in the language of the context.
using DepositLedgerUnit = std::function<QString(const QWidget* context)>;

// "+50,000 Ks", "-1,200 Ks", "+0 Ks": the sign, the grouped whole amount and the unit of the
// context's language ("Ks" unless another ledger names its own, as the token wallet's "Tk").
QString formatDepositAmount(const QWidget* context, const DepositTransaction& entry,
                            const DepositLedgerUnit& unit = {});

// One page of the ledger: a painted table on a desktop-size window, cards otherwise, or the
// empty text. Rows of the request whose receipt is being made show a spinner.
class DepositTransactionTable : public QWidget {
    Q_OBJECT
public:
    using EntryAction = std::function<void(const DepositTransaction&)>;
    static constexpr int actionWidth = 84;

    DepositTransactionTable(QList<DepositTransaction> entries, int firstNumber, bool filtered,
                            EntryAction onDownload, EntryAction onView,
                            std::optional<QString> downloadingId, QWidget* parent = nullptr,
                            DepositLedgerUnit unit = {});

    // Shows another page in place.
    void setEntries(QList<DepositTransaction> entries, int firstNumber, bool filtered);
    void setDownloadingId(std::optional<QString> id);

    const QList<DepositTransaction>& entries() const { return entries_; }
    int firstNumber() const { return firstNumber_; }
    bool isDownloading(const DepositTransaction& entry) const;
    // Null unless that view is shown.
    CommonDataTable* table() const;
    QLabel* emptyLabel() const;
    QWidget* cards() const;
    bool isTable() const { return asTable_; }

protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuild();
    void buildCards();
    QString numberText(int row) const;

    QList<DepositTransaction> entries_;
    int firstNumber_ = 1;
    bool filtered_ = false;
    EntryAction onDownload_;
    EntryAction onView_;
    std::optional<QString> downloadingId_;
    DepositLedgerUnit unit_;
    QVBoxLayout* layout_;
    CommonDataTable* table_ = nullptr;
    QLabel* empty_ = nullptr;
    QWidget* cards_ = nullptr;
    bool asTable_ = false;
};
