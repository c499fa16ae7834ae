// SPDX-License-Identifier: GPL-3.0-or-later
// The Export menu on real panels against the simulated sensor: the strip
// chart as CSV, the graphs as PNG, the measurement log of the live modes;
// and a parameter file of tarnovctl get beside the one the GUI saves.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QTimeZone>

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <set>
#include <utility>

#include "app/file_transfer.h"
#include "model/frame.h"
#include "platform/io/wall_clock.h"
#include "program_fixture.h"
#include "tarnovctl_get.h"
#include "sim/sensor_config.h"
#include "support/picture_colours.h"

namespace tarnov::testing {
namespace {

// Chooses path in the next file dialog as the user types it, or cancels it
// when path is empty; gives back the dialog's title ("" if none opened).
std::shared_ptr<QString> AnswerFileDialog(const QString& path)
{
    // The title is shared because the callback fills it in only after this function has returned.
    // Callers must let the dialog close before they read it.
    auto title = std::make_shared<QString>();
    WhenFileDialogOpens([title, path](QFileDialog& dialog) {
        *title = dialog.windowTitle();
        if (path.isEmpty()) {
            dialog.reject();
            return;
        }
        dialog.findChild<QLineEdit*>("fileNameEdit")->setText(path);
        // QFileDialog makes accept() protected while QDialog has it public. The call is virtual,
        // so the file dialog's own accept() still runs.
        static_cast<QDialog&>(dialog).accept();
    });
    return title;
}

QStringList FileLines(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened gives no lines, just as an empty one does, so callers check the
    // number of lines before they index into them.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
}

// A CSV's lines after its '#' lines: the column names, then the data.
QStringList CsvRows(const QString& path)
{
    QStringList rows = FileLines(path);
    // Lines that start with '#' go wherever they stand in the file, so index 0 of the result is
    // the row of column names and index n is the n-th data row.
    rows.erase(std::remove_if(rows.begin(), rows.end(), [](const QString& l) { return l.startsWith('#'); }),
               rows.end());
    return rows;
}

// The value of the '#' line "# key: value".
QString Comment(const QString& path, const QString& key)
{
    // The first matching line wins, and a missing key gives an empty string. The 4 counts "# " and
    // ": " around the key: for "port" the value begins at character 8.
    for (const QString& line : FileLines(path))
        if (line.startsWith("# " + key + ": "))
            return line.mid(key.size() + 4);
    return {};
}

// 2026-12-19 05:05:06.789 in a time zone an hour east of UTC; each look at
// the clock finds it a quarter of a second later.
constexpr std::int64_t kFirstTick = 1797653106789;
// The offset of 3600 seconds must match the one the test clock hands out, as the files are
// expected to carry +01:00.
const QDateTime kFirstTime = QDateTime::fromMSecsSinceEpoch(kFirstTick, QTimeZone(3600));

// Fixture with a program on a simulated sensor, a clock that moves only when it is read, and a
// directory of its own for the exported files.
class Export : public ProgramTest {
protected:
    void SetUp() override
    {
        // The tick sits behind a shared pointer, so copies of the callable advance one common
        // clock. std::exchange returns the old value: the first look gives kFirstTick, the second
        // kFirstTick + 250. The clock goes in before Start, so the program runs on it from the
        // beginning.
        platform::SetWallClock([tick = std::make_shared<std::int64_t>(kFirstTick)] {
            return WallTime{std::exchange(*tick, *tick + 250), 3600};
        });
        Start({sensor_.device()});
    }

    void TearDown() override
    {
        // The base class goes first, so the program is taken down while the test clock is still
        // set.
        ProgramTest::TearDown();
        platform::SetWallClock({});
    }

    // Finds an action by its object name. An unknown name gives null, and the tests use the result
    // directly, so the names here must match those the panel sets.
    QAction* Action(const char* name) { return p().panel->findChild<QAction*>(name); }
    QLabel* LogCount() { return p().panel->findChild<QLabel*>("TEXTRecording"); }
    QString InDir(const char* name) const { return dir_.filePath(QString::fromLatin1(name)); }
    QString Status() { return p().main().TEXTStatus->text(); }

    // Triggers the action and chooses path in the dialog it opens.
    void Choose(const char* action, const QString& path)
    {
        // The answer must be arranged before the trigger, because the dialog is opened by the
        // action itself. SettleDialogs then lets it close, so the file and the status line can be
        // checked on return.
        AnswerFileDialog(path);
        Action(action)->trigger();
        EXPECT_TRUE(SettleDialogs());
    }

