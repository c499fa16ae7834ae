// SPDX-License-Identifier: GPL-3.0-or-later
// Tools > Quality statistics on real panels against the simulated sensor:
// the window counts every measurement reply the live modes take, as the
// wire carried it, restarts on Reset and on a new band, and exports.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "model/frame.h"
#include "program_fixture.h"
#include "statistics/histogram_plot.h"
#include "statistics/statistics_window.h"

namespace tarnov::testing {
namespace {

// The measurement replies the simulator sent, in the order it sent them.
class SentReplies {
public:
    // These are the words at places 2, 5 and 6 of the reply's data, which starts 4 bytes into the
    // frame: bytes 8, 14 and 16.
    struct Reply {
        std::uint16_t Mvalue, tVal, tol;
    };

    // Passes every answer on as the model (or an earlier hook's words) made it.
    explicit SentReplies(SimulatedSensor& sensor, sim::PtyServer::AnswerHook inner = nullptr)
    {
        // The hook holds this object by address, so the object must stay where it is while the
        // sensor still answers. The inner hook runs first, so what is recorded is the answer as it
        // goes out, with any words the inner hook changed.
        sensor.server().SetAnswerHook([this, inner](const Frame& request, std::vector<std::uint8_t> answer) {
            if (inner)
                answer = inner(request, std::move(answer));
            // An answer that is not a whole frame is passed on but not recorded, since the words
            // read below need the full length.
            if (FrameCommand(request) == cmd::Measurement && answer.size() == kFrameSize) {
                // The hook and all() may run on different threads, so both take the lock around
                // the list.
                const std::lock_guard<std::mutex> lock(mutex_);
                replies_.push_back({ReadWord(answer, 4 + 2 * 2), ReadWord(answer, 4 + 2 * 5), ReadWord(answer, 4 + 2 * 6)});
            }
            return answer;
        });
    }

    // Gives a copy, so a test can drop or pick replies while the record itself stays complete.
    std::vector<Reply> all() const
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        return replies_;
    }

private:
    mutable std::mutex mutex_;
    std::vector<Reply> replies_;
};

// The list must not be empty, as the sum is divided by its size. Both tests that call this check
// that first.
double MeanOf(const std::vector<SentReplies::Reply>& replies)
{
    long double sum = 0.0L;
    for (const auto& r : replies)
        sum += r.Mvalue;
    return static_cast<double>(sum / static_cast<long double>(replies.size()));
}

class QualityStatisticsWindow : public ProgramTest {
protected:
    StatisticsWindow& Open()
    {
        p().panel->findChild<QAction*>("actionQualityStatistics")->trigger();
        StatisticsWindow* window = FindStatisticsWindow(*p().panel);
        EXPECT_NE(window, nullptr);
        return *window;
    }

    // A value field's or a label's text.
    QString Text(const char* objectName)
    {
        auto* widget = FindStatisticsWindow(*p().panel)->findChild<QWidget*>(objectName);
        if (auto* field = qobject_cast<QLineEdit*>(widget))
            return field->text();
        return qobject_cast<QLabel*>(widget)->text();
    }

    // The next file dialog is answered with path, typed as a user types it.
    static void ChooseInTheDialog(const QString& path)
    {
        WhenFileDialogOpens([path](QFileDialog& dialog) {
            dialog.findChild<QLineEdit*>("fileNameEdit")->setText(path);
            static_cast<QDialog&>(dialog).accept();
        });
    }

    // Answers Yes when asked whether to replace a file that is there.
    static void ReplaceWhenAsked(QObject& owner)
    {
        auto* poll = new QTimer(&owner);
        QObject::connect(poll, &QTimer::timeout, poll, [poll] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                box->button(QMessageBox::Yes)->click();
                poll->stop();
            }
        });
        poll->start(10);
    }

    static QString Quoted(const QString& path) { return "\"" + QDir::toNativeSeparators(path) + "\""; }

    static QString Contents(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    // Waits until the window shows what it has counted: it shows within a display frame.
    bool Shows(const char* objectName, const QString& text)
    {
        // The event loop runs while this waits, which lets the window redraw. It returns false if
        // the text has not appeared within Qt's default limit.
        return QTest::qWaitFor([&] { return Text(objectName) == text; });
    }
};

