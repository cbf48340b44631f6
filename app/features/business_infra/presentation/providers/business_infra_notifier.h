#pragma once

#include "features/business_infra/domain/entities/business_infra_state.h"
#include "framework/state/notifier.h"

#include <QCoroTask>
#include <QHash>
#include <QPointF>
#include <QString>

#include <optional>

// Owns the canvas: its cards and links, the counters of fresh ids (never reused), whether
// anything changed since the last export or import, and the state last exported. Nothing
// is stored but the exported file.
class BusinessInfraNotifier : public Notifier<BusinessInfraState> {
public:
    static constexpr char logName[] = "BusinessInfraNotifier";
    // The reader refuses larger files, so the canvas never grows past what reads back.
    static constexpr int kMaxCards = 300;

    // The new card's id; empty (nothing changed) when the canvas is full.
    QString insertCard(const BusinessCard& card);
    void updateCard(const BusinessCard& card);
    // Runs on every drag step, so it logs nothing.
    void moveCards(const QHash<QString, QPointF>& positions);
    void deleteCard(const QString& id);
    // False, and nothing changes, for a card to itself or a pair already linked either way.
    bool addConnection(const QString& fromId, const QString& toId);
    void removeConnection(const QString& id);

    QString exportMarkdown(const BusinessInfraCanvasTransform& transform) const;
    // Into the download folder's "Files"; `exported` only when the file was written.
    QCoro::Task<BusinessInfraIoResult> exportToFile(BusinessInfraCanvasTransform transform);
    // One ".md" file the user picks replaces the canvas.
    QCoro::Task<BusinessInfraImportOutcome> importFromFile();
    // Nothing, and nothing changes, when the text holds no usable canvas.
    std::optional<BusinessInfraImportData> importMarkdown(const QString& text);

    // Set by every edit but a refused link; cleared by a successful export or import.
    bool hasUnsavedChanges() const { return hasUnsavedChanges_; }
    // Whether the content equals the last export: a card moved away and back is unsaved
    // but already exported.
    bool hasExportedCurrentState() const;

protected:
    BusinessInfraState build(Ref& ref) override;

private:
    void edited(BusinessInfraState next);
    void initCounters(const BusinessInfraState& canvas);

    int nextCardNumber_ = 1;
    int nextLinkNumber_ = 1;
    bool hasUnsavedChanges_ = false;
    std::optional<BusinessInfraState> lastExportedState_;
};
