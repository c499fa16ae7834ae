// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/parameter_rows.h"

#include <QFormLayout>

#include "ui_main_panel.h"

namespace tarnov {
namespace {

// Shows or hides a parameter's row in whichever of the two form columns holds its field; a field
// in neither column is ignored when setting and reported as not visible when asked.
QFormLayout* ColumnOf(Ui::MainPanel& ui, QWidget* field)
{
    for (QFormLayout* column : {ui.formParameters, ui.formParameterModes})
        if (column->indexOf(field) >= 0)
            return column;
    return nullptr;
}

}  // namespace

void SetParameterRowVisible(Ui::MainPanel& ui, QWidget* field, bool visible)
{
    // Hiding the layout's row takes the label along with the field.
    if (QFormLayout* column = ColumnOf(ui, field))
        column->setRowVisible(field, visible);
}

bool IsParameterRowVisible(Ui::MainPanel& ui, QWidget* field)
{
    QFormLayout* column = ColumnOf(ui, field);
    return column != nullptr && column->isRowVisible(field);
}

}  // namespace tarnov