TEST_F(QualityStatisticsWindow, RunModeForAFewSecondsCountsEveryReplyTakenFromTheWire)
{
    SimulatedSensor sensor;
    Start({sensor.device()});
    EXPECT_EQ(p().panel->findChild<QAction*>("actionQualityStatistics")->shortcut(), QKeySequence("Ctrl+Shift+Q"));
    StatisticsWindow& window = Open();
    EXPECT_EQ(&Open(), &window) << "one window a program";
    EXPECT_EQ(p().panel->findChildren<StatisticsWindow*>().size(), 1);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(Text("TEXTStatisticsCount"), "0");
    EXPECT_EQ(Text("TEXTStatisticsMean"), "—");
    SentReplies sent(sensor);

    const double end = platform::Timer() + 3.0;
    WhenReady([end] { return platform::Timer() > end; },
              [this] { QTest::mousePress(p().main().BTNStop, Qt::LeftButton); }, p().panel.get());
    Click(p().main().BTNRun);  // returns when run mode has ended

    // The reply due when Stop was pressed is flushed, not drawn: run mode
    // takes every reply on the wire but that last one.
    std::vector<SentReplies::Reply> replies = sent.all();
    ASSERT_GE(replies.size(), 3u);
    replies.pop_back();
    const QualityStatistics& q = window.statistics();
    EXPECT_EQ(q.count(), static_cast<std::int64_t>(replies.size()));
    ASSERT_TRUE(q.mvalue().mean());
    EXPECT_NEAR(*q.mvalue().mean(), MeanOf(replies), 1e-9 * MeanOf(replies));
    EXPECT_EQ(q.band(), (Band{replies.back().tVal, replies.back().tol})) << "the band the sensor reports";
    EXPECT_TRUE(Shows("TEXTStatisticsCount", QString::number(replies.size())));
    EXPECT_EQ(Text("TEXTStatisticsMean"), QString::number(MeanOf(replies), 'f', 3));
    EXPECT_EQ(Text("TEXTStatisticsBand"), QString("%1 ± %2 (%3 to %4)")
                                               .arg(replies.back().tVal)
                                               .arg(replies.back().tol)
                                               .arg(replies.back().tVal - replies.back().tol)
                                               .arg(replies.back().tVal + replies.back().tol));
}

// Replies Mvalue 101 to 140, umValue 65537 to 65576, band 120 ± 10; then
// silence ends the live mode, so every reply sent is taken.
TEST_F(QualityStatisticsWindow, BothLiveModesFeedItWithTheValuesOfEachReply)
{
    for (const bool video : {false, true}) {
        SCOPED_TRACE(video ? "video mode" : "run mode");
        SimulatedSensor sensor;
        Start({sensor.device()});
        StatisticsWindow& window = Open();
        AnswerMeasurements(sensor, 40);
        Click(video ? p().main().BTNVideo : p().main().BTNRun);  // returns when the mode has ended

        // Worked out by hand: s of 1..40 is sqrt(40·41/12); 101..109 and 131..140 lie outside 110..130.
        struct Shown {
            const char* objectName;
            const char* text;
        };
        for (const Shown s : {Shown{"TEXTStatisticsCount", "40"}, Shown{"TEXTStatisticsMean", "120.500"},
                              Shown{"TEXTStatisticsS", "11.690"}, Shown{"TEXTStatisticsMin", "101"},
                              Shown{"TEXTStatisticsMax", "140"}, Shown{"TEXTStatisticsOutOfBand", "19 (47.5 %)"},
                              Shown{"TEXTStatisticsCp", "0.285"}, Shown{"TEXTStatisticsCpk", "0.271"},
                              Shown{"TEXTStatisticsMeanUm", "65556.5"}, Shown{"TEXTStatisticsSUm", "11.7"},
                              Shown{"TEXTStatisticsMinUm", "65537"}, Shown{"TEXTStatisticsMaxUm", "65576"},
                              Shown{"TEXTStatisticsBand", "120 ± 10 (110 to 130)"}})
            EXPECT_TRUE(Shows(s.objectName, QString::fromUtf8(s.text))) << s.objectName << ": " << Text(s.objectName).toStdString();
        const std::optional<BandHistogram>& h = window.statistics().histogram();
        ASSERT_TRUE(h);
        std::int64_t inBins = 0;
        for (int bin = 0; bin < h->bins(); ++bin)
            inBins += h->count(bin);
        EXPECT_EQ(inBins + h->below() + h->above(), 40);
        TearDown();
    }
}

