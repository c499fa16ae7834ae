// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/graph/stale_mark.h"

#include <qcustomplot.h>

#include "platform/graph/plot_style.h"

namespace tarnov::platform {
namespace {

// Marks a plot as stale with a translucent veil and a label, both created once and afterwards only
// shown or hidden. The label's visibility is the only state, and text() reads it back. The plot
// owns both items, so nothing here deletes them.
const QString kStaleLayer = QStringLiteral("stale");
constexpr QRgb kLabelColour = 0x404040;
const QColor kVeil(255, 255, 255, 170);

}  // namespace

StaleMark::StaleMark(QCustomPlot& plot) : veil_(new QCPItemRect(&plot)), label_(new QCPItemText(&plot))
{
    // Goes above the topmost layer so far, and must exist before setLayer can find it by name.
    plot.addLayer(kStaleLayer, plot.layer(plot.layerCount() - 1), QCustomPlot::limAbove);

    veil_->setLayer(kStaleLayer);
    veil_->topLeft->setType(QCPItemPosition::ptAxisRectRatio);
    // A little beyond the plot area, which clips it: curves and edges drawn
    // on its border are covered too.
    veil_->topLeft->setCoords(-0.05, -0.05);
    veil_->bottomRight->setType(QCPItemPosition::ptAxisRectRatio);
    veil_->bottomRight->setCoords(1.05, 1.05);
    veil_->setPen(Qt::NoPen);
    veil_->setBrush(kVeil);
    veil_->setSelectable(false);
    veil_->setVisible(false);

    // Joins the layer after the veil, so it is drawn over it.
    label_->setLayer(kStaleLayer);
    label_->position->setType(QCPItemPosition::ptAxisRectRatio);
    label_->position->setCoords(0.005, 0.02);
    label_->setPositionAlignment(Qt::AlignTop | Qt::AlignLeft);
    QFont bold = plot.font();
    bold.setBold(true);
    label_->setFont(bold);
    label_->setColor(QColor::fromRgb(kLabelColour));
    label_->setPen(PenOf(kLabelColour));
    label_->setBrush(QBrush(Qt::white));
    label_->setPadding(QMargins(5, 2, 5, 2));
    label_->setSelectable(false);
    label_->setVisible(false);
}

// Does not repaint; the caller must, as QueuedPlot::setStaleText does.
void StaleMark::Show(const QString& text)
{
    label_->setText(text);
    veil_->setVisible(!text.isEmpty());
    label_->setVisible(!text.isEmpty());
}

QString StaleMark::text() const
{
    return label_->visible() ? label_->text() : QString();
}

}  // namespace tarnov::platform
