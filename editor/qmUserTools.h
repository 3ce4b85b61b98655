// The user tools as the settings keep them: one list per field in group "Tools", one entry per
// tool in list order.
#pragma once

#include <vector>

#include "ToolData.h"

class qmConfig;

// One record per entry of "Name"; an entry missing from a shorter list reads as empty, 0 or
// false, numbers as decimal (a text that does not start with one reads as 0), the flags true
// exactly when they read as 1.
std::vector<ToolData> qmReadUserTools(const qmConfig& config);
// Stores the eleven lists; an empty text as a single blank, numbers and flags in decimal.
void qmWriteUserTools(qmConfig& config, const std::vector<ToolData>& tools);