struct Restart {
    const char* name;
    // Runs while run mode runs; gives back how many replies the window had counted before it.
    std::function<std::int64_t(Program&, StatisticsWindow&)> act;
    // The restart's message in the window.
    std::function<std::string(const SentReplies::Reply& before)> message;
    // Which of the replies run mode took count after the restart.
    std::function<bool(const SentReplies::Reply& before, const SentReplies::Reply& reply)> counts;
};

// Both the value sent and the expected band use this step, so they stay in agreement: from 120 the
// new target is 127.
constexpr std::uint16_t kTargetStep = 7;

const Restart kRestarts[] = {
    {"reset_button",
     [](Program&, StatisticsWindow& window) {
         const std::int64_t before = window.statistics().count();
         Click(window.findChild<QPushButton*>("BTNStatisticsReset"));
         return before;
     },
     [](const SentReplies::Reply&) { return std::string("Restarted by Reset"); },
     nullptr},
    {"send_of_a_new_tVal",
     [](Program& p, StatisticsWindow& window) {
         // The sum is an int, so it is cast back to the 16-bit word the control takes.
         p.main().NUMTargetValue->setWord(static_cast<std::uint16_t>(p.params.tVal + kTargetStep));
         QTest::mousePress(p.main().BTNSend, Qt::LeftButton);
         // Here the number only proves that enough replies had been counted. Which ones count
         // after the restart is decided by the tVal each reply carries.
         return window.statistics().count();
     },
     [](const SentReplies::Reply& r) {
         return "Restarted: the band changed from " + std::to_string(r.tVal) + " ± " + std::to_string(r.tol) + " to " +
                std::to_string(r.tVal + kTargetStep) + " ± " + std::to_string(r.tol);
     },
     [](const SentReplies::Reply& before, const SentReplies::Reply& reply) {
         // Replies that still carry the old target after Send was pressed are left out: if the
         // first reply had 120, only those with 127 count.
         return reply.tVal == before.tVal + kTargetStep;
     }},
};

TEST_F(QualityStatisticsWindow, ResetAndANewTargetValueRestartIt)
{
    for (const Restart& r : kRestarts) {
        SCOPED_TRACE(r.name);
        SimulatedSensor sensor;
        Start({sensor.device()});
        StatisticsWindow& window = Open();
        SentReplies sent(sensor);
        auto countedBefore = std::make_shared<std::int64_t>(-1);
        WhenReady([&window] { return window.statistics().count() >= 20; },
                  [this, &r, &window, countedBefore, &sent] {
                      *countedBefore = r.act(p(), window);
                      const std::size_t then = sent.all().size();
                      WhenReady([&sent, then] { return sent.all().size() >= then + 20; },
                                [this] { QTest::mousePress(p().main().BTNStop, Qt::LeftButton); }, p().panel.get());
                  },
                  p().panel.get());
        Click(p().main().BTNRun);

        std::vector<SentReplies::Reply> replies = sent.all();
        replies.pop_back();  // due at Stop: flushed, not taken
        ASSERT_GE(*countedBefore, 20);
        const SentReplies::Reply first = replies.front();
        std::vector<SentReplies::Reply> counted;
        if (r.counts) {
            for (const auto& reply : replies)
                if (r.counts(first, reply))
                    counted.push_back(reply);
        } else {
            counted.assign(replies.begin() + *countedBefore, replies.end());
        }
        ASSERT_FALSE(counted.empty());
        EXPECT_EQ(window.statistics().count(), static_cast<std::int64_t>(counted.size()));
        EXPECT_NEAR(*window.statistics().mvalue().mean(), MeanOf(counted), 1e-9 * MeanOf(counted));
        EXPECT_TRUE(Shows("TEXTStatisticsCount", QString::number(counted.size())));
        EXPECT_EQ(Text("TEXTStatisticsMessage").toStdString(), r.message(first));
        TearDown();
    }
}

