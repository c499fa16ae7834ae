// SPDX-License-Identifier: GPL-3.0-or-later
// The Export menu on real panels against the simulated sensor: the strip
// chart as CSV, the graphs as PNG, the measurement log of the live modes;
// and a parameter file of tarnovctl get beside the one the GUI saves.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <atomic>
#include <functional>
#include <memory>
#include <set>

#include "files/file_transfer.h"
#include "link/frame.h"
#include "program_fixture.h"

namespace tarnov::testing {
namespace {

// Chooses path in the next file dialog as the user types it, or cancels it
// when path is empty; gives back the dialog's title ("" if none opened).
std::shared_ptr<QString> AnswerFileDialog(const QString& path)
{
    auto title = std::make_shared<QString>();
    WhenFileDialogOpens([title, path](QFileDialog& dialog) {
        *title = dialog.windowTitle();
        if (path.isEmpty()) {
            dialog.reject();
            return;
        }
        dialog.findChild<QLineEdit*>("fileNameEdit")->setText(path);
        static_cast<QDialog&>(dialog).accept();
    });
    return title;
}

QStringList FileLines(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
}

class Export : public ProgramTest {
protected:
    void SetUp() override { Start({sensor_.device()}); }

    QAction* Action(const char* name) { return p().panel->findChild<QAction*>(name); }
    QLabel* LogCount() { return p().panel->findChild<QLabel*>("TEXTRecording"); }
    QString InDir(const char* name) const { return dir_.filePath(QString::fromLatin1(name)); }
    QString Status() { return p().main().TEXTStatus->text(); }

    // Triggers the action and chooses path in the dialog it opens.
    void Choose(const char* action, const QString& path)
    {
        AnswerFileDialog(path);
        Action(action)->trigger();
    }

    // Run mode until the sensor falls silent after `replies` measurements.
    void RunMode(int replies)
    {
        AnswerMeasurements(sensor_, replies);
        Click(p().main().BTNRun);
    }

