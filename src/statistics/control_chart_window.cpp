// SPDX-License-Identifier: GPL-3.0-or-later
#include "statistics/control_chart_window.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cmath>
#include <initializer_list>
#include <vector>

#include "model/control_chart_text.h"
#include "model/measurement_sinks.h"
#include "model/measurement_values.h"
#include "platform/ui/repaint_pacer.h"
#include "statistics/control_chart_plot.h"

namespace tarnov {
namespace {

// Feeds measurements to a ControlChart and shows its limits, rule counts and plot, with fields to
// change how it judges. A live window gets values through Take, which passes violations and the
// open rule to the hooks; a replay window shows a finished chart with its settings disabled. Both
// constructors call Build first, because all later steps use its widgets. Edits go through
// applySettings, which reads every field, so code that fills the fields blocks their signals. New
// values are drawn at most once a frame, other changes at once.
constexpr double kDefaultRefreshRate = 60.0;  // Hz, where the screen does not say
constexpr int kLargestBaseline = 100000;
constexpr int kLargestStuckCount = 1000;
// Matches the ceiling to which the plot clamps the values it draws.
constexpr double kLargestMvalue = 65535.0;

int FrameMilliseconds(const QWidget& window)
{
    const QScreen* screen = window.screen();
    const double rate = screen != nullptr && screen->refreshRate() > 0 ? screen->refreshRate() : kDefaultRefreshRate;
    // Rounded up, so that a frame is never shorter than the screen's own: 60 Hz gives 16.67 and so
    // 17 ms. A missing screen or a rate of 0 falls back to the default, which also avoids dividing
    // by 0.
    return static_cast<int>(std::ceil(1000.0 / rate));
}

QLabel* PlainLabel(QWidget* parent, const QString& name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    // Plain, so that a "<" in a text is shown and not read as markup.
    label->setTextFormat(Qt::PlainText);
    return label;
}

QDoubleSpinBox* LimitField(QWidget* parent, const QString& name, const QString& access, double minimum)
{
    auto* field = new QDoubleSpinBox(parent);
    field->setObjectName(name);
    field->setAccessibleName(access);
    // The field rounds what is set from code as well: a centre of 1.23456 becomes 1.235, and
    // applySettings judges by that.
    field->setDecimals(3);
    field->setRange(minimum, kLargestMvalue);
    field->setKeyboardTracking(false);  // one restart when the number is entered, not one a key
    return field;
}

QString RuleLabel(RunRule rule)
{
    // The name is passed with its length, so it need not end in a null character.
    return QStringLiteral("Rule %1: %2").arg(RuleNumber(rule)).arg(QString::fromUtf8(RuleName(rule).data(),
                                                                                  static_cast<qsizetype>(RuleName(rule).size())));
}

}  // namespace

// The remembered limits are applied before the window joins the sinks, so that the first value is
// already judged by them.
ControlChartWindow::ControlChartWindow(QWidget& parent, MeasurementSinks& sinks, ControlChartHooks hooks)
    : QWidget(&parent, Qt::Window), sinks_(&sinks), hooks_(std::move(hooks))
{
    Build();
    setObjectName(QStringLiteral("controlChartWindow"));
    setWindowTitle(QStringLiteral("Control chart"));
    RecallFixedLimits();
    // Registered under this, the key the destructor removes it by.
    sinks_->Add(this, [this](const MeasurementValues& m) { Take(m); });
    ShowNow();
}

// Works on its own copy of the chart and joins no sinks, so the picture stays as it was replayed.
ControlChartWindow::ControlChartWindow(QWidget& parent, const ControlChart& replayed, std::optional<Band> band,
                                       const QString& source, const QString& message)
    : QWidget(&parent, Qt::Window), chart_(replayed), band_(band)
{
    Build();
    // A different name from the live window's, since the Find functions tell the two apart by it
    // alone.
    setObjectName(QStringLiteral("replayControlChartWindow"));
    setWindowTitle(QStringLiteral("Control chart, replay of %1").arg(source));
    // Needed although Build has read chart_: Build fills in the baseline size and the rules, but
    // not the fixed limits.
    ShowSettings(chart_.settings());
    // The settings it was judged by, as they were: another judgement is another replay.
    for (QWidget* setting : std::initializer_list<QWidget*>{baselineSize_, fixed_, fixedCentre_, fixedMrBar_, stuckCount_})
        setting->setEnabled(false);
    for (QCheckBox* rule : rules_)
        rule->setEnabled(false);
    reset_->hide();
    message_->setText(message);
    ShowNow();
}

ControlChartWindow::~ControlChartWindow()
{
    // The sink's callback holds this and must not outlive the window.
    if (sinks_)
        sinks_->Remove(this);
}

// Needs chart_ to be set already, since the fields take their first values from its settings. All
// fields are made before the two rows, which only configure, place and connect them.
void ControlChartWindow::Build()
{
    baselineSize_ = new QSpinBox(this);
    fixed_ = new QCheckBox(QStringLiteral("&Fixed limits:"), this);
    fixedCentre_ = LimitField(this, QStringLiteral("NUMFixedCentre"), QStringLiteral("Fixed centre line"), 0.0);
    fixedMrBar_ = LimitField(this, QStringLiteral("NUMFixedMrBar"), QStringLiteral("Fixed mean moving range"), 0.001);
    limits_ = PlainLabel(this, QStringLiteral("TEXTControlLimits"));
    baseline_ = PlainLabel(this, QStringLiteral("TEXTControlBaseline"));
    plot_ = new ControlChartPlot(this);
    stuckCount_ = new QSpinBox(this);
    message_ = PlainLabel(this, QStringLiteral("TEXTControlChartMessage"));
    wholeRange_ = new QPushButton(QStringLiteral("&Whole range"), this);
    reset_ = new QPushButton(QStringLiteral("&Reset"), this);
    reset_->setObjectName(QStringLiteral("BTNControlChartReset"));
    reset_->setToolTip(QStringLiteral("Forget the points and counts; the next values are a new baseline"));
    wholeRange_->setObjectName(QStringLiteral("BTNControlChartWholeRange"));
    wholeRange_->setToolTip(QStringLiteral("Show all of the last points again after a zoom"));
    wholeRange_->setEnabled(false);
    message_->setWordWrap(true);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(message_, 1);
    bottom->addWidget(wholeRange_);
    bottom->addWidget(reset_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(makeLimitsRow());
    layout->addWidget(limits_);
    layout->addWidget(plot_, 1);
    layout->addWidget(makeRulesGrid());
    layout->addLayout(bottom);
    resize(640, 720);
    orderTabsAsShown();

    // One shot per burst of values: ShowWithinAFrame starts it again when the next value comes.
    frame_.setSingleShot(true);
    // Qt's default coarse timer may be about five per cent off, which matters at the length of a
    // frame.
    frame_.setTimerType(Qt::PreciseTimer);
    connect(&frame_, &QTimer::timeout, this, &ControlChartWindow::ShowNow);
    connect(reset_, &QPushButton::clicked, this, &ControlChartWindow::Reset);
    connect(wholeRange_, &QPushButton::clicked, plot_, &ControlChartPlot::ShowWholeRange);
    // Asks the plot and ignores the signal's own argument, which speaks for one of the two graphs
    // only.
    connect(plot_, &ControlChartPlot::zoomedChanged, wholeRange_, [this] { wholeRange_->setEnabled(plot_->zoomed()); });
    platform::PaceRepaints(this);
}

QWidget* ControlChartWindow::makeLimitsRow()
{
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* baselineLabel = new QLabel(QStringLiteral("&Baseline:"), row);
    baselineLabel->setBuddy(baselineSize_);
    baselineSize_->setObjectName(QStringLiteral("NUMBaselineSize"));
    baselineSize_->setAccessibleName(QStringLiteral("Baseline size"));
    // The range comes before the value: a spin box cuts a value to its current range, which by
    // default ends at 99, so a baseline of 150 would be lost.
    baselineSize_->setRange(ControlChart::kSmallestBaseline, kLargestBaseline);
    baselineSize_->setValue(chart_.settings().baselineSize);
    baselineSize_->setSuffix(QStringLiteral(" values"));
    baselineSize_->setKeyboardTracking(false);
    baselineSize_->setToolTip(QStringLiteral("The limits come from this many values after the window opened or Reset"));
    fixed_->setObjectName(QStringLiteral("CHKFixedLimits"));
    fixed_->setToolTip(QStringLiteral("Judge by the centre line and MR̄ entered here, remembered for this sensor"));
    fixedCentre_->setToolTip(QStringLiteral("The centre line to judge by"));
    fixedMrBar_->setToolTip(QStringLiteral("The mean moving range to judge by; sigma is MR̄ / 1.128"));
    // Open to input only while fixed_ is checked; fixedLimitsToggled and RecallFixedLimits keep
    // this in step.
    fixedCentre_->setEnabled(false);
    fixedMrBar_->setEnabled(false);
    layout->addWidget(baselineLabel);
    layout->addWidget(baselineSize_);
    layout->addWidget(baseline_, 1);
    layout->addWidget(fixed_);
    layout->addWidget(new QLabel(QStringLiteral("centre"), row));
    layout->addWidget(fixedCentre_);
    layout->addWidget(new QLabel(QStringLiteral("MR̄"), row));
    layout->addWidget(fixedMrBar_);
    // Connected only after the first values are set. A signal before that would run applySettings,
    // which reads the rule boxes that makeRulesGrid has yet to make.
    connect(baselineSize_, &QSpinBox::valueChanged, this, &ControlChartWindow::applySettings);
    connect(fixed_, &QCheckBox::toggled, this, &ControlChartWindow::fixedLimitsToggled);
    connect(fixedCentre_, &QDoubleSpinBox::valueChanged, this, &ControlChartWindow::applySettings);
    connect(fixedMrBar_, &QDoubleSpinBox::valueChanged, this, &ControlChartWindow::applySettings);
    return row;
}

QWidget* ControlChartWindow::makeRulesGrid()
{
    auto* box = new QWidget(this);
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 0);
    for (int n = 1; n <= kRunRuleCount; ++n) {
        const RunRule rule = RuleOfNumber(n);
        // Rules are numbered from 1 and the arrays from 0, so rule n sits at n - 1, here and in
        // every loop over the rules.
        const auto i = static_cast<std::size_t>(n - 1);
        rules_[i] = new QCheckBox(RuleLabel(rule), box);
        rules_[i]->setObjectName(QStringLiteral("CHKRule%1").arg(n));
        rules_[i]->setChecked(chart_.settings().rules.isOn(rule));
        counts_[i] = PlainLabel(box, QStringLiteral("TEXTRule%1Count").arg(n));
        grid->addWidget(rules_[i], n - 1, 0);
        grid->addWidget(counts_[i], n - 1, 2);
        connect(rules_[i], &QCheckBox::toggled, this, &ControlChartWindow::applySettings);
    }
    stuckCount_->setObjectName(QStringLiteral("NUMStuckCount"));
    stuckCount_->setAccessibleName(QStringLiteral("Readings in a row for rule 6"));
    // At least 2, since a single reading has nothing to be equal to.
    stuckCount_->setRange(2, kLargestStuckCount);
    stuckCount_->setValue(chart_.settings().rules.stuckCount);
    stuckCount_->setPrefix(QStringLiteral("N = "));
    stuckCount_->setKeyboardTracking(false);
    stuckCount_->setToolTip(QStringLiteral("Rule 6 breaks when this many readings in a row are equal"));
    // Shares the row of the last rule. Column 1 is empty in the other rows, which is why the
    // counts stand in column 2.
    grid->addWidget(stuckCount_, kRunRuleCount - 1, 1);
    grid->setColumnStretch(2, 1);
    connect(stuckCount_, &QSpinBox::valueChanged, this, &ControlChartWindow::applySettings);
    return box;
}

void ControlChartWindow::orderTabsAsShown()
{
    // The fields are made before the rows they sit in, so Tab would skip from N to the buttons.
    std::vector<QWidget*> order{baselineSize_, fixed_, fixedCentre_, fixedMrBar_};
    order.insert(order.end(), rules_.begin(), rules_.end());
    order.insert(order.end(), {stuckCount_, wholeRange_, reset_});
    // Each call links one pair, so the calls must run from front to back to form a single chain.
    for (std::size_t i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
}

void ControlChartWindow::fixedLimitsToggled(bool fixed)
{
    // Fixing starts from the limits in use, so that the ones a good baseline gave can be kept.
    if (fixed && chart_.limits()) {
        // Without the blockers the first setValue would apply the new centre with the old mean
        // moving range. Blocked, both reach the chart in the one applySettings below. When there
        // are no limits yet, the fields keep what they show.
        const QSignalBlocker centre(fixedCentre_);
        const QSignalBlocker mrBar(fixedMrBar_);
        fixedCentre_->setValue(chart_.limits()->centre);
        fixedMrBar_->setValue(chart_.limits()->mrBar);
    }
    fixedCentre_->setEnabled(fixed);
    fixedMrBar_->setEnabled(fixed);
    applySettings();
}

// Builds the settings afresh from all fields, whichever one changed, so a new setting must be read
// here or it falls back to its default with the next edit.
void ControlChartWindow::applySettings()
{
    ControlChartSettings settings;
    settings.baselineSize = baselineSize_->value();
    if (fixed_->isChecked())
        settings.fixed = ControlLimits{fixedCentre_->value(), fixedMrBar_->value()};
    for (int n = 1; n <= kRunRuleCount; ++n)
        settings.rules.set(RuleOfNumber(n), rules_[static_cast<std::size_t>(n - 1)]->isChecked());
    settings.rules.stuckCount = stuckCount_->value();
    // Compared before Configure, which replaces the settings compared with. Switching a rule
    // leaves the fixed limits equal, so nothing is remembered then.
    const bool limitsChanged = settings.fixed != chart_.settings().fixed;
    chart_.Configure(settings);
    TellState();
    // Unchecking fixed_ passes an empty value, so that giving up the limits is remembered too.
    if (limitsChanged && hooks_.rememberFixedLimits)
        hooks_.rememberFixedLimits(settings.fixed);
    ShowNow();
}

void ControlChartWindow::RecallFixedLimits()
{
    // Without a hook, or with nothing remembered, the window goes back to limits from a baseline.
    const std::optional<ControlLimits> fixed = hooks_.recallFixedLimits ? hooks_.recallFixedLimits() : std::nullopt;
    {
        // The fields change silently, and the call after this block applies them together. If they
        // differ from the chart's limits, applySettings also hands them to rememberFixedLimits.
        const QSignalBlocker blockFixed(fixed_);
        const QSignalBlocker centre(fixedCentre_);
        const QSignalBlocker mrBar(fixedMrBar_);
        fixed_->setChecked(fixed.has_value());
        if (fixed) {
            fixedCentre_->setValue(fixed->centre);
            fixedMrBar_->setValue(fixed->mrBar);
        }
        fixedCentre_->setEnabled(fixed.has_value());
        fixedMrBar_->setEnabled(fixed.has_value());
    }
    applySettings();
}

void ControlChartWindow::ShowSettings(const ControlChartSettings& settings)
{
    // Shown only: the chart was configured as it was judged.
    const QSignalBlocker baseline(baselineSize_);
    // Were these signals let through, applySettings would configure the chart again from
    // half-filled fields.
    const QSignalBlocker fixed(fixed_);
    const QSignalBlocker centre(fixedCentre_);
    const QSignalBlocker mrBar(fixedMrBar_);
    const QSignalBlocker stuck(stuckCount_);
    baselineSize_->setValue(settings.baselineSize);
    fixed_->setChecked(settings.fixed.has_value());
    if (settings.fixed) {
        fixedCentre_->setValue(settings.fixed->centre);
        fixedMrBar_->setValue(settings.fixed->mrBar);
    }
    stuckCount_->setValue(settings.rules.stuckCount);
    for (int n = 1; n <= kRunRuleCount; ++n) {
        QCheckBox* rule = rules_[static_cast<std::size_t>(n - 1)];
        const QSignalBlocker blockRule(rule);
        rule->setChecked(settings.rules.isOn(RuleOfNumber(n)));
    }
}

void ControlChartWindow::Take(const MeasurementValues& m)
{
    const Band band{m.tVal, m.tol};
    // Kept for drawing only; the chart is not given the band. The plot shows the latest one behind
    // all points, older ones included.
    band_ = band;
    // Reset leaves seq_ alone, so the numbers run on across it. Without a clock the sample carries
    // a default time.
    const ChartSample sample{++seq_, hooks_.clock ? hooks_.clock() : WallTime{}, static_cast<double>(m.Mvalue)};
    // Every value is judged as it comes, even if several share one redraw. One value can break
    // more than one rule, and each violation is reported and raises the alarm separately.
    for (const Violation& v : chart_.Take(sample)) {
        if (hooks_.report)
            hooks_.report(ViolationText(v, TimeShown::TimeOfDay));
        if (hooks_.alarm)
            hooks_.alarm(v);
    }
    // After the loop, so the violations have been reported before the hook hears of a new state.
    TellState();
    ShowWithinAFrame();
}

void ControlChartWindow::Reset()
{
    // The settings stay, so fixed limits apply at once while a baseline has to be gathered again.
    chart_.Reset();
    TellState();
    message_->setText(chart_.settings().fixed ? QStringLiteral("Restarted by Reset, on the fixed limits")
                                              : QStringLiteral("Restarted by Reset: a new baseline"));
    ShowNow();
}

void ControlChartWindow::TellState()
{
    const std::optional<RunRule> open = chart_.openRule();
    // toldState_ has two levels: empty means nothing was told yet, while holding an empty rule
    // means "no rule open" was told. The first call therefore always tells, and later calls only
    // when the open rule differs from the last one told.
    if (!hooks_.state || (toldState_ && *toldState_ == open))
        return;
    // Stored before the hook runs, so a call that comes back here from the hook finds the state
    // already told.
    toldState_ = open;
    hooks_.state(open);
}

void ControlChartWindow::ShowWithinAFrame()
{
    // A running timer is left alone. Restarting it would put the redraw off for as long as values
    // come faster than a frame: with one every 5 ms, a 17 ms timer would never fire.
    if (!frame_.isActive())
        frame_.start(FrameMilliseconds(*this));
}

void ControlChartWindow::ShowNow()
{
    // Everything is drawn now, so a redraw still waiting would only repeat it.
    frame_.stop();
    limits_->setText(QStringLiteral("Limits: ") + QString::fromStdString(LimitsText(chart_.limits())));
    baseline_->setText(QString::fromStdString(BaselineText(chart_)));
    for (int n = 1; n <= kRunRuleCount; ++n) {
        const RunRule rule = RuleOfNumber(n);
        counts_[static_cast<std::size_t>(n - 1)]->setText(QString::fromStdString(RuleCountText(rule, chart_.count(rule))));
    }
    plot_->Show(chart_, band_);
}

// Keeps to one live window per parent. An existing one goes on with its own hooks, the new ones
// being unused, and reads the remembered limits again in case they have changed.
void ShowControlChartWindow(QWidget& parent, MeasurementSinks& sinks, ControlChartHooks hooks)
{
    ControlChartWindow* window = FindControlChartWindow(parent);
    if (!window)
        window = new ControlChartWindow(parent, sinks, std::move(hooks));
    else
        window->RecallFixedLimits();
    // A window already open may be hidden or covered; these three bring it to the front.
    window->show();
    window->raise();
    window->activateWindow();
}

ControlChartWindow* FindControlChartWindow(QWidget& parent)
{
    // Searches direct children only, so windows belonging to a nested widget are not found. A
    // closed window that still exists is found as well; the result is null if there is none.
    return parent.findChild<ControlChartWindow*>(QStringLiteral("controlChartWindow"), Qt::FindDirectChildrenOnly);
}

// Replay windows share one name, so with several open this returns just one of them.
ControlChartWindow* FindReplayControlChartWindow(QWidget& parent)
{
    return parent.findChild<ControlChartWindow*>(QStringLiteral("replayControlChartWindow"),
                                                 Qt::FindDirectChildrenOnly);
}

}  // namespace tarnov