TEST_F(QualityStatisticsWindow, ExportsTheStatisticsAsCsvAndTheHistogramAsPng)
{
    SimulatedSensor sensor;
    Start({sensor.device()});
    QTemporaryDir dir;
    const QString csv = dir.filePath("quality.csv");
    const QString png = dir.filePath("histogram.png");
    auto* exportCsv = p().panel->findChild<QAction*>("actionExportStatisticsCsv");
    auto* exportPng = p().panel->findChild<QAction*>("actionPngHistogram");

    // Nothing counted yet: it says so and asks for no file. A dialog would
    // run its own loop inside trigger(); the guard closes it and tells.
    for (QAction* action : {exportCsv, exportPng}) {
        QObject guard;
        auto opened = std::make_shared<bool>(false);
        auto* poll = new QTimer(&guard);
        QObject::connect(poll, &QTimer::timeout, [opened] {
            if (QWidget* dialog = QApplication::activeModalWidget()) {
                *opened = true;
                dialog->close();
            }
        });
        poll->start(10);
        action->trigger();
        EXPECT_FALSE(*opened) << action->objectName().toStdString();
        EXPECT_EQ(p().main().TEXTStatus->text(),
                  "No quality statistics yet: open Tools > Quality statistics during run or video mode");
    }

    StatisticsWindow& window = Open();
    AnswerMeasurements(sensor, 40);
    Click(p().main().BTNRun);
    const QString histogramCsv = dir.filePath("quality-histogram.csv");
    struct Case {
        QAction* action;
        QString path;
        QString status;
    };
    for (const Case& c :
         {Case{exportCsv, csv, "Quality statistics saved to " + Quoted(csv) + ", the histogram to " + Quoted(histogramCsv)},
          Case{exportPng, png, "Picture of the histogram saved to " + Quoted(png)}}) {
        ChooseInTheDialog(c.path);
        c.action->trigger();
        ASSERT_TRUE(SettleDialogs());
        EXPECT_EQ(p().main().TEXTStatus->text(), c.status);
    }

    const QString summary = Contents(csv);
    EXPECT_TRUE(summary.startsWith("# TARNOV quality statistics\n# program: tarnov-derar " TARNOV_VERSION "\n"))
        << summary.toStdString();
    EXPECT_TRUE(summary.contains("\nname,value\ntVal_px,120\ntol_px,10\nlower_limit_px,110\nupper_limit_px,130\n"
                                 "count,40\nMvalue_mean_px,120.5\n"))
        << summary.toStdString();
    EXPECT_TRUE(summary.contains("\nout_of_band,19\nout_of_band_share,0.475\n")) << summary.toStdString();
    // As a script reads them, with Python's csv module after the '#' lines.
    QProcess reader;
    reader.start(QStringLiteral(PYTHON3_PATH),
                 {STATISTICS_CHECK_SCRIPT, csv, histogramCsv, "--program", "tarnov-derar " TARNOV_VERSION, "--port",
                  QString::fromStdString(sensor.device()), "--count", "40"});
    ASSERT_TRUE(reader.waitForFinished(60000));
    EXPECT_EQ(reader.exitCode(), 0) << reader.readAllStandardError().toStdString();

    const QImage image(png);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.width(), window.histogram().width());
    EXPECT_GT(image.height(), window.histogram().height()) << "a title above, a legend below";
    EXPECT_TRUE(image.text("Title").contains("histogram")) << image.text("Title").toStdString();
}

