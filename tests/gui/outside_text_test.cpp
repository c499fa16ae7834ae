// SPDX-License-Identifier: GPL-3.0-or-later
// Texts from outside the program (the sensor's firmware text, a parameter
// file's words, file names) on every widget that shows them: literally, and
// never taken for markup that would load what it names.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QHelpEvent>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QToolTip>

#include <string>
#include <vector>

#include "app/compare_dialog.h"
#include "app/file_transfer.h"
#include "files/parameter_file.h"
#include "model/sensor_text.h"
#include "model/terminal_text.h"
#include "platform/ui/plain_text.h"
#include "program_fixture.h"
#include "support/resident_memory.h"

namespace tarnov::testing {
namespace {

using namespace std::string_literals;

// A text as it comes in from outside: Windows-1252 bytes.
struct Hostile {
    const char* name;
    std::string bytes;
};

void PrintTo(const Hostile& h, std::ostream* os) { *os << h.name; }

const std::vector<Hostile> kHostileTexts{
    {"image_of_dev_zero", "<img src=/dev/zero>"},
    // A no-break space is no word break in a parameter file, but a space to Qt's HTML parser.
    {"image_in_one_word", "<img\xA0src=/dev/zero>"},
    {"bold", "<b>bold</b>"},
    {"entity", "&amp;"},
    {"escaped_markup", "&lt;b&gt;"},
    {"escape_sequence", "\x1b[2J\x1b]0;title\x07"},
    {"nul_inside", "ab\0<b>cd</b>"s},
    {"two_hundred_characters", "<i>" + std::string(193, 'W') + "</i>"},
};

QString FromSensorBytes(const std::string& cp1252)
{
    return QString::fromStdString(DisplayableText(cp1252));
}

// Rich text rendered as a label or a tooltip renders it; the resources it
// asks for are noted, never loaded.
class RecordingDocument : public QTextDocument {
public:
    QStringList requested;

protected:
    QVariant loadResource(int, const QUrl& name) override
    {
        requested << name.toString();
        return {};
    }
};

struct Rendering {
    QString text;
    QStringList requested;
};

Rendering Render(const QString& html)
{
    RecordingDocument document;
    document.setHtml(html);
    document.setTextWidth(400);
    QImage image(400, 400, QImage::Format_ARGB32);
    QPainter painter(&image);
    document.drawContents(&painter);  // lays out: images are asked for here
    QString text = document.toRawText();  // toPlainText() would turn no-break spaces into spaces
    text.replace(QChar::LineSeparator, QLatin1Char('\n')).replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    return {text, document.requested};
}

// One text a widget holds, as stored and as it appears.
struct Shown {
    QString where;
    QString stored;
    QString shown;
    QStringList requested;  // resources its rendering asked for
};

// A tooltip or an AutoText label: rich text when Qt guesses so.
Shown AsQtShowsIt(const QString& where, const QString& text, Qt::TextFormat format = Qt::AutoText)
{
    const bool rich =
        format == Qt::RichText || format == Qt::MarkdownText || (format == Qt::AutoText && Qt::mightBeRichText(text));
    if (!rich)
        return {where, text, text, {}};
    const Rendering r = Render(format == Qt::MarkdownText ? QString() : text);
    return {where, text, r.text, r.requested};
}

Shown Literal(const QString& where, const QString& text) { return {where, text, text, {}}; }

// Every text the widgets under root show: texts, tooltips, titles, table cells and headers.
std::vector<Shown> TextsUnder(QWidget* root)
{
    std::vector<Shown> texts;
    QList<QWidget*> widgets = root->findChildren<QWidget*>();
    widgets.prepend(root);
    for (QWidget* w : widgets) {
        const QString name = w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                                        : w->objectName();
        texts.push_back(AsQtShowsIt(name + " tooltip", w->toolTip()));
        texts.push_back(AsQtShowsIt(name + " what's this", w->whatsThis()));
        texts.push_back(Literal(name + " status tip", w->statusTip()));
        if (w->isWindow())
            texts.push_back(Literal(name + " title", w->windowTitle()));
        if (auto* label = qobject_cast<QLabel*>(w))
            texts.push_back(AsQtShowsIt(name + " text", label->text(), label->textFormat()));
        if (auto* button = qobject_cast<QAbstractButton*>(w))
            texts.push_back(Literal(name + " text", button->text()));
        if (auto* edit = qobject_cast<QLineEdit*>(w))
            texts.push_back(Literal(name + " text", edit->text()));
        if (auto* box = qobject_cast<QGroupBox*>(w))
            texts.push_back(Literal(name + " title", box->title()));
        if (auto* table = qobject_cast<QTableWidget*>(w)) {
            for (int column = 0; column < table->columnCount(); ++column)
                if (QTableWidgetItem* header = table->horizontalHeaderItem(column)) {
                    texts.push_back(Literal(name + " header", header->text()));
                    texts.push_back(AsQtShowsIt(name + " header tooltip", header->toolTip()));
                }
            for (int row = 0; row < table->rowCount(); ++row)
                for (int column = 0; column < table->columnCount(); ++column)
                    if (QTableWidgetItem* item = table->item(row, column)) {
                        texts.push_back(Literal(name + " cell", item->text()));
                        texts.push_back(AsQtShowsIt(name + " cell tooltip", item->toolTip()));
                    }
        }
    }
    return texts;
}

std::vector<Shown> TextsOf(Program& p)
{
    std::vector<Shown> texts = TextsUnder(p.panel.get());  // the comparison dialog is PANEL's
    for (Shown& s : TextsUnder(p.popup.get()))
        texts.push_back(std::move(s));
    return texts;
}

// Nothing asks for a resource, and a text that holds `literal` shows it.
void ExpectNothingTakenForMarkup(Program& p, const QString& literal)
{
    for (const Shown& s : TextsOf(p)) {
        EXPECT_TRUE(s.requested.isEmpty()) << s.where.toStdString() << " asks for " << s.requested.join(", ").toStdString();
        if (s.stored.contains(literal)) {
            EXPECT_TRUE(s.shown.contains(literal))
                << s.where.toStdString() << " shows \"" << s.shown.toStdString() << "\" of \"" << s.stored.toStdString() << '"';
        }
    }
    // Read out, not rendered: markup escaped for a tooltip would be spoken as "&lt;".
    const QString escaped = literal.toHtmlEscaped();
    if (escaped == literal)
        return;
    QList<QWidget*> widgets = p.panel->findChildren<QWidget*>() + p.popup->findChildren<QWidget*>();
    for (QWidget* w : widgets) {
        EXPECT_FALSE(w->accessibleName().contains(escaped)) << w->objectName().toStdString();
        EXPECT_FALSE(w->accessibleDescription().contains(escaped)) << w->objectName().toStdString();
    }
}

// As the mouse resting on a widget asks for its tooltip (on a table: on its cell).
QString ShowToolTip(QWidget* widget, QPoint at)
{
    QHelpEvent event(QEvent::ToolTip, at, widget->mapToGlobal(at));
    QApplication::sendEvent(widget, &event);
    const QString shown = QToolTip::isVisible() ? QToolTip::text() : QString();
    QToolTip::hideText();
    return shown;
}

constexpr double kMemoryBoundMegabytes = 50.0;

class OutsideText : public ProgramTest, public ::testing::WithParamInterface<Hostile> {
protected:
    void SetUp() override { residentBefore_ = ResidentMegabytes(); }

