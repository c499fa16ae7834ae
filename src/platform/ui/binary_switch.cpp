// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ui/binary_switch.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QToolButton>

#include "platform/ui/switch_accessibility.h"

namespace tarnov::platform {
namespace {

// Builds a switch from two checkable buttons in one group, whose ids 1 and 0 are the switch's
// values. A user's toggle reaches choose() through the group, which stores the value, redraws and
// then emits; setValue() stores and redraws only. Both paths end in refresh(), which lights the
// segments from value_ alone.
QToolButton* Segment(QWidget* parent)
{
    AnnounceSwitchesAsRadioButtons();  // before Qt makes the segment an interface of its own
    auto* button = new QToolButton(parent);
    button->setCheckable(true);
    button->setAutoRaise(false);
    button->setFocusPolicy(Qt::StrongFocus);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return button;
}

}  // namespace

BinarySwitch::BinarySwitch(QWidget* parent)
    : QWidget(parent), on_(Segment(this)), off_(Segment(this)), segments_(new QButtonGroup(this))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(on_);
    layout->addWidget(off_);
    setFocusProxy(on_);
    segments_->addButton(on_, 1);
    segments_->addButton(off_, 0);
    // Moving from one segment to the other toggles both; only the one that became checked counts,
    // so a pick is handled once.
    connect(segments_, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        if (checked)
            choose(id);
    });
    setStateTexts(tr("On"), tr("Off"));
    refresh();
}

void BinarySwitch::setValue(int value)
{
    value_ = value;
    refresh();
}

void BinarySwitch::setStateTexts(const QString& onText, const QString& offText)
{
    on_->setText(onText);
    off_->setText(offText);
    on_->setAccessibleName(onText);
    off_->setAccessibleName(offText);
}

QString BinarySwitch::onText() const
{
    return on_->text();
}

QString BinarySwitch::offText() const
{
    return off_->text();
}

void BinarySwitch::choose(int value)
{
    // Compared before value_ is overwritten; picking the lit segment again emits nothing.
    const bool changed = value != value_;
    value_ = value;
    refresh();
    if (changed)
        emit valueChanged(value_);
}

// Quiet; an exclusive group cannot clear its last segment, so it is not
// exclusive while a value that is neither state leaves both unlit.
void BinarySwitch::refresh()
{
    // Without this, setChecked() below would come back through idToggled into choose(), and a
    // value set by the program would be emitted as a user's.
    const QSignalBlocker blocker(segments_);
    segments_->setExclusive(false);
    on_->setChecked(value_ == 1);
    off_->setChecked(value_ == 0);
    segments_->setExclusive(true);
}

}  // namespace tarnov::platform