// Each of the two files is saved on its own: the one that cannot be is named
// with the reason, and none is said to be saved that was not.
TEST_F(QualityStatisticsWindow, AStatisticsFileThatCannotBeSavedIsNamed)
{
    SimulatedSensor sensor;
    Start({sensor.device()});
    QTemporaryDir dir;
    const QString blocked = dir.filePath("blocked.csv");
    ASSERT_TRUE(QDir(dir.path()).mkdir("blocked-histogram.csv"));
    const QString null = dir.filePath("null.csv");
    ASSERT_TRUE(QFile::link("/dev/null", null));
    Open();
    AnswerMeasurements(sensor, 5);
    Click(p().main().BTNRun);
    struct Case {
        const char* what;
        QString path;
        QString status;
    };
    for (const Case& c : {Case{"the histogram's place is a directory", blocked,
                               "Quality statistics saved to " + Quoted(blocked) + ", but not the histogram: cannot save " +
                                   Quoted(dir.filePath("blocked-histogram.csv")) +
                                   ": it is a directory, not a regular file"},
                          Case{"the summary's place is a device", null,
                               "Cannot save quality statistics to " + Quoted(null) +
                                   ": it is a character device, not a regular file"}}) {
        SCOPED_TRACE(c.what);
        QObject asking;
        ReplaceWhenAsked(asking);
        ChooseInTheDialog(c.path);
        p().panel->findChild<QAction*>("actionExportStatisticsCsv")->trigger();
        ASSERT_TRUE(SettleDialogs());
        EXPECT_TRUE(QTest::qWaitFor([&] { return p().main().TEXTStatus->text() == c.status; }))
            << p().main().TEXTStatus->text().toStdString();
    }
    EXPECT_TRUE(Contents(blocked).startsWith("# TARNOV quality statistics\n"));
    EXPECT_TRUE(QFileInfo(dir.filePath("blocked-histogram.csv")).isDir());
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("null-histogram.csv"))) << "no histogram without its summary";
}

// The histogram's file beside the chosen one is replaced as well: the
// question names each of the two that is there, and No keeps both.
TEST_F(QualityStatisticsWindow, TheReplaceQuestionNamesTheHistogramsFileToo)
{
    SimulatedSensor sensor;
    Start({sensor.device()});
    QTemporaryDir dir;
    const auto keep = [&dir](const char* name) {
        QFile file(dir.filePath(name));
        return file.open(QIODevice::WriteOnly) && file.write("kept\n") == 5;
    };
    ASSERT_TRUE(keep("both.csv") && keep("both-histogram.csv") && keep("beside-histogram.csv"));
    Open();
    AnswerMeasurements(sensor, 5);
    Click(p().main().BTNRun);
    struct Case {
        const char* name;
        bool replace;
        QString question;
    };
    for (const Case& c :
         {Case{"both.csv", false, "both.csv and both-histogram.csv already exist.\nDo you want to replace them?"},
          Case{"beside.csv", true, "beside-histogram.csv already exists.\nDo you want to replace it?"}}) {
        SCOPED_TRACE(c.name);
        QObject asking;
        auto question = std::make_shared<QString>();
        auto* poll = new QTimer(&asking);
        QObject::connect(poll, &QTimer::timeout, poll, [poll, question, replace = c.replace] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr || box->objectName() != "DIALOGReplaceFile")
                return;
            poll->stop();
            *question = box->text();
            if (replace) {
                QTest::mouseClick(box->button(QMessageBox::Yes), Qt::LeftButton);
                return;
            }
            // No opens the file dialog again; the user then cancels it.
            WhenFileDialogOpens([](QFileDialog& dialog) { static_cast<QDialog&>(dialog).reject(); });
            QTest::keyClick(box, Qt::Key_Escape);
        });
        poll->start(10);
        ChooseInTheDialog(dir.filePath(c.name));
        p().panel->findChild<QAction*>("actionExportStatisticsCsv")->trigger();
        ASSERT_TRUE(SettleDialogs());
        EXPECT_EQ(*question, c.question);
    }
    EXPECT_EQ(Contents(dir.filePath("both.csv")), "kept\n");
    EXPECT_EQ(Contents(dir.filePath("both-histogram.csv")), "kept\n") << "No keeps the histogram's file too";
    EXPECT_TRUE(Contents(dir.filePath("beside.csv")).startsWith("# TARNOV quality statistics\n"));
    EXPECT_TRUE(Contents(dir.filePath("beside-histogram.csv")).startsWith("# TARNOV quality statistics: histogram"));
}

}  // namespace
}  // namespace tarnov::testing