    SimulatedSensor sensor_;

private:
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
    for (const Case c : {Case{Qt::Key_E, "Export strip chart as CSV"}, Case{Qt::Key_B, "Save bar graph as PNG"},
                         Case{Qt::Key_V, "Save video graph as PNG"}, Case{Qt::Key_S, "Save strip chart as PNG"},
                         Case{Qt::Key_R, "Record measurements"}}) {
        p().panel->activateWindow();  // again: the closed dialog was the active window
        ASSERT_TRUE(QTest::qWaitForWindowActive(p().panel.get()));
        const auto title = AnswerFileDialog({});  // cancelled: nothing is written
        QTest::keyClick(p().panel.get(), c.key, Qt::ControlModifier | Qt::ShiftModifier);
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
    long countedWhileRunning = -1;
    WhenReady([this] { return p().measurementLog.lines() >= 3; },
              [&] {
                  countedWhileRunning = p().measurementLog.lines();
                  onDiskWhileRunning = FileLines(InDir("log.csv")).size() - 1;
              });
    RunMode(5);
    EXPECT_EQ(onDiskWhileRunning, countedWhileRunning);

    const QStringList lines = FileLines(InDir("log.csv"));
    ASSERT_EQ(lines.size(), 6);
    EXPECT_EQ(lines[0], "time_s,Ledge,Redge,Mvalue,umValue,tVal,tol,edcnt,anaMax,anaMin");
    double lastTime = 0.0;
    for (int n = 1; n <= 5; ++n) {
        const QStringList fields = lines[n].split(',');
        ASSERT_EQ(fields.size(), 10) << lines[n].toStdString();
        EXPECT_GE(fields[0].toDouble(), lastTime);
        lastTime = fields[0].toDouble();
        EXPECT_EQ(fields.mid(1).join(','), QStringLiteral("300,500,%1,%2,120,10,2,900,50").arg(100 + n).arg(65536 + n));
    }
    EXPECT_EQ(LogCount()->text(), "Recording: 5 lines");
    EXPECT_TRUE(LogCount()->isVisible());

    Action("actionStopRecording")->trigger();
    EXPECT_FALSE(p().measurementLog.recording());
    EXPECT_EQ(LogCount()->text(), "Recorded: 5 lines");
    EXPECT_TRUE(Action("actionRecord")->isEnabled());

    RunMode(2);
    EXPECT_EQ(FileLines(InDir("log.csv")).size(), 6) << "a stopped log takes no more lines";
}

TEST_F(Export, VideoModeRepliesAreRecordedToo)
{
    Choose("actionRecord", InDir("video.csv"));
    AnswerMeasurements(sensor_, 3);
    Click(p().main().BTNVideo);  // returns when the sensor has fallen silent
    const QStringList lines = FileLines(InDir("video.csv"));
    ASSERT_EQ(lines.size(), 4);
    EXPECT_TRUE(lines[3].contains(",300,500,103,")) << lines[3].toStdString();
    EXPECT_EQ(LogCount()->text(), "Recording: 3 lines");
}

TEST_F(Export, AFileThatCannotBeWrittenIsNotRecordedAndTheStatusLineSaysWhy)
{
    Choose("actionRecord", InDir("no-such-dir/log.csv"));
    EXPECT_FALSE(p().measurementLog.recording());
    EXPECT_TRUE(Status().startsWith("Cannot record measurements to ")) << Status().toStdString();
    EXPECT_TRUE(Status().contains("no-such-dir")) << Status().toStdString();
    EXPECT_FALSE(Action("actionStopRecording")->isEnabled());
}

TEST_F(Export, StripChartCsvHoldsTheFiveTracesTheChartShows)
{
    RunMode(5);
    Choose("actionExportStripCsv", InDir("strip.csv"));
    EXPECT_TRUE(Status().startsWith("Strip chart saved to ")) << Status().toStdString();

    const QStringList lines = FileLines(InDir("strip.csv"));
    ASSERT_EQ(lines.size(), 1 + kStripSamples);
    EXPECT_EQ(lines[0], "sample,upper_limit,lower_limit,tVal,Mvalue,anaMode_value");
    const auto& chart = *p().main().STRIPRaw;
    for (int trace = 1; trace <= kStripTraces; ++trace) {
        const std::vector<double> shown = chart.traceValues(trace);
        ASSERT_EQ(shown.size(), static_cast<std::size_t>(kStripSamples));
        for (int sample = 0; sample < kStripSamples; ++sample)
            ASSERT_EQ(lines[1 + sample].split(',')[trace].toDouble(), shown[static_cast<std::size_t>(sample)])
                << "trace " << trace << ", sample " << sample + 1;
    }
    EXPECT_EQ(lines.back(), "100,130,110,120,105,105") << "the newest: tVal +- tol, tVal, Mvalue, Mvalue";
}

// The distinct colours of a picture, as 0x00RRGGBB.
std::set<QRgb> Colours(const QImage& image)
{
    std::set<QRgb> colours;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            colours.insert(image.pixel(x, y) & 0xFFFFFF);
    return colours;
}

TEST_F(Export, EachGraphSavesAsAPictureOfWhatItDraws)
{
    RunMode(5);
    AnswerMeasurements(sensor_, 3);
    Click(p().main().BTNVideo);  // the video graph shows, the strip chart is hidden in its place
    auto& m = p().main();
    struct Case {
        const char* action;
        const char* file;
        QSize size;
        std::vector<QRgb> drawn;  // colours the graph's content must leave in the picture
    };
    for (const Case& c : {
             Case{"actionPngBar", "bar.png", m.GRAPHBar->size(), {0xFF0000, 0x00FF00}},  // edge bars, tolerance band
             Case{"actionPngVideo", "video.png", m.GRAPHVideo->size(), {0xFF0000}},     // the video line
             Case{"actionPngStrip", "strip.png", m.GRAPHVideo->size(), {0xD55E00}},     // the measured value
         }) {
        SCOPED_TRACE(c.file);
        Choose(c.action, InDir(c.file));
        EXPECT_TRUE(Status().startsWith("Picture of the ")) << Status().toStdString();
        QImage image(InDir(c.file));
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.size(), c.size);
        const std::set<QRgb> colours = Colours(image);
        EXPECT_GT(colours.size(), 2u) << "axes and labels at least";
        for (const QRgb colour : c.drawn)
            EXPECT_TRUE(colours.count(colour)) << std::hex << colour;
    }
}

// tarnovctl get, run as a program, beside the GUI's save after its GET.
QByteArray TarnovctlGet(const std::string& device, const QString& out)
{
    QProcess process;
    process.start(QStringLiteral(TARNOVCTL_PATH),
                  {"get", "--port", QString::fromStdString(device), "--from", "ram", "--out", out});
    EXPECT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    QFile file(out);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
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
    for (const Case& c : {Case{"out of range, deltaTol in word 15", 1, 239, outOfRange},
                          Case{"out of range, trigMode in word 15", 1, 240, outOfRange},
                          Case{"relabelled delta tolerance", 102, 230, offsetValue},
                          Case{"slope below 1 on the half-slope type", 104, 240, offsetValue}}) {
        SCOPED_TRACE(c.what);
        sim::SensorConfig config;
        config.ccdtype = c.ccdtype;
        config.softversion = c.softversion;
        SimulatedSensor sensor(config);
        sensor.setRam(c.ram);
        QTemporaryDir dir;
        // First, as the GUI holds the port for itself once it runs.
        const QByteArray fromTarnovctl = TarnovctlGet(sensor.device(), dir.filePath("tarnovctl.dat"));

        Start({sensor.device()});  // the port set-up's GET from RAM shows the set
        p().file_name = dir.filePath("gui.dat").toStdString();
        SendParaToFile(p());
        QFile gui(dir.filePath("gui.dat"));
        ASSERT_TRUE(gui.open(QIODevice::ReadOnly));
        EXPECT_EQ(fromTarnovctl, gui.readAll());
        TearDown();  // the next case starts a program of its own
    }
}

}  // namespace
}  // namespace tarnov::testing
