// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A service-mode wizard on the selection page, logged in (pretended) to an appliance that
// reported `record`, with helpers that use the real controls.

#include <QAbstractButton>
#include <QLineEdit>
#include <QTest>
#include <string>

#include "support/SelectionRadios.h"
#include "support/WizardFixture.h"

class ServiceWizard : public WizardFixture {
public:
    explicit ServiceWizard(const ServerSettings& record = AcceptedRecord())
        : WizardFixture(QStringLiteral("kx20-setup service"))
    {
        PretendedServer server;
        server.newServer = 0;
        server.record = record;
        PretendServerForTest(server);
        sheet->PressNext();
        sheet->PressNext();
    }

    // Clicks the radio button of service item `item` on the selection page and presses Next.
    void Choose(int item)
    {
        Click(kSelectionRadios[item]);
        sheet->PressNext();
    }
    void Click(DlgItemId id) { QTest::mouseClick(Page()->GetDlgItem(id), Qt::LeftButton); }
    // Replaces the text of edit box `id` by typing `text`.
    void Type(DlgItemId id, const QString& text)
    {
        auto* edit = qobject_cast<QLineEdit*>(Page()->GetDlgItem(id));
        edit->clear();
        // Key by key with the character as the key's text: QTest's key helpers know ASCII only.
        for (const QChar c : text)
            QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
    QString Text(DlgItemId id) const { return Page()->GetDlgItemText(id); }
    bool Checked(DlgItemId id) const { return Page()->IsDlgButtonChecked(id) != 0; }
    bool Enabled(DlgItemId id) const { return Page()->GetDlgItem(id)->isEnabled(); }
    QString LastMessage() const
    {
        return boxes.shown.empty() ? QString() : boxes.shown.back().text;
    }
};

template <std::size_t N> std::string Field(const char (&field)[N])
{
    return std::string(FieldText(field));
}
