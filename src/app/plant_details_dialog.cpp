// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/plant_details_dialog.h"

#include <QDialogButtonBox>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "app/plant_tile_model.h"
#include "model/plant_tile_text.h"
#include "platform/ui/plain_text.h"

namespace tarnov {

PlantDetailsDialog::PlantDetailsDialog(QWidget* parent, const PlantTileModel& model)
    : QDialog(parent), model_(model), text_(new QPlainTextEdit(this))
{
    setObjectName(QStringLiteral("plantDetails"));
    text_->setObjectName(QStringLiteral("plantDetailsText"));
    text_->setReadOnly(true);  // plain text: the id and the rules come from the broker
    text_->setAccessibleName(tr("Figures of the sensor"));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    // Close has the reject role. Rejecting hides the dialog and does not delete it, so the same
    // one can be shown again for another sensor.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text_);
    layout->addWidget(buttons);
    resize(460, 420);
}

void PlantDetailsDialog::ShowSensor(const std::string& sensorId, double now)
{
    sensorId_ = sensorId;
    // Shown before Follow, which returns at once while the dialog is hidden and would leave the
    // previous sensor's figures standing.
    show();
    Follow(now);
    raise();
    activateWindow();
}

void PlantDetailsDialog::Follow(double now)
{
    // The tile is looked up by id on each call and no pointer to it is kept. With no tile under
    // that id, the title and text stay as they were.
    const PlantTile* tile = model_.intake().Find(sensorId_);
    if (!tile || !isVisible())
        return;
    setWindowTitle(platform::PlainWindowTitle(
        tr("Plant view, %1").arg(QString::fromStdString(TileLines(*tile, now).front()))));
    QString text;
    for (const std::string& line : TileDetailLines(*tile, now))
        text += QString::fromStdString(line) + QLatin1Char('\n');
    // Setting the text anew would drop the reader's selection and scroll position, so unchanged
    // figures are left alone.
    if (text != text_->toPlainText())
        text_->setPlainText(text);
}

QString PlantDetailsDialog::text() const
{
    return text_->toPlainText();
}

}  // namespace tarnov
