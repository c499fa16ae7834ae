// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/publish_dialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>

#include "app/program.h"
#include "app/program_publishing.h"
#include "platform/ui/file_dialog.h"
#include "platform/ui/plain_text.h"

namespace tarnov {
namespace {

// Builds the publishing form once, fills it from the program's publishing settings whenever a
// hidden dialog is shown, and hands the entries back on OK. Load fills the fields, Entered reads
// them, and accept checks them with ResolvePublishSettings only if publishing is ticked, then
// gives them to Publishing::Apply. Cancel ends in reject, so no entry reaches Apply. The text
// fields are read through Entry, which trims them: a field of blanks counts as empty.
std::string Entry(const QLineEdit* field)
{
    return field->text().trimmed().toStdString();
}

// The label is made by hand because a form row that holds a layout, as the two file rows do, gets
// no buddy from QFormLayout. The buddy must have its parent already, as the label takes the same
// one.
QLabel* BuddyLabel(const QString& text, QWidget* buddy)
{
    auto* label = new QLabel(text, buddy->parentWidget());
    label->setBuddy(buddy);
    return label;
}

}  // namespace

// MakeField runs in the initializer list, before the body: it may use the dialog as a parent, as
// the QDialog part is complete by then, but no field that is set later in the list.
PublishDialog::PublishDialog(Program& p, QWidget* parent)
    : QDialog(parent), p_(p),
      url_(MakeField("publishUrl", tr("Broker URL"),
                     tr("mqtt://host:port/prefix, or mqtts://… for TLS; the measurements go to "
                        "<prefix>/<sensor id>/measurement. No user name or password here: they belong in "
                        "the credentials file"))),
      sensorId_(MakeField("publishSensorId", tr("Sensor id"),
                          tr("The name this sensor goes by on the broker, one topic level; empty: this "
                             "computer's name and the port's, as shown greyed"))),
      credentials_(MakeField("publishCredentialsFile", tr("Credentials file"),
                             tr("A file with the user name on its first line and the password on the second, "
                                "readable by you alone; only its path is remembered. Empty: "
                                "TARNOV_MQTT_USERNAME and TARNOV_MQTT_PASSWORD when set, else none"))),
      caFile_(MakeField("publishCaFile", tr("CA file (mqtts)"),
                        tr("For mqtts: the CA certificates (PEM) the broker's certificate must be signed by; "
                           "empty: the system's"))),
      queueBound_(new QSpinBox(this)),
      publish_(new QCheckBox(tr("&Publish every measurement of run mode and video mode"), this)),
      refusal_(new QLabel(this))
{
    // ShowPublishDialog finds the dialog by this name; if the two differed, each call would make
    // another dialog.
    setObjectName(QStringLiteral("publishDialog"));
    setWindowTitle(tr("TARNOV-Derar: publish measurements"));
    url_->setPlaceholderText(QStringLiteral("mqtt://broker:1883/tarnov"));
    credentials_->setPlaceholderText(tr("none"));
    caFile_->setPlaceholderText(tr("the system's certificates"));

    queueBound_->setObjectName(QStringLiteral("publishQueueBound"));
    // At least 1, so Entered can turn the value into an unsigned size without a sign to lose.
    queueBound_->setRange(1, std::numeric_limits<int>::max());
    queueBound_->setSuffix(tr(" messages"));
    queueBound_->setAccessibleName(tr("Queue bound"));
    queueBound_->setToolTip(tr("How many messages are kept while the broker is away; beyond it the oldest "
                               "are dropped, and counted"));
    publish_->setObjectName(QStringLiteral("publishOn"));
    publish_->setToolTip(tr("On: every measurement reply goes to the broker, now and after a restart of the "
                            "tool; off: none, and the broker marks the sensor offline"));
    refusal_->setObjectName(QStringLiteral("publishRefusal"));
    refusal_->setTextFormat(Qt::PlainText);  // it quotes the URL and the system's words
    refusal_->setWordWrap(true);
    refusal_->setToolTip(tr("Why OK refused the settings"));
    refusal_->hide();

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->setObjectName(QStringLiteral("publishButtons"));
    buttons->button(QDialogButtonBox::Ok)->setToolTip(tr("Check the settings, then publish or stop as set"));
    buttons->button(QDialogButtonBox::Cancel)->setToolTip(tr("Leave publishing as it was"));
    // The pointer names QDialog::accept, but the call is virtual: OK runs the accept below, with
    // its check.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(MakeForm());
    layout->addWidget(publish_);
    layout->addWidget(refusal_);
    layout->addStretch(1);
    layout->addWidget(buttons);
    // Only after MakeForm, which makes the two Browse buttons that SetTabOrder looks up by name.
    SetTabOrder();
    resize(600, sizeHint().height());
}

// Down the form as it reads: each file's Browse after its field.
void PublishDialog::SetTabOrder()
{
    const QList<QWidget*> order{url_,
                                sensorId_,
                                credentials_,
                                findChild<QPushButton*>(QStringLiteral("publishChooseCredentials")),
                                caFile_,
                                findChild<QPushButton*>(QStringLiteral("publishChooseCaFile")),
                                queueBound_,
                                publish_};
    // Qt links two widgets at a time, so the pairs must follow one another: first url_ to
    // sensorId_, at the end queueBound_ to publish_.
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
}

// The accessible name is more than a label for screen readers: MakeFileRow and Choose put it into
// their own texts, as in "Choose the Credentials file".
QLineEdit* PublishDialog::MakeField(const char* objectName, const QString& accessibleName, const QString& toolTip)
{
    auto* field = new QLineEdit(this);
    field->setObjectName(QString::fromLatin1(objectName));
    field->setAccessibleName(accessibleName);
    field->setToolTip(toolTip);
    return field;
}

QLayout* PublishDialog::MakeFileRow(QLineEdit* field, const char* buttonName, const QString& buttonText)
{
    auto* button = new QPushButton(buttonText, this);
    button->setObjectName(QString::fromLatin1(buttonName));
    button->setAccessibleName(tr("Browse for the %1").arg(field->accessibleName()));
    button->setToolTip(tr("Choose the %1 in a file dialog").arg(field->accessibleName()));
    button->setAutoDefault(false);  // Enter in the dialog is OK
    // The dialog is the connection's context and the parent of both button and field, so the
    // captured pointers last as long as the connection can fire.
    connect(button, &QPushButton::clicked, this, [this, field] { Choose(field); });
    // Made without a parent; the form takes the row over in addRow.
    auto* row = new QHBoxLayout;
    row->addWidget(field, 1);
    row->addWidget(button);
    return row;
}

// Alt+U, S, R, B, A, W, Q, P; OK and Cancel keep O and C.
QLayout* PublishDialog::MakeForm()
{
    auto* form = new QFormLayout;
    form->addRow(BuddyLabel(tr("Broker &URL:"), url_), url_);
    form->addRow(BuddyLabel(tr("&Sensor id:"), sensorId_), sensorId_);
    form->addRow(BuddyLabel(tr("C&redentials file:"), credentials_),
                 MakeFileRow(credentials_, "publishChooseCredentials", tr("&Browse…")));
    form->addRow(BuddyLabel(tr("C&A file (mqtts):"), caFile_),
                 MakeFileRow(caFile_, "publishChooseCaFile", tr("Bro&wse…")));
    form->addRow(BuddyLabel(tr("&Queue bound:"), queueBound_), queueBound_);
    return form;
}

// Overwrites whatever is in the fields, so it is for a dialog about to be shown, not for one being
// edited. A refusal left from an earlier OK goes too.
void PublishDialog::Load()
{
    const Publishing& publishing = *p_.publishing;
    const PublishSettings& settings = publishing.settings();
    url_->setText(QString::fromStdString(settings.url));
    sensorId_->setText(QString::fromStdString(settings.sensorId));
    // The greyed id is worked out here only; while the dialog stays open, a change of port does
    // not alter it.
    sensorId_->setPlaceholderText(
        QString::fromStdString(DefaultSensorIdOfPort(publishing.PortPath())));
    credentials_->setText(QString::fromStdString(settings.credentialsFile));
    caFile_->setText(QString::fromStdString(settings.caFile));
    constexpr std::size_t kMostShown = std::numeric_limits<int>::max();
    // The bound is limited before the cast, as a spin box holds an int: 3,000,000,000 shows as
    // 2,147,483,647.
    queueBound_->setValue(static_cast<int>(std::min(settings.queueBound, kMostShown)));
    publish_->setChecked(publishing.on());
    refusal_->clear();
    refusal_->hide();
}

PublishSettings PublishDialog::Entered() const
{
    PublishSettings settings;
    settings.url = Entry(url_);
    settings.sensorId = Entry(sensorId_);
    settings.credentialsFile = Entry(credentials_);
    settings.caFile = Entry(caFile_);
    settings.queueBound = static_cast<std::size_t>(queueBound_->value());
    return settings;
}

// Settings are only checked for publishing: a user who turns it off may
// leave them half typed for later.
void PublishDialog::accept()
{
    // Read once, so the settings that are checked are the very ones applied.
    const PublishSettings settings = Entered();
    if (publish_->isChecked()) {
        std::string error;
        if (!ResolvePublishSettings(settings, p_.publishing->PortPath(), error)) {
            platform::SetPlainText(refusal_, tr("Not published: %1").arg(QString::fromStdString(error)));
            refusal_->show();
            // Without QDialog::accept the dialog stays open, entries and reason in view, and Apply
            // is not reached: publishing goes on as it was.
            return;
        }
    }
    // Called with publishing off as well, so that the entries are remembered and a running
    // publisher is ended.
    p_.publishing->Apply(settings, publish_->isChecked());
    QDialog::accept();
}

void PublishDialog::Choose(QLineEdit* field)
{
    const QFileInfo current(field->text().trimmed());
    // Starts where the present entry lies: "/etc/mqtt/ca.pem" opens /etc/mqtt with ca.pem
    // proposed. With an empty field, or when that folder is gone, it starts in the home folder.
    const QString directory = !field->text().trimmed().isEmpty() && current.absoluteDir().exists()
                                  ? current.absolutePath()
                                  : QDir::homePath();
    const platform::FileSelectRequest request{directory, current.fileName(), QStringLiteral("*"),
                                              tr("Choose the %1").arg(field->accessibleName()),
                                              platform::FileSelectButton::Load};
    // The chosen path only goes into the field; like a typed one, it takes effect at OK.
    platform::FileSelectPopup(this, request,
                              [field](const QString& path) { field->setText(QDir::toNativeSeparators(path)); });
}

void ShowPublishDialog(Program& p)
{
    // The panel owns the dialog and no pointer to it is kept elsewhere, hence the search among the
    // panel's children.
    auto* dialog = p.panel->findChild<PublishDialog*>(QStringLiteral("publishDialog"));
    if (!dialog)
        dialog = new PublishDialog(p, p.panel.get());
    // A visible dialog is not loaded again, which would wipe out what the user is typing.
    if (!dialog->isVisible()) {
        dialog->Load();
        dialog->show();
    }
    dialog->raise();
    dialog->activateWindow();
}

}  // namespace tarnov
