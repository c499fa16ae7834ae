// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/compare_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/file_transfer.h"
#include "app/panel_texts.h"
#include "app/program.h"
#include "app/status_line.h"
#include "platform/ui/plain_text.h"

namespace tarnov {
namespace {

// Shows two parameter sets word by word and copies either one onto the panels. Each side keeps its
// last result, a packet or nothing plus a message, and the table is drawn from those two results
// alone. Picking a source or refreshing leads to Read, which stores a new result and calls
// ShowComparison to rebuild the rows. Panels and files are read on the spot, while a sensor read
// is handed to the line and finishes in a callback. Until then busy_ turns away further reads and
// dims the controls that could start one.
enum Column { kNameColumn, kAColumn, kBColumn, kDiffersColumn, kColumnCount };

const QColor kDifferingBackground(0xFF, 0xD8, 0x8C);  // amber: readable with the dark text on it
// Set together with the amber, so that a palette with light text cannot make the marked rows
// unreadable.
const QColor kDifferingText(0x00, 0x00, 0x00);
const QColor kNoValuesText(0x70, 0x70, 0x70);

// Each entry carries its CompareSource as item data. SourceOf reads that back, so neither the
// order of the entries nor their translated text decides what is read.
QComboBox* MakeSourceRing(QWidget* parent, const QString& side)
{
    auto* ring = new QComboBox(parent);
    ring->setObjectName(QStringLiteral("compareSource") + side);
    ring->addItem(QObject::tr("Panels"), static_cast<int>(CompareSource::Panels));
    ring->addItem(QObject::tr("Sensor RAM"), static_cast<int>(CompareSource::SensorRam));
    ring->addItem(QObject::tr("Sensor EEPROM"), static_cast<int>(CompareSource::SensorEeprom));
    ring->addItem(QObject::tr("Parameter file…"), static_cast<int>(CompareSource::ParameterFile));
    ring->setToolTip(QObject::tr("Where set %1 comes from: the panels as they stand, the sensor's RAM or EEPROM "
                                 "(read as GET reads them; the panels are left alone) or a parameter file. "
                                 "Picking a source, also the one shown, reads it again.")
                         .arg(side));
    ring->setAccessibleName(QObject::tr("Source of set %1").arg(side));
    return ring;
}

QPushButton* MakeButton(QWidget* parent, const QString& objectName, const QString& text, const QString& toolTip)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(objectName);
    button->setToolTip(toolTip);
    button->setAutoDefault(false);  // Enter in the dialog copies nothing
    return button;
}

// Empty while either side has no word: an equals sign there would claim a comparison that was not
// made.
QString DiffersText(const ComparedWord& compared)
{
    if (!compared.a || !compared.b)
        return {};
    return compared.differs ? QStringLiteral("≠") : QStringLiteral("=");
}

QString WordToolTip(int word, std::uint16_t value)
{
    // Four digits with leading zeros, so 255 becomes 00FF. Only the digits are put in upper case;
    // the 0x is added afterwards and stays small.
    const QString hex = QStringLiteral("%1").arg(value, 4, 16, QLatin1Char('0')).toUpper();
    return QObject::tr("Packet word %1: %2 (0x%3)").arg(word).arg(value).arg(hex);
}

}  // namespace

CompareDialog::CompareDialog(Program& p, QWidget* parent) : QDialog(parent), p_(p)
{
    setObjectName(QStringLiteral("compareDialog"));
    setWindowTitle(tr("Compare parameter sets"));
    setSizeGripEnabled(true);

    auto* layout = new QVBoxLayout(this);
    // The three Make calls create the widgets that SetTabOrder and ShowComparison use through
    // plain pointers, so they must all come before those two.
    layout->addLayout(MakeSidesRow());
    layout->addWidget(MakeTable(), 1);
    layout->addLayout(MakeBottomRow());
    SetTabOrder();
    ShowComparison();
    // The height is asked for once the table has its rows and texts, as its size hint depends on
    // them.
    resize(760, sizeHint().height());
}

QLayout* CompareDialog::MakeSidesRow()
{
    // The names come first: MakeSideBox builds the box titles, tooltips and object names from
    // them.
    sides_[0].name = QStringLiteral("A");
    sides_[1].name = QStringLiteral("B");
    // Gives the first ShowComparison a message to show, as the constructor itself reads no source.
    for (Side& side : sides_)
        side.read = {std::nullopt, "Not read yet"};
    auto* row = new QHBoxLayout;
    row->addWidget(MakeSideBox(sides_[0], tr("Source &A:"), tr("&Refresh A"), tr("&Copy A to panels")));
    row->addWidget(MakeSideBox(sides_[1], tr("Source &B:"), tr("R&efresh B"), tr("C&opy B to panels")));
    // A stays on the first entry, the panels, so a new dialog compares the panels with the
    // sensor's RAM. Setting the index from code does not emit activated, so nothing is read yet.
    sides_[1].source->setCurrentIndex(sides_[1].source->findData(static_cast<int>(CompareSource::SensorRam)));
    return row;
}

