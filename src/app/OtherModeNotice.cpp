// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/OtherModeNotice.h"

#include <QApplication>
#include <QCoreApplication>
#include <QMessageBox>

namespace {

struct Text {
    Q_DECLARE_TR_FUNCTIONS(OtherModeNotice)
};

} // namespace

QString ModeWord(bool serviceMode)
{
    return serviceMode ? QStringLiteral("service") : QStringLiteral("setup");
}

QString OtherModeRunningText(bool runningService)
{
    return runningService
               ? QStringLiteral("kx20-setup: a wizard in service mode is running; setup mode needs "
                                "that wizard closed first. It has been brought to the front.")
               : QStringLiteral("kx20-setup: a wizard in setup mode is running; service mode needs "
                                "that wizard closed first. It has been brought to the front.");
}

QString OtherModeNoticeText(bool runningService)
{
    return runningService
               ? Text::tr(
                     "KX20 Setup was started while this service wizard is open. Setup mode needs "
                     "this wizard closed first: finish or cancel it, then start KX20 Setup again.")
               : Text::tr(
                     "KX20 Service was started while this setup wizard is open. Service mode needs "
                     "this wizard closed first: finish or cancel it, then start KX20 Service "
                     "again.");
}

void ShowOtherModeNotice(QWidget* window, bool runningService)
{
    QMessageBox* box = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() == QLatin1String(kOtherModeNoticeName))
            box = qobject_cast<QMessageBox*>(w);
    }
    if (box == nullptr) {
        // Owned by the window in front, so that it is not hidden behind an open dialog.
        QWidget* owner = QApplication::activeModalWidget();
        box = new QMessageBox(owner != nullptr ? owner : window);
        box->setObjectName(QLatin1String(kOtherModeNoticeName));
        box->setWindowModality(Qt::NonModal);
        box->setIcon(QMessageBox::Information);
        box->setStandardButtons(QMessageBox::Ok);
        QObject::connect(box, &QDialog::finished, box, &QObject::deleteLater);
    }
    box->setWindowTitle(runningService ? Text::tr("KX20 Service") : Text::tr("KX20 Setup"));
    box->setText(OtherModeNoticeText(runningService));
    box->show();
    box->raise();
    box->activateWindow();
}
