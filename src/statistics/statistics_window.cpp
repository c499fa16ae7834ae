// SPDX-License-Identifier: GPL-3.0-or-later
#include "statistics/statistics_window.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <cmath>

#include "model/measurement_sinks.h"
#include "model/statistics_text.h"
#include "platform/io/wall_clock.h"
#include "platform/ui/escape_closes.h"
#include "platform/ui/plain_text.h"
#include "platform/ui/repaint_pacer.h"
#include "statistics/histogram_plot.h"

namespace tarnov {
namespace {

// Counts measurement replies in a window and shows their statistics and histogram. Take counts
// each reply at once but leaves the drawing to a single-shot timer, so a burst of replies costs
// one redraw a frame. ShowNow draws at once and cancels a waiting redraw; the timer, Reset and the
// exports all go through it. The window is a measurement sink from its constructor to its
// destructor. Its rows of fields follow the order of StatisticsLines and are matched to it by
// index.
constexpr double kDefaultRefreshRate = 60.0;  // Hz, where the screen does not say

// Each line's fields: the end of their objectName and what their tooltip
// says, in the order of StatisticsLines.
struct LineField {
    const char* name;
    const char* tip;
};
// AddValueGrid indexes this table by line without a bounds check, so it needs at least as many
// entries as StatisticsLines returns.
constexpr LineField kLineFields[] = {
    {"Count", "Measurement replies since the window opened, Reset, or the band changed"},
    {"Mean", "The mean"},
    {"S", "The sample standard deviation (n − 1); — below two values"},
    {"Min", "The smallest value"},
    {"Max", "The largest value"},
    {"OutOfBand", "Values of Mvalue below tVal − tol or above tVal + tol, and their share"},
    {"Cp", "(USL − LSL) / 6s: how often the spread fits into the band; — below two values or when s is 0"},
    {"Cpk", "min(USL − mean, mean − LSL) / 3s: the same for the nearer limit; — below two values or when s is 0"},
};

int FrameMilliseconds(const QWidget& window)
{
    const QScreen* screen = window.screen();
    const double rate = screen != nullptr && screen->refreshRate() > 0 ? screen->refreshRate() : kDefaultRefreshRate;
    // Rounded up, so the timer does not run ahead of the screen: 60 Hz gives 16.67 ms and so 17,
    // 144 Hz gives 6.94 and so 7.
    return static_cast<int>(std::ceil(1000.0 / rate));
}

}  // namespace

// A read-only field: a new value repaints only the field, where a label would
// lay the whole window out again for each. Most of its values change every
// frame, so it draws a plain square frame of its own instead of the style's
// rounded one, which cost more than the text; opaque, it spares the window
// behind it a repaint too.
class ValueField : public QLineEdit {
public:
    ValueField(QWidget* parent, const QString& objectName, const QString& accessibleName)
        : QLineEdit(QString::fromUtf8(kNoValue), parent)
    {
        setObjectName(objectName);
        setAccessibleName(accessibleName);
        setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        setReadOnly(true);
        setFocusPolicy(Qt::ClickFocus);  // a readout: no Tab stop, a click still selects it to copy
        setFrame(false);
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

    // Most values stay as they were from one frame to the next.
    void Show(const QString& text)
    {
        if (text != this->text())
            setText(text);
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        // The painter is a temporary that ends with this statement. It must be gone before
        // QLineEdit::paintEvent opens its own, because a widget takes one active painter at a
        // time.
        QPainter(this).fillRect(rect(), palette().color(QPalette::Base));
        QLineEdit::paintEvent(event);
        QPainter frame(this);
        frame.setPen(palette().color(QPalette::Mid));
        // A one-pixel outline is drawn one pixel wider and higher than its rectangle; without the
        // adjustment the right and bottom edges would fall outside the field.
        frame.drawRect(rect().adjusted(0, 0, -1, -1));
    }
};

StatisticsWindow::StatisticsWindow(QWidget& parent, MeasurementSinks& sinks)
    : QWidget(&parent, Qt::Window), sinks_(&sinks)
{
    Build();
    setObjectName(QStringLiteral("statisticsWindow"));
    setWindowTitle(QStringLiteral("TARNOV-Derar: quality statistics"));
    sinks_->Add(this, [this](const MeasurementValues& m) { Take(m); });
    ShowNow();
}

StatisticsWindow::StatisticsWindow(QWidget& parent, const QualityStatistics& replayed, const QString& source,
                                   const QString& message)
    : QWidget(&parent, Qt::Window), statistics_(replayed)
{
    Build();
    setObjectName(QStringLiteral("replayStatisticsWindow"));
    setWindowTitle(QStringLiteral("TARNOV-Derar: quality statistics, replay of %1").arg(source));
    reset_->hide();  // the recording is what it is: nothing comes to count anew
    message_->setText(message);
    ShowNow();
}

StatisticsWindow::~StatisticsWindow()
{
    if (sinks_)
        sinks_->Remove(this);
}

void StatisticsWindow::Build()
{
    band_ = new QLabel(QString::fromUtf8(kNoValue), this);
    histogram_ = new HistogramPlot(this);
    message_ = new QLabel(this);
    reset_ = new QPushButton(QStringLiteral("&Reset"), this);
    band_->setObjectName(QStringLiteral("TEXTStatisticsBand"));
    band_->setTextFormat(Qt::PlainText);
    band_->setToolTip(QStringLiteral("The band the sensor reports with each measurement: tVal ± tol, applied to Mvalue"));
    histogram_->setObjectName(QStringLiteral("GRAPHStatisticsHistogram"));
    histogram_->setAccessibleName(QStringLiteral("Histogram of Mvalue with the band's limits"));
    histogram_->setToolTip(QStringLiteral("Mvalue since the last restart; red: the band's limits, dashed green: the target"));
    message_->setObjectName(QStringLiteral("TEXTStatisticsMessage"));
    message_->setTextFormat(Qt::PlainText);
    reset_->setObjectName(QStringLiteral("BTNStatisticsReset"));
    reset_->setToolTip(QStringLiteral("Forget every value counted so far and count anew"));

    auto* bandRow = new QHBoxLayout;
    auto* bandLabel = new QLabel(QStringLiteral("Band (Mvalue):"), this);
    bandLabel->setBuddy(band_);
    bandRow->addWidget(bandLabel);
    bandRow->addWidget(band_, 1);
    auto* grid = new QGridLayout;
    AddValueGrid(grid);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(message_, 1);
    bottom->addWidget(reset_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bandRow);
    layout->addLayout(grid);
    layout->addWidget(histogram_, 1);
    layout->addLayout(bottom);
    resize(480, 560);

    frame_.setSingleShot(true);
    frame_.setTimerType(Qt::PreciseTimer);
    connect(&frame_, &QTimer::timeout, this, &StatisticsWindow::ShowNow);
    connect(reset_, &QPushButton::clicked, this, &StatisticsWindow::Reset);
    platform::PaceRepaints(this);
    platform::CloseOnEscape(*this);
}

void StatisticsWindow::AddValueGrid(QGridLayout* grid)
{
    grid->addWidget(new QLabel(QStringLiteral("Mvalue"), this), 0, 1, Qt::AlignRight);
    grid->addWidget(new QLabel(QStringLiteral("umValue (µm)"), this), 0, 2, Qt::AlignRight);
    const auto lines = StatisticsLines(statistics_);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const int row = static_cast<int>(i) + 1;
        const QString label = QString::fromStdString(lines[i].label);
        const QString name = QStringLiteral("TEXTStatistics") + QString::fromLatin1(kLineFields[i].name);
        const QString tip = QString::fromUtf8(kLineFields[i].tip);
        grid->addWidget(new QLabel(label, this), row, 0);
        mvalueTexts_.push_back(new ValueField(this, name, label + QStringLiteral(" of Mvalue")));
        umValueTexts_.push_back(new ValueField(this, name + QStringLiteral("Um"), label + QStringLiteral(" of umValue")));
        // Each field its own description: the two columns tell which value they are of.
        mvalueTexts_.back()->setToolTip(QStringLiteral("Mvalue: ") + tip);
        umValueTexts_.back()->setToolTip(QStringLiteral("umValue (µm): ") + tip);
        grid->addWidget(mvalueTexts_.back(), row, 1);
        grid->addWidget(umValueTexts_.back(), row, 2);
        umValueTexts_.back()->setVisible(!lines[i].umValue.empty());  // the band and the count are Mvalue's
    }
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(2, 1);
}

void StatisticsWindow::Take(const MeasurementValues& m)
{
    const std::optional<Band> before = statistics_.band();
    if (statistics_.Add(m) == QualityStatistics::Added::Restarted)
        message_->setText(QString::fromStdString(BandChangeText(*before, *statistics_.band())));
    if (statistics_.count() == 1)
        countStarted_ = platform::WallClock();
    ShowWithinAFrame();
}

void StatisticsWindow::Reset()
{
    statistics_.Reset();
    countStarted_.reset();
    message_->setText(QStringLiteral("Restarted by Reset"));
    ShowNow();
}

void StatisticsWindow::ShowWithinAFrame()
{
    // A running timer is left alone. Restarting it with each reply would put the redraw off for as
    // long as replies come faster than frames.
    if (!frame_.isActive())
        frame_.start(FrameMilliseconds(*this));
}

void StatisticsWindow::ShowNow()
{
    frame_.stop();
    ShowBand(QString::fromStdString(BandText(statistics_.band())));
    const auto lines = StatisticsLines(statistics_);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        mvalueTexts_[i]->Show(QString::fromStdString(lines[i].mvalue));
        umValueTexts_[i]->Show(QString::fromStdString(lines[i].umValue));
    }
    histogram_->Show(statistics_.histogram(), statistics_.band());
}

// Read by its name, which says what the value is as its label does; renewed
// only when the band changes, so a screen reader hears only a change.
void StatisticsWindow::ShowBand(const QString& band)
{
    const QString name = QStringLiteral("Band (Mvalue): %1").arg(band);
    if (name == band_->accessibleName())
        return;
    band_->setText(band);
    band_->setAccessibleName(name);
}

void ShowStatisticsWindow(QWidget& parent, MeasurementSinks& sinks)
{
    StatisticsWindow* window = FindStatisticsWindow(parent);
    if (!window)
        window = new StatisticsWindow(parent, sinks);
    window->show();
    window->raise();
    window->activateWindow();
}

StatisticsWindow* FindStatisticsWindow(QWidget& parent)
{
    return parent.findChild<StatisticsWindow*>(QStringLiteral("statisticsWindow"), Qt::FindDirectChildrenOnly);
}

StatisticsWindow* FindReplayStatisticsWindow(QWidget& parent)
{
    return parent.findChild<StatisticsWindow*>(QStringLiteral("replayStatisticsWindow"), Qt::FindDirectChildrenOnly);
}

}  // namespace tarnov