QLayout* CompareDialog::MakeBottomRow()
{
    onlyDiffs_ = new QCheckBox(tr("Only &differences"), this);
    onlyDiffs_->setObjectName(QStringLiteral("compareOnlyDiffs"));
    onlyDiffs_->setToolTip(tr("Show only the parameters whose words differ between A and B."));
    // Draws the rows again from the packets already held; no source is read for it.
    connect(onlyDiffs_, &QCheckBox::toggled, this, [this] { ShowComparison(); });

    summary_ = new QLabel(this);
    summary_->setObjectName(QStringLiteral("compareSummary"));
    summary_->setToolTip(tr("How many of the packet's words differ between A and B."));

    auto* buttons = new QDialogButtonBox(this);
    close_ = buttons->addButton(tr("Close"), QDialogButtonBox::RejectRole);
    close_->setObjectName(QStringLiteral("compareClose"));
    close_->setToolTip(tr("Hide this window (Esc); it reads both sides again when it is opened next."));
    // Rejecting only hides the dialog, so the chosen sources and files are still there when
    // ShowCompareDialog finds it again.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* row = new QHBoxLayout;
    row->addWidget(onlyDiffs_);
    row->addSpacing(12);
    row->addWidget(summary_, 1);
    row->addWidget(buttons);
    return row;
}

QWidget* CompareDialog::MakeSideBox(Side& side, const QString& sourceLabel, const QString& refreshText,
                                    const QString& copyText)
{
    auto* box = new QGroupBox(tr("Set %1").arg(side.name), this);
    side.source = MakeSourceRing(box, side.name);
    auto* label = new QLabel(sourceLabel, box);
    // The underlined letter in the label works only through the buddy: it moves the focus to the
    // ring.
    label->setBuddy(side.source);
    side.refresh = MakeButton(box, QStringLiteral("compareRefresh") + side.name, refreshText,
                              tr("Read set %1 again from its source; a file without asking for it again.").arg(side.name));
    side.message = new QLabel(box);
    side.message->setObjectName(QStringLiteral("compareMessage") + side.name);
    side.message->setWordWrap(true);
    side.message->setTextInteractionFlags(Qt::TextSelectableByMouse);
    side.copy = MakeButton(box, QStringLiteral("compareCopy") + side.name, copyText,
                           tr("Put set %1 on the panels, as GET does with what it reads. "
                              "Dimmed while set %1 has no values or is the panels' own.")
                               .arg(side.name));

    // Unlike currentIndexChanged, activated also comes when the user picks the entry already
    // shown, which is how a source is read again from the ring. The lambdas keep a reference to
    // the side, which holds because the sides are elements of a member array and never move.
    connect(side.source, &QComboBox::activated, this, [this, &side] { OnSourcePicked(side); });
    connect(side.refresh, &QPushButton::clicked, this, [this, &side] { OnRefresh(side); });
    connect(side.copy, &QPushButton::clicked, this, [this, &side] { OnCopy(side); });

    auto* grid = new QGridLayout(box);
    grid->addWidget(label, 0, 0);
    grid->addWidget(side.source, 0, 1);
    grid->addWidget(side.refresh, 0, 2);
    grid->addWidget(side.message, 1, 0, 1, 3);
    grid->addWidget(side.copy, 2, 0, 1, 2, Qt::AlignLeft);
    grid->setColumnStretch(1, 1);
    return box;
}

QWidget* CompareDialog::MakeTable()
{
    // One row for each packet word: ShowComparison uses the word number as the row number, so a
    // word must lie between 0 and PNUM - 1.
    table_ = new QTableWidget(PNUM, kColumnCount, this);
    table_->setObjectName(QStringLiteral("compareTable"));
    table_->setAccessibleName(tr("Parameters of set A and set B"));
    table_->setToolTip(tr("One row a parameter; rows whose words differ are marked ≠ and coloured. "
                          "Each value's tooltip gives its 16-bit word."));
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->verticalHeader()->hide();
    table_->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);  // all sixteen rows in view
    // Names and marks as wide as they need, the two sets sharing the rest alike.
    QHeaderView* header = table_->horizontalHeader();
    // Sets every column first; the two value columns are then changed to stretch, so these calls
    // must keep their order.
    header->setSectionResizeMode(QHeaderView::ResizeToContents);
    header->setSectionResizeMode(kAColumn, QHeaderView::Stretch);
    header->setSectionResizeMode(kBColumn, QHeaderView::Stretch);
    table_->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);  // tall enough for every row
    table_->setTabKeyNavigation(false);  // Tab leaves the table, arrows move in it
    return table_;
}

