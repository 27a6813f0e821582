#pragma once

// The program's panel table: the 15 rows of the Edit menu, in the order of their Tags, with the
// panel class of each row.

#include "forms/PanelRow.h"

const TPanelRows& PanelTable();
