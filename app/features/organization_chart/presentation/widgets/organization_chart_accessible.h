#pragma once

// Screen readers see the chart's painted cards as buttons under its viewport: each card named
// by its department, pressable to select it, holding its "More actions" button and, when
// selected, the add button. Process-wide; repeated calls do nothing.
void installOrganizationChartAccessibility();
