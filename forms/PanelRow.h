#pragma once

// A row of the main window's panel table: the caption of its Edit-menu item and the factory of
// its panel, or no factory for a row whose panel this build lacks (its item stays disabled). The
// unit that builds the run hands the main window its rows, so the shell knows no panel's class.

#include <QString>

#include <array>
#include <functional>

class TVSForm;

struct TPanelRow {
    QString Caption;
    std::function<TVSForm*()> Create;
};

inline constexpr int PanelRowCount = 15;
using TPanelRows = std::array<TPanelRow, PanelRowCount>;

// The factory of a panel class.
template <class TPanel>
TVSForm* CreatePanel() {
    return new TPanel;
}
