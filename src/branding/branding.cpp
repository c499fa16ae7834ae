// SPDX-License-Identifier: GPL-3.0-or-later
#include "branding/branding.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QSvgRenderer>

#include "app/program.h"
#include "branding/brand_variants.h"
#include "model/sensor_text.h"

// The logos are resources of a static library, which are linked in only when
// named (registering them twice is harmless).
static void LoadLogoResources()
{
    Q_INIT_RESOURCE(branding);
}

namespace tarnov {
namespace {

using branding::BrandVariant;
using branding::Logo;

void SetColour(QWidget& widget, QPalette::ColorRole role, int colour)
{
    QPalette palette = widget.palette();
    palette.setColor(role, QColor::fromRgb(static_cast<QRgb>(colour)));
    widget.setPalette(palette);
}

// The logo drawn at the picture control's size, sharp on high-density screens.
QPixmap RenderLogo(const QString& file, const QLabel& picture)
{
    QSvgRenderer svg(file);
    if (!svg.isValid())
        return {};
    const qreal ratio = picture.devicePixelRatioF();
    QPixmap pixmap(picture.size() * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    svg.render(&painter, QRectF(QPointF(0, 0), picture.size()));
    return pixmap;
}

void PlaceLogo(QLabel& picture, const Logo& logo)
{
    LoadLogoResources();
    picture.move(logo.place.left, logo.place.top);
    const QPixmap pixmap = RenderLogo(QString::fromStdString(logo.file), picture);
    if (!pixmap.isNull())
        picture.setPixmap(pixmap);
}

void ShowTextLines(Program& p, const BrandVariant& v)
{
    for (const auto& line : v.firmLines)
        ShowInfoText(p, v.headerColour, v.firmTextColour, line.text, branding::kFirmLineLeft, line.top,
                     branding::kLinePointSize);
    ShowInfoText(p, v.headerColour, v.titleTextColour, p.szSoftName, v.title.left, v.title.top,
                 branding::kTitlePointSize);
    ShowInfoText(p, v.headerColour, v.titleTextColour, p.szSoftVersion, v.version.left, v.version.top,
                 branding::kLinePointSize);
}

}  // namespace

void ShowLogo(Program& p, int variant)
{
    const auto v = branding::FindBrandVariant(variant);
    if (!v)
        return;
    auto& m = p.main();
    SetColour(*m.DECOHeader, QPalette::Window, v->headerColour);
    if (v->logo)
        PlaceLogo(*m.PICLogo, *v->logo);
    else
        m.PICLogo->hide();
    ShowTextLines(p, *v);
}

void ShowInfoText(Program& p, int background, int textColour, const std::string& text, int left, int top,
                  int pointSize)
{
    auto* line = new QLabel(p.main().DECOHeader);
    line->setTextFormat(Qt::PlainText);
    line->setFrameShape(QFrame::NoFrame);
    // The header's sizes are pixel heights, like its positions: lines 15 px
    // apart take 11, and an 18 high title ends before the version at 150 px.
    QFont font = QApplication::font();
    font.setPixelSize(pointSize);
    line->setFont(font);
    SetColour(*line, QPalette::Window, background);
    SetColour(*line, QPalette::WindowText, textColour);
    line->setAutoFillBackground(true);
    line->setText(QString::fromStdString(Cp1252ToUtf8(text)));
    line->move(left, top);
    line->adjustSize();
    line->show();
}

}  // namespace tarnov