void CompareDialog::SetTabOrder()
{
    // Follows the layout, all of A before B, then the controls below. The loop links neighbours
    // from front to back, as each setTabOrder call builds on the one before.
    QWidget* order[] = {sides_[0].source, sides_[0].refresh, sides_[0].copy, sides_[1].source,
                        sides_[1].refresh, sides_[1].copy,   onlyDiffs_,      table_,
                        close_};
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
}

CompareSource CompareDialog::SourceOf(const Side& side)
{
    return static_cast<CompareSource>(side.source->currentData().toInt());
}

// For a chosen file this is its bare name, so sets/left.par heads the column as left.par. Until a
// file is chosen the ring's own text stands in.
QString CompareDialog::SourceTitle(const Side& side) const
{
    if (SourceOf(side) == CompareSource::ParameterFile && !side.filePath.empty())
        return QFileInfo(QString::fromStdString(side.filePath)).fileName();
    return side.source->currentText();
}

void CompareDialog::ReadBoth()
{
    for (Side& side : sides_)
        Read(side);
}

void CompareDialog::OnSourcePicked(Side& side)
{
    if (SourceOf(side) != CompareSource::ParameterFile) {
        Read(side);
        return;
    }
    // The path is stored only when a file is chosen. The second callback leaves it alone, so Read
    // takes the earlier file again or, with none, ends with "No parameter file chosen".
    LoadParaFilePopup(
        p_, this,
        [this, &side](const std::string& path) {
            side.filePath = path;
            Read(side);
        },
        [this, &side] { Read(side); });  // the file chosen before, if any
}

// A file side without a path has nothing to read again, so it goes the way of a fresh pick and
// asks for the file.
void CompareDialog::OnRefresh(Side& side)
{
    if (SourceOf(side) == CompareSource::ParameterFile && side.filePath.empty())
        OnSourcePicked(side);
    else
        Read(side);
}

void CompareDialog::Read(Side& side)
{
    if (busy_)
        return;  // one read at a time
    // The old packet is dropped before the new read begins. The side then shows "no values" and
    // cannot be copied, so old values are not taken for the new source's.
    side.read = {std::nullopt, "Reading ..."};
    ShowComparison();
    // Taken now and passed on by value, so the callback reads the source that was picked when the
    // read was asked for.
    const CompareSource source = SourceOf(side);
    if (source != CompareSource::SensorRam && source != CompareSource::SensorEeprom) {
        side.read = ReadSource(side);
        ShowComparison();
        return;
    }
    // The sensor is read when the line is free: during a live mode, between
    // two of its requests.
    SetBusy(true);
    const QPointer<QWidget> focused = focusWidget();
    // The callback may run after the dialog is gone, hence the QPointer. The side lies inside the
    // dialog, so its reference may be touched only after that check.
    p_.link.line.Submit([dialog = QPointer<CompareDialog>(this), &side, focused, source] {
        if (!dialog)
            return;
        side.read = ReadSensorSet(dialog->p_, source == CompareSource::SensorRam ? RAM : EEPROM);
        // Must come before the focus is given back, as Qt gives no focus to a disabled widget.
        dialog->SetBusy(false);
        if (focused)
            focused->setFocus();
        dialog->ShowComparison();
    });
}

// Handles only the sources that need no line; Read has sent the two sensor ones elsewhere before
// it calls this. A missing path gives a result without a packet, not a failed file read.
SourceRead CompareDialog::ReadSource(const Side& side)
{
    if (SourceOf(side) == CompareSource::Panels)
        return ReadPanelsSet(p_);
    if (side.filePath.empty())
        return {std::nullopt, "No parameter file chosen"};
    return ReadFileSet(side.filePath);
}

void CompareDialog::OnCopy(const Side& side)
{
    // The packet is used without a test here. ShowSide keeps that rule by enabling the button only
    // while the side has a packet.
    CopyToPanels(p_, *side.read.packet, SourceOf(side), side.filePath);
    // The copy has just changed the panels, so a side that shows them is read again; otherwise the
    // table would go on comparing with the values they had before.
    for (Side& other : sides_)
        if (SourceOf(other) == CompareSource::Panels)
            other.read = ReadPanelsSet(p_);
    ShowComparison();
}

