#pragma once

// The font of every panel and dialog: Arial, 11 pixels high, italic. On Linux "Arial" resolves to
// the metric-compatible Liberation Sans.

#include <QFont>

QFont PanelFont();
