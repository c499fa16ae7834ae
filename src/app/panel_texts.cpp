// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/panel_texts.h"

#include <QRegularExpression>

#include "app/program.h"
#include "model/parameter_ranges.h"
#include "platform/ui/ring.h"

namespace tarnov {
namespace {

// Gives a parameter's name and value as the panels would write them. ControlOf maps each
// PacketParameter to its label and control on PANEL or POPUP; ParameterLabel takes the name from
// that label, and ParameterText words a value in the style of that control. The word to be shown
// is passed in and no control is changed, so values other than those on the panels can be worded
// too.
struct LabelledControl {
    QLabel* label;
    QWidget* control;
};

// The one table from parameter to control. The switch has no default, so a compiler that checks
// enum switches can point out a new parameter left out here. The pointers belong to the panels and
// are only lent.
LabelledControl ControlOf(Program& p, PacketParameter parameter)
{
    auto& m = p.main();
    auto& pop = p.pop();
    switch (parameter) {
    case PacketParameter::Power: return {m.label_NUMPower, m.NUMPower};
    case PacketParameter::Rs232Mode: return {m.label_RINGRs232Mode, m.RINGRs232Mode};
    case PacketParameter::VideoThreshold: return {m.label_NUMVideoThreshold, m.NUMVideoThreshold};
    case PacketParameter::AnalogMode: return {m.label_RINGAnaMode, m.RINGAnaMode};
    case PacketParameter::Polarity: return {m.label_RINGPolarity, m.RINGPolarity};
    case PacketParameter::EvalMode: return {m.label_RINGEvalMode, m.RINGEvalMode};
    case PacketParameter::EdgeLeft: return {m.label_NEDITEdgeLeft, m.NEDITEdgeLeft};
    case PacketParameter::EdgeRight: return {m.label_NEDITEdgeRight, m.NEDITEdgeRight};
    case PacketParameter::TargetValue: return {m.label_NUMTargetValue, m.NUMTargetValue};
    case PacketParameter::Tolerance: return {m.label_NEDITTolerance, m.NEDITTolerance};
    case PacketParameter::OpMode: return {m.label_SWITCHOpMode, m.SWITCHOpMode};
    case PacketParameter::HardwareMode: return {m.label_DROPHardwareMode, m.DROPHardwareMode};
    case PacketParameter::Slope: return {pop.label_NUMCalSlope, pop.NUMCalSlope};
    case PacketParameter::Offset: return {pop.label_NUMCalOffset, pop.NUMCalOffset};
    case PacketParameter::Average: return {m.label_NUMAverage, m.NUMAverage};
    case PacketParameter::DeltaTol: return {m.label_NUMDeltaTol, m.NUMDeltaTol};
    case PacketParameter::TrigMode: return {m.label_RINGTrigMode, m.RINGTrigMode};
    }
    return {m.label_NUMPower, m.NUMPower};  // not reached: every parameter is listed
}

// "Po&wer" -> "Power"; "&&" stays a plain "&".
QString WithoutMnemonic(QString text)
{
    // The match takes the ampersand together with the character after it, so the second one of a
    // pair is used up and cannot start another match: "A&&&B" becomes "A&B". An ampersand at the
    // very end has nothing after it and stays.
    static const QRegularExpression mnemonic(QStringLiteral("&(.)"));
    return text.replace(mnemonic, QStringLiteral("\\1"));
}

QString SwitchText(const platform::BinarySwitch& opMode, std::uint16_t word)
{
    if (word == 1)
        return opMode.onText();
    if (word == 0)
        return opMode.offText();
    return QString::number(word);  // neither state: the switch keeps it unlit
}

QString FloatText(const platform::FloatField& field, float value)
{
    // The field's own textFromValue gives the decimals and decimal sign the user sees there; it
    // leaves out prefix and suffix, so they are added here.
    return field.prefix() + field.textFromValue(static_cast<double>(value)) + field.suffix();
}

}  // namespace

QString ParameterLabel(Program& p, PacketParameter parameter)
{
    return WithoutMnemonic(ControlOf(p, parameter).label->text());
}

QString ParameterText(Program& p, PacketParameter parameter, std::uint16_t word)
{
    auto& pop = p.pop();
    // Slope, offset and the switch are settled first because their words need a conversion or a
    // state text. The slope's text also depends on the sensor type: the same word can read
    // differently under another multiplier.
    if (parameter == PacketParameter::Slope)
        return FloatText(*pop.NUMCalSlope, ShownSlope(word, SlopeMultiplier(p.sensor.ccdtype)));
    if (parameter == PacketParameter::Offset)
        return FloatText(*pop.NUMCalOffset, ShownOffset(word));
    if (parameter == PacketParameter::OpMode)
        return SwitchText(*p.main().SWITCHOpMode, word);
    // The cast gives null for a control that is not a combo box, which then falls through to the
    // plain number: word 40 becomes "40", without any prefix or suffix of its field.
    if (auto* ring = qobject_cast<QComboBox*>(ControlOf(p, parameter).control))
        return platform::RingItemText(ring, word);
    return QString::number(word);
}

}  // namespace tarnov
