// SPDX-License-Identifier: GPL-3.0-or-later
#include "branding/branding.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QSvgRenderer>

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

void ShowTextLines(const BrandingHeader& header, const BrandVariant& v)
{
    for (const auto& line : v.firmLines)
        ShowInfoText(header.strip, v.headerColour, v.firmTextColour, line.text, branding::kFirmLineLeft, line.top,
                     branding::kLinePointSize);
    ShowInfoText(header.strip, v.headerColour, v.titleTextColour, header.title, v.title.left, v.title.top,
                 branding::kTitlePointSize);
    ShowInfoText(header.strip, v.headerColour, v.titleTextColour, header.version, v.version.left, v.version.top,
                 branding::kLinePointSize);
}

}  // namespace

void ShowLogo(const BrandingHeader& header, int variant)
{
    const auto v = branding::FindBrandVariant(variant);
    if (!v)
        return;
    SetColour(header.strip, QPalette::Window, v->headerColour);
    if (v->logo)
        PlaceLogo(header.logo, *v->logo);
    else
        header.logo.hide();
    ShowTextLines(header, *v);
}

void ShowInfoText(QWidget& strip, int background, int textColour, const std::string& text, int left, int top,
                  int pointSize)
{
    auto* line = new QLabel(&strip);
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