    void TearDown() override
    {
        if (kResidentMemoryTells) {
            EXPECT_LT(ResidentMegabytes() - residentBefore_, kMemoryBoundMegabytes) << "memory grew showing the text";
        }
        ProgramTest::TearDown();
    }

    Program& StartOn(SimulatedSensor& sensor)
    {
        Start({sensor.device()});
        p().proj_dir = dir_.path().toStdString();
        return p();
    }

    QString InDir(const QString& name) const { return dir_.filePath(name); }

    void WriteFile(const QString& path, const std::string& bytes)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
        file.write(bytes.data(), static_cast<qint64>(bytes.size()));
    }

    // As the user types path into the next file dialog and takes it.
    static void AnswerFileDialog(const QString& path)
    {
        WhenFileDialogOpens([path](QFileDialog& dialog) {
            dialog.findChild<QLineEdit*>("fileNameEdit")->setText(path);
            static_cast<QDialog&>(dialog).accept();
        });
    }

    void GetFromFile(const QString& path)
    {
        Click(p().main().RBTFile);
        AnswerFileDialog(path);
        Click(p().main().BTNGet);
        EXPECT_TRUE(SettleDialogs());
    }

    CompareDialog& CompareWithFile(const QString& path)
    {
        p().panel->findChild<QAction*>("actionCompareSets")->trigger();
        auto& dialog = *p().panel->findChild<CompareDialog*>("compareDialog");
        auto* ring = dialog.findChild<QComboBox*>("compareSourceB");
        const int index = ring->findData(static_cast<int>(CompareSource::ParameterFile));
        ring->setCurrentIndex(index);
        AnswerFileDialog(path);
        emit ring->activated(index);
        EXPECT_TRUE(SettleDialogs());
        return dialog;
    }

    QLabel& Status() { return *p().main().TEXTStatus; }

