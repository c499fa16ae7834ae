// SPDX-License-Identifier: GPL-3.0-or-later
// Two parameter sets side by side: each side (A, B) from the panels, the
// sensor's RAM or EEPROM, or a parameter file; the rows that differ marked;
// either side copied onto the panels. Modeless, as the live modes run their
// loops inside the event processing and a loop of its own would stall them.
#pragma once

#include <QDialog>

#include <array>
#include <string>

#include "app/compare_sources.h"
#include "model/parameter_comparison.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLayout;
class QPushButton;
class QTableWidget;

namespace tarnov {

struct Program;

class CompareDialog : public QDialog {
    Q_OBJECT
public:
    CompareDialog(Program& p, QWidget* parent);

    // Reads both sides again from their sources, a file without asking.
    void ReadBoth();

private:
    struct Side {
        QString name;  // "A" or "B"
        QComboBox* source = nullptr;
        QPushButton* refresh = nullptr;
        QLabel* message = nullptr;
        QPushButton* copy = nullptr;
        SourceRead read;
        std::string filePath;  // the file last chosen for this side
    };

    QLayout* MakeSidesRow();
    QWidget* MakeSideBox(Side& side, const QString& sourceLabel, const QString& refreshText,
                         const QString& copyText);
    QWidget* MakeTable();
    QLayout* MakeBottomRow();
    void SetTabOrder();

    static CompareSource SourceOf(const Side& side);
    QString SourceTitle(const Side& side) const;
    void OnSourcePicked(Side& side);
    void OnRefresh(Side& side);
    void Read(Side& side);
    SourceRead ReadSource(const Side& side);
    void OnCopy(const Side& side);
    void SetBusy(bool busy);

    void ShowComparison();
    void ShowSide(const Side& side);
    void ShowRow(int row, const ComparedWord& compared);
    void SetValueCell(int row, int column, const ComparedWord& compared, const Side& side);

    Program& p_;
    std::array<Side, 2> sides_;
    QTableWidget* table_ = nullptr;
    QCheckBox* onlyDiffs_ = nullptr;
    QLabel* summary_ = nullptr;
    QPushButton* close_ = nullptr;
    bool busy_ = false;  // a side is being read
};

// Shows the program's one comparison dialog, made on first use; one that was
// not shown reads both sides again, one that is shown is raised.
void ShowCompareDialog(Program& p);

}  // namespace tarnov