    // Run mode until the sensor falls silent after `replies` measurements.
    void RunMode(int replies)
    {
        // The replies are set up before the click, since the click returns only when run mode has
        // ended. The n-th reply carries Mvalue 100 + n, which the tests use to tell the lines
        // apart.
        AnswerMeasurements(sensor_, replies);
        Click(p().main().BTNRun);
    }

    SimulatedSensor sensor_;

private:
    // Removed with everything in it when the fixture goes, so no test sees another's files.
    QTemporaryDir dir_;
};

TEST_F(Export, TheMenuOnPanelAndItsShortcuts)
{
    auto* bar = p().panel->findChild<QMenuBar*>();
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->isVisible());

    struct Case {
        Qt::Key key;
        const char* title;
    };
    // Each shortcut is Ctrl+Shift and the letter. The title of the dialog that opens tells which
    // action the keys reached; an empty title would mean that no dialog opened.
    for (const Case c : {Case{Qt::Key_E, "Export strip chart as CSV"}, Case{Qt::Key_B, "Save bar graph as PNG"},
                         Case{Qt::Key_V, "Save video graph as PNG"}, Case{Qt::Key_S, "Save strip chart as PNG"},
                         Case{Qt::Key_R, "Record measurements"}}) {
        p().panel->activateWindow();  // again: the closed dialog was the active window
        ASSERT_TRUE(QTest::qWaitForWindowActive(p().panel.get()));
        const auto title = AnswerFileDialog({});  // cancelled: nothing is written
        QTest::keyClick(p().panel.get(), c.key, Qt::ControlModifier | Qt::ShiftModifier);
        ASSERT_TRUE(SettleDialogs());
        EXPECT_EQ(*title, c.title);
    }
    EXPECT_FALSE(Action("actionStopRecording")->isEnabled()) << "nothing is recording";
    EXPECT_FALSE(LogCount()->isVisible()) << "no count before the first recording";
}

TEST_F(Export, RecordingWritesEveryReplyOfRunModeAsALineFlushedAtOnce)
{
    Choose("actionRecord", InDir("log.csv"));
    ASSERT_TRUE(p().measurementLog.recording());
    EXPECT_TRUE(Action("actionStopRecording")->isEnabled());
    EXPECT_FALSE(Action("actionRecord")->isEnabled());

    // While run mode runs, the file on disk already holds every line counted so far.
    qsizetype onDiskWhileRunning = -1;
    std::int64_t countedWhileRunning = -1;
    // Arranged before RunMode, which does not return while measuring. The callback writes to
    // locals by reference, which works because they live until the test ends. Both numbers are
    // taken in the same callback, so no further line can be counted between them.
    WhenReady([this] { return p().measurementLog.lines() >= 3; },
              [&] {
                  countedWhileRunning = p().measurementLog.lines();
                  // One row less, for the column names.
                  onDiskWhileRunning = CsvRows(InDir("log.csv")).size() - 1;
              });
    RunMode(5);
    EXPECT_EQ(onDiskWhileRunning, countedWhileRunning);

    const QString log = InDir("log.csv");
    EXPECT_EQ(Comment(log, "started"), "2026-12-19T05:05:06.789+01:00") << "when the user chose the file";
    EXPECT_EQ(Comment(log, "program"), "tarnov-derar " TARNOV_VERSION);
    EXPECT_EQ(Comment(log, "port"), QString::fromStdString(sensor_.device()));
    EXPECT_TRUE(Comment(log, "firmware").startsWith(QString::fromStdString(sim::SensorConfig{}.firmwareText)))
        << Comment(log, "firmware").toStdString();
    EXPECT_TRUE(Comment(log, "sensor_type").startsWith(QStringLiteral("ccdtype %1").arg(p().sensor.ccdtype)));
    EXPECT_TRUE(Comment(log, "parameters").contains(QStringLiteral(" vThd=%1 ").arg(p().params.vThd)));
    const QStringList lines = CsvRows(log);
    // The row of column names and one line for each of the five replies.
    ASSERT_EQ(lines.size(), 6);
    EXPECT_EQ(lines[0], "time_iso8601,time_s,Ledge_px,Redge_px,Mvalue_px,umValue_um,tVal_px,tol_px,edcnt,anaMax_px,"
                        "anaMin_px");
    // Starts at the time in the header, so the comparison below also demands that the first line
    // be later than the start of the recording, not stamped with the same look at the clock.
    QDateTime lastWallTime = kFirstTime;
    double lastTime = 0.0;
    for (int n = 1; n <= 5; ++n) {
        const QStringList fields = lines[n].split(',');
        ASSERT_EQ(fields.size(), 11) << lines[n].toStdString();
        const QDateTime wallTime = QDateTime::fromString(fields[0], Qt::ISODateWithMs);
        EXPECT_TRUE(fields[0].endsWith("+01:00")) << fields[0].toStdString();
        EXPECT_GT(wallTime, lastWallTime) << "the clock at the reply: " << fields[0].toStdString();
        // The clock moves in steps of 250 ms only. A time that was rounded, or worked out from the
        // elapsed seconds, would as a rule leave a remainder.
        EXPECT_EQ((wallTime.toMSecsSinceEpoch() - kFirstTick) % 250, 0) << "read off the clock as it is";
        lastWallTime = wallTime;
        // Equal times are accepted here, unlike for the wall clock: two replies may fall within
        // the resolution of the printed seconds.
        EXPECT_GE(fields[1].toDouble(), lastTime);
        lastTime = fields[1].toDouble();
        // Skips the two time columns and compares the rest as text, so the number format counts
        // too. For n = 3 the line must end in 300,500,103,65539,120,10,2,900,50.
        EXPECT_EQ(fields.mid(2).join(','), QStringLiteral("300,500,%1,%2,120,10,2,900,50").arg(100 + n).arg(65536 + n));
    }
    EXPECT_EQ(LogCount()->text(), "Recording: 5 lines");
    EXPECT_TRUE(LogCount()->isVisible());

    Action("actionStopRecording")->trigger();
    EXPECT_FALSE(p().measurementLog.recording());
    EXPECT_EQ(LogCount()->text(), "Recorded: 5 lines to log.csv");
    // The label names only the file, the status line its whole path in the platform's own
    // notation.
    EXPECT_EQ(Status(), "Recorded: 5 lines to \"" + QDir::toNativeSeparators(log) + "\"") << "where it went";
    EXPECT_TRUE(Action("actionRecord")->isEnabled());

    // As a script reads it, with Python's csv module after the '#' lines.
    QProcess reader;
    reader.start(QStringLiteral(PYTHON3_PATH), {CSV_CHECK_SCRIPT, log, "--program", "tarnov-derar " TARNOV_VERSION,
                                                "--port", QString::fromStdString(sensor_.device()), "--rows", "5"});
    ASSERT_TRUE(reader.waitForFinished(60000));
    EXPECT_EQ(reader.exitCode(), 0) << reader.readAllStandardError().toStdString();

    // Two more replies arrive after the stop; the file must still hold the column names and the
    // first five lines.
    RunMode(2);
    EXPECT_EQ(CsvRows(log).size(), 6) << "a stopped log takes no more lines";
}

TEST_F(Export, VideoModeRepliesAreRecordedToo)
{
    Choose("actionRecord", InDir("video.csv"));
    AnswerMeasurements(sensor_, 3);
    Click(p().main().BTNVideo);  // returns when the sensor has fallen silent
    const QStringList lines = CsvRows(InDir("video.csv"));
    ASSERT_EQ(lines.size(), 4);
    // Row 3 is the third reply, as row 0 holds the column names, so its Mvalue is 100 + 3.
    EXPECT_TRUE(lines[3].contains(",300,500,103,")) << lines[3].toStdString();
    EXPECT_EQ(LogCount()->text(), "Recording: 3 lines");
}

TEST_F(Export, AFileThatCannotBeWrittenIsNotRecordedAndTheStatusLineSaysWhy)
{
    // The directory does not exist, so the log file cannot be created. The failure must leave the
    // program as if nothing had been started: not recording, and with nothing to stop.
    Choose("actionRecord", InDir("no-such-dir/log.csv"));
    EXPECT_FALSE(p().measurementLog.recording());
    EXPECT_TRUE(Status().startsWith("Cannot record measurements to ")) << Status().toStdString();
    EXPECT_TRUE(Status().contains("no-such-dir")) << Status().toStdString();
    EXPECT_FALSE(Action("actionStopRecording")->isEnabled());
}

TEST_F(Export, StripChartCsvHoldsTheMeasuredSamplesTheChartShowsWithTheirTimes)
{
    // The chart has to be filled before the export, as the CSV holds only samples that were
    // measured.
    RunMode(5);
    Choose("actionExportStripCsv", InDir("strip.csv"));
    EXPECT_TRUE(Status().startsWith("Strip chart saved to ")) << Status().toStdString();

    const QStringList lines = CsvRows(InDir("strip.csv"));
    ASSERT_EQ(lines.size(), 1 + 5) << "the five measured samples, not the zeros before them";
    EXPECT_EQ(lines[0], "sample,time_iso8601,time_s,upper_limit_px,lower_limit_px,tVal_px,Mvalue_px,anaMode_value_px");
    EXPECT_EQ(Comment(InDir("strip.csv"), "program"), "tarnov-derar " TARNOV_VERSION);
    const auto& chart = *p().main().STRIPRaw;
    // New samples enter at the end of a trace, so the five measured ones take its last five places
    // and the zeros come before them.
    constexpr int kFirstMeasured = kStripSamples - 5;
    // Traces count from 1, and three columns (sample and the two times) precede them in the file.
    // Trace 1 is therefore column 3, which is 2 + trace, and trace 5 is column 7, the last.
    for (int trace = 1; trace <= kStripTraces; ++trace) {
        const std::vector<double> shown = chart.traceValues(trace);
        ASSERT_EQ(shown.size(), static_cast<std::size_t>(kStripSamples));
        for (int sample = 0; sample < 5; ++sample)
            ASSERT_EQ(lines[1 + sample].split(',')[2 + trace].toDouble(),
                      shown[static_cast<std::size_t>(kFirstMeasured + sample)])
                << "trace " << trace << ", sample " << sample + 1;
    }
    QDateTime last;
    for (int sample = 0; sample < 5; ++sample) {
        const QStringList fields = lines[1 + sample].split(',');
        const QDateTime at = QDateTime::fromString(fields[1], Qt::ISODateWithMs);
        // The first sample has no earlier one to compare with and need only not lie before the
        // clock's start. From the second on each must be strictly later than the one before.
        EXPECT_TRUE(at >= kFirstTime && (!last.isValid() || at > last)) << fields[1].toStdString();
        // The seconds count from the first exported sample, not from the start of the program: the
        // first row reads 0, and a row stamped 500 ms after it must read 0.5.
        EXPECT_DOUBLE_EQ(fields[2].toDouble(), (at.toMSecsSinceEpoch() -
                                                QDateTime::fromString(lines[1].split(',')[1], Qt::ISODateWithMs)
                                                    .toMSecsSinceEpoch()) / 1000.0);
        last = at;
    }
    EXPECT_TRUE(lines.back().startsWith("5,")) << lines.back().toStdString();
    // The fifth reply has Mvalue 105, and the limits are 120 + 10 and 120 - 10.
    EXPECT_TRUE(lines.back().endsWith(",130,110,120,105,105")) << "the newest: tVal +- tol, tVal, Mvalue, Mvalue";
}

TEST_F(Export, EachGraphSavesAsAPictureOfWhatItDraws)
{
    // Run mode fills the strip chart and video mode the video graph, so each of the three pictures
    // has something to show. Without these two runs the colours looked for below would have no
    // data behind them.
    RunMode(5);
    AnswerMeasurements(sensor_, 3);
    Click(p().main().BTNVideo);  // the video graph shows, the strip chart is hidden in its place
    auto& m = p().main();
    struct Case {
        const char* action;
        const char* file;
        QSize size;
        std::vector<QRgb> drawn;  // colours the graph's content must leave in the picture
        const char* title;
        qsizetype legendEntries;
    };
    // The strip chart is expected in the size of the video graph, which stands in its place at
    // this moment. A hidden chart must still be saved at the size it would have on screen.
    for (const Case& c : {
             // edge bars, tolerance band
             Case{"actionPngBar", "bar.png", m.GRAPHBar->size(), {0xFF0000, 0x00FF00}, "TARNOV bar graph", 4},
             // the video line
             Case{"actionPngVideo", "video.png", m.GRAPHVideo->size(), {0xFF0000}, "TARNOV video graph", 2},
             // the measured value
             Case{"actionPngStrip", "strip.png", m.GRAPHVideo->size(), {0xD55E00}, "TARNOV strip chart", 5},
         }) {
        SCOPED_TRACE(c.file);
        Choose(c.action, InDir(c.file));
        EXPECT_TRUE(Status().startsWith("Picture of the ")) << Status().toStdString();
        QImage image(InDir(c.file));
        // A missing or unreadable file gives a null image, and the checks below would then say
        // nothing about the picture.
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.width(), c.size.width());
        EXPECT_GT(image.height(), c.size.height()) << "the graph as on screen, title and legend around it";
        // The colours are compared as plain 0xRRGGBB numbers, without an alpha part, both here and
        // for the legend.
        const std::set<QRgb> colours = Colours(image);
        EXPECT_GT(colours.size(), 2u) << "axes and labels at least";
        for (const QRgb colour : c.drawn)
            EXPECT_TRUE(colours.count(colour)) << std::hex << colour;
        EXPECT_EQ(image.text("Title"), c.title);
        // Only the date and the hour are compared, because the number of earlier looks at the
        // clock, and with it the exact time, is not fixed.
        EXPECT_TRUE(image.text("Creation Time").startsWith("2026-12-19T05:")) << "the time on the wall clock";
        EXPECT_TRUE(image.text("Creation Time").endsWith("+01:00"));
        EXPECT_EQ(image.text("Software"), "tarnov-derar " TARNOV_VERSION);
        const QStringList legend = image.text("Description").split('\n');
        EXPECT_EQ(legend.size(), c.legendEntries) << image.text("Description").toStdString();
        // An entry that begins "#ff0000: " gives "ff0000" from position 1, which read as
        // hexadecimal is 0xFF0000 and must be among the picture's colours.
        for (const QString& entry : legend)  // "#rrggbb: name", each colour drawn as its swatch
            EXPECT_TRUE(colours.count(entry.mid(1, 6).toUInt(nullptr, 16))) << entry.toStdString();
    }
    // Checked after all the pictures are saved: whatever an export adds around a graph must not
    // stay on the one in the window.
    EXPECT_FALSE(m.GRAPHBar->yAxis->tickLabels()) << "the bar graph on screen keeps its plain y axis";
}