    // The status line's text and its tooltip both show expected, and so does
    // the tooltip that really opens.
    void ExpectOnStatusLine(const QString& expected)
    {
        EXPECT_TRUE(Status().text().contains(expected)) << Status().text().toStdString();
        EXPECT_TRUE(AsQtShowsIt("status tooltip", Status().toolTip()).shown.contains(expected))
            << Status().toolTip().toStdString();
        const QString tip = ShowToolTip(&Status(), Status().rect().center());
        EXPECT_EQ(tip, Status().toolTip()) << "the tooltip opened";
    }

private:
    QTemporaryDir dir_;
    double residentBefore_ = 0.0;
};

TEST_P(OutsideText, FirmwareTextShowsAsItCameOnTheStatusLine)
{
    sim::SensorConfig config;
    config.firmwareText = GetParam().bytes;
    SimulatedSensor sensor(config);
    StartOn(sensor);
    // The sensor sends 72 bytes, the text ending at the first zero.
    const std::string sent = GetParam().bytes.substr(0, std::min<std::size_t>(GetParam().bytes.find('\0'), 72));
    const QString expected = FromSensorBytes(sent);
    EXPECT_EQ(Status().text(), expected);
    ExpectOnStatusLine(expected);
    ExpectNothingTakenForMarkup(p(), expected);
}

// The file is refused, its first word quoted, on the status line and in the comparison.
TEST_P(OutsideText, ParameterFileWordsShowLiterallyWhereTheRefusalQuotesThem)
{
    SimulatedSensor sensor;
    StartOn(sensor);
    const QString path = InDir("hostile.dat");
    WriteFile(path, GetParam().bytes + "\r\n");
    const std::string refusal = LoadParameterFile(path.toStdString()).message;
    ASSERT_NE(refusal.find("refused"), std::string::npos) << refusal;
    const QString expected = QString::fromStdString(DisplayableUtf8(refusal));

    GetFromFile(path);
    EXPECT_EQ(Status().text(), expected);
    ExpectOnStatusLine(expected);

    CompareDialog& dialog = CompareWithFile(path);
    auto* message = dialog.findChild<QLabel*>("compareMessageB");
    EXPECT_EQ(AsQtShowsIt("message", message->text(), message->textFormat()).shown, expected);
    auto* table = dialog.findChild<QTableWidget*>("compareTable");
    QTableWidgetItem* noValues = table->item(0, 2);
    ASSERT_EQ(noValues->text(), "no values");
    EXPECT_EQ(AsQtShowsIt("cell tooltip", noValues->toolTip()).shown, expected);
    EXPECT_EQ(ShowToolTip(table->viewport(), table->visualItemRect(noValues).center()), noValues->toolTip());
    ExpectNothingTakenForMarkup(p(), expected);
}

// A file named with the text (as far as a name can hold it) loads; its name shows as it is.
TEST_P(OutsideText, FileNamesShowLiterally)
{
    SimulatedSensor sensor;
    StartOn(sensor);
    QString name = QString::fromLatin1(GetParam().bytes.data(), static_cast<qsizetype>(GetParam().bytes.size()));
    name.remove(QLatin1Char('/')).remove(QChar(0));
    name += QStringLiteral(".dat");  // the dialog would add it, and then miss the file
    const QString path = InDir(name);
    WriteFile(path, WriteParameterFile(Packet{}));
    // The status line shows the name as it is, its control characters made visible.
    const QString onStatusLine = QString::fromStdString(DisplayableUtf8(path.toStdString()));

    GetFromFile(path);
    EXPECT_TRUE(Status().text().contains(QStringLiteral("loaded"))) << Status().text().toStdString();
    ExpectOnStatusLine(onStatusLine);

    CompareDialog& dialog = CompareWithFile(path);
    auto* message = dialog.findChild<QLabel*>("compareMessageB");
    EXPECT_TRUE(AsQtShowsIt("message", message->text(), message->textFormat()).shown.contains(onStatusLine))
        << message->text().toStdString();
    auto* table = dialog.findChild<QTableWidget*>("compareTable");
    EXPECT_EQ(table->horizontalHeaderItem(2)->text(), "B: " + name);
    ExpectNothingTakenForMarkup(p(), onStatusLine);
    ExpectNothingTakenForMarkup(p(), name);

    const QString log = InDir(name + QStringLiteral(".csv"));
    AnswerFileDialog(log);
    p().panel->findChild<QAction*>("actionRecord")->trigger();
    ASSERT_TRUE(SettleDialogs());
    ASSERT_TRUE(p().measurementLog.recording());
    auto* count = p().panel->findChild<QLabel*>("TEXTRecording");
    EXPECT_TRUE(AsQtShowsIt("recording tooltip", count->toolTip()).shown.contains(log)) << count->toolTip().toStdString();
    ExpectNothingTakenForMarkup(p(), log);
    p().panel->findChild<QAction*>("actionStopRecording")->trigger();
}

// The tooltip reads as its text, spaces and line ends too, whatever Qt would
// have made of it; a text Qt shows plainly anyway is left as it is.
TEST(PlainToolTip, ShowsEveryTextAsItIs)
{
    const QString texts[] = {
        "ordinary words, & more",
        "<b>bold</b>  two spaces,   three",
        "<i>first line</i>\n  second, indented\n\nafter an empty line",
        "&lt;b&gt; &amp; \"double\" 'single'",
        "<img src=/dev/zero>",
        QString::fromUtf8("<p>no\u00A0break\u00A0spaces</p>"),
        "<table><tr><td>cell",
    };
    for (const QString& text : texts) {
        const QString tip = platform::PlainToolTip(text);
        if (!Qt::mightBeRichText(text)) {
            EXPECT_EQ(tip, text);
            continue;
        }
        const Rendering shown = Render(tip);
        EXPECT_EQ(shown.text, text) << tip.toStdString();
        EXPECT_TRUE(shown.requested.isEmpty()) << tip.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Hostile, OutsideText, ::testing::ValuesIn(kHostileTexts),
                         [](const ::testing::TestParamInfo<Hostile>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tarnov::testing