void CompareDialog::SetBusy(bool busy)
{
    // Set before the loop, because ShowSide reads it to decide on the copy button. That button is
    // left to ShowSide as it also depends on the packet and the source.
    busy_ = busy;
    for (Side& side : sides_) {
        side.source->setEnabled(!busy);
        side.refresh->setEnabled(!busy);
        ShowSide(side);
    }
}

// Works only on the stored results, so it may be called at any time after the widgets exist, also
// with one side or both empty.
void CompareDialog::ShowComparison()
{
    const ParameterComparison comparison =
        CompareParameterSets(sides_[0].read.packet, sides_[1].read.packet, p_.sensor.softversion);
    for (const Side& side : sides_)
        ShowSide(side);
    // Written each time because the titles follow the chosen source and file.
    table_->setHorizontalHeaderLabels({tr("Parameter"), tr("A: %1").arg(SourceTitle(sides_[0])),
                                       tr("B: %1").arg(SourceTitle(sides_[1])), QStringLiteral("≠")});
    for (const ComparedWord& compared : comparison.rows)
        ShowRow(compared.word, compared);
    platform::SetPlainText(summary_, QString::fromStdString(ComparisonSummary(comparison)));
}

void CompareDialog::ShowSide(const Side& side)
{
    platform::SetPlainText(side.message, StatusText(side.read.message));  // quotes file names and words
    // Three conditions together: there is something to copy, it is not the panels' own set, and no
    // read is under way that could replace it.
    side.copy->setEnabled(side.read.packet && SourceOf(side) != CompareSource::Panels && !busy_);
}

void CompareDialog::ShowRow(int row, const ComparedWord& compared)
{
    // Each pass makes new items. The table owns them and deletes the ones they replace, so no
    // colour or tooltip of the last comparison stays behind.
    auto* name = new QTableWidgetItem(ParameterLabel(p_, compared.parameter));
    name->setToolTip(tr("Packet word %1").arg(compared.word));
    table_->setItem(row, kNameColumn, name);
    SetValueCell(row, kAColumn, compared, sides_[0]);
    SetValueCell(row, kBColumn, compared, sides_[1]);
    auto* differs = new QTableWidgetItem(DiffersText(compared));
    differs->setTextAlignment(Qt::AlignCenter);
    if (compared.a && compared.b)
        differs->setToolTip(compared.differs ? tr("A and B differ") : tr("A and B are equal"));
    table_->setItem(row, kDiffersColumn, differs);

    // Comes after all four cells are set, as item() gives null for a cell without one. It also
    // overrides the text colour the value cells were given.
    if (compared.differs) {
        for (int column = 0; column < kColumnCount; ++column) {
            table_->item(row, column)->setBackground(kDifferingBackground);
            table_->item(row, column)->setForeground(kDifferingText);
        }
    }
    // Called with false too, which brings back a row hidden earlier when the box is cleared or its
    // words now differ.
    table_->setRowHidden(row, onlyDiffs_->isChecked() && !compared.differs);
}

void CompareDialog::SetValueCell(int row, int column, const ComparedWord& compared, const Side& side)
{
    // The column chooses the word while the side only supplies the message, so callers must pass
    // the side that belongs to the column.
    const std::optional<std::uint16_t>& word = column == kAColumn ? compared.a : compared.b;
    auto* item = new QTableWidgetItem;
    if (word) {
        item->setText(ParameterText(p_, compared.parameter, *word));
        item->setToolTip(WordToolTip(compared.word, *word));
    } else {
        item->setText(tr("no values"));
        // The tooltip gives the reason the value is missing, such as a read that failed or is
        // still going on.
        item->setToolTip(platform::PlainToolTip(StatusText(side.read.message)));
        item->setForeground(kNoValuesText);
        QFont italic = item->font();
        italic.setItalic(true);
        item->setFont(italic);
    }
    table_->setItem(row, column, item);
}

void ShowCompareDialog(Program& p)
{
    // Found by the object name the constructor sets; if the two names differed, each call would
    // make another dialog.
    auto* dialog = p.panel->findChild<CompareDialog*>(QStringLiteral("compareDialog"));
    if (!dialog)
        dialog = new CompareDialog(p, p.panel.get());
    // A dialog in view keeps the values it has; reading again is then up to the refresh buttons.
    if (dialog->isVisible()) {
        dialog->raise();
        dialog->activateWindow();
        return;
    }
    // Shown before reading, so that a sensor read waiting for the line has its "Reading ..." on
    // view.
    dialog->show();
    dialog->ReadBoth();
}

}  // namespace tarnov
