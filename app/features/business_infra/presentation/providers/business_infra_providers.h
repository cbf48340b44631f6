#pragma once

#include "features/business_infra/domain/entities/business_infra_state.h"
#include "features/business_infra/presentation/providers/business_infra_notifier.h"
#include "framework/state/notifier_provider.h"
#include "framework/state/value_notifier.h"

#include <QSet>
#include <QString>

#include <optional>

// The canvas providers live as long as the session's container: the canvas, its view,
// selection and connect mode survive leaving and reopening the page.
extern const NotifierProvider<BusinessInfraNotifier> businessInfraProvider;
// Written by the canvas: the view it shows, which the export stores.
extern const NotifierProvider<ValueNotifier<BusinessInfraCanvasTransform>>
    businessInfraViewTransformProvider;
// The source card of a link in progress.
extern const NotifierProvider<ValueNotifier<std::optional<QString>>> businessLinkSourceProvider;
extern const NotifierProvider<ValueNotifier<bool>> businessConnectModeProvider;
extern const NotifierProvider<ValueNotifier<QSet<QString>>> selectedBusinessCardIdsProvider;