using TarnovctlFile = ProgramTest;

TEST_F(TarnovctlFile, GetWritesTheFileTheGuiSavesAfterItsGet)
{
    struct Case {
        const char* what;
        std::uint16_t ccdtype;
        std::uint16_t softversion;
        Packet ram;
    };
    const Packet outOfRange{1001, 2, 20, 8, 2, 9, 5000, 0, 900, 0, 1, 7, 65535, 60001, 2000, 0};
    const Packet offsetValue{700, 1, 400, 2, 0, 3, 120, 1800, 900, 30, 1, 2, 1023, 29987, 8, 10};
    // The first two rows send the same words and differ only in the software version, 239 against
    // 240, so both programs must choose the layout from the version. The last two share a packet
    // as well, but differ in sensor type and version.
    for (const Case& c : {Case{"out of range, deltaTol in word 15", 1, 239, outOfRange},
                          Case{"out of range, trigMode in word 15", 1, 240, outOfRange},
                          Case{"relabelled delta tolerance", 102, 230, offsetValue},
                          Case{"slope below 1 on the half-slope type", 104, 240, offsetValue}}) {
        SCOPED_TRACE(c.what);
        sim::SensorConfig config;
        config.ccdtype = c.ccdtype;
        config.softversion = c.softversion;
        SimulatedSensor sensor(config);
        // Loaded before either program asks, so both read the same words from the same sensor.
        sensor.setRam(c.ram);
        QTemporaryDir dir;
        // First, as the GUI holds the port for itself once it runs.
        const QByteArray fromTarnovctl = TarnovctlGet(sensor.device(), dir.filePath("tarnovctl.dat"));

        Start({sensor.device()});  // the port set-up's GET from RAM shows the set
        // With the name set here, SendParaToFile writes straight to it and no dialog has to be
        // answered.
        p().file_name = dir.filePath("gui.dat").toStdString();
        SendParaToFile(p());
        QFile gui(dir.filePath("gui.dat"));
        ASSERT_TRUE(gui.open(QIODevice::ReadOnly));
        // Compared byte for byte, so order, spacing and line ends count as much as the values.
        EXPECT_EQ(fromTarnovctl, gui.readAll());
        // It also ends this program while its sensor still exists, as the sensor goes at the end
        // of the loop body. The test framework calls TearDown once more after the test, so it has
        // to bear a second call.
        TearDown();  // the next case starts a program of its own
    }
}

}  // namespace
}  // namespace tarnov::testing
