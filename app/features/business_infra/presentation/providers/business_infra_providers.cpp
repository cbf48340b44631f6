/*
 * Defines the five providers that hold the canvas's shared state, each given just a name here. The
 * extern declarations in the included header give these const objects external linkage, so other
 * sources use the same ones.
 */
#include "features/business_infra/presentation/providers/business_infra_providers.h"

const NotifierProvider<BusinessInfraNotifier> businessInfraProvider({.name = "businessInfra"});
const NotifierProvider<ValueNotifier<BusinessInfraCanvasTransform>>
    businessInfraViewTransformProvider({.name = "businessInfraViewTransform"});
const NotifierProvider<ValueNotifier<std::optional<QString>>>
    businessLinkSourceProvider({.name = "businessLinkSource"});
const NotifierProvider<ValueNotifier<bool>>
    businessConnectModeProvider({.name = "businessConnectMode"});
const NotifierProvider<ValueNotifier<QSet<QString>>>
    selectedBusinessCardIdsProvider({.name = "selectedBusinessCardIds"});
