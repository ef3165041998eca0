// SPDX-License-Identifier: GPL-3.0-or-later
#include "finish/ChangesReview.h"

#include <QCoreApplication>

#include "settings/RecordChanges.h"

namespace {

QString Tr(const char* text)
{
    return QCoreApplication::translate("ChangesReview", text);
}

} // namespace

TableBoxContent ChangesReview(const ServerSettings& received, const ServerSettings& toSend,
                              const char* codePage)
{
    TableBoxContent content;
    content.caption = QStringLiteral("Review changes");
    content.columns = {QStringLiteral("Page"), QStringLiteral("Setting"),
                       QStringLiteral("On the appliance"), QStringLiteral("After Finish")};
    std::size_t changed = 0;
    for (const FieldChange& change : RecordChanges(received, toSend, codePage)) {
        if (change.reported) {
            content.rows.push_back({change.page, change.label, change.before, change.after});
            ++changed;
        } else {
            // Nothing to compare with: the value is set, whatever the appliance has now.
            content.rows.push_back(
                {change.page, change.label, QString(), Tr("will be set to %1").arg(change.after)});
        }
    }
    content.text =
        changed == 0
            ? QStringLiteral("Finish sends every setting as the appliance reported it at the "
                             "login: nothing will change.")
            : QStringLiteral("Finish will change %1 of the appliance. \"On the appliance\" is "
                             "what it reported at the login. Passwords are not shown.")
                  .arg(changed == 1 ? QStringLiteral("this setting")
                                    : QStringLiteral("these %1 settings").arg(changed));
    if (changed < content.rows.size())
        content.text += QLatin1Char(' ') + Tr("What the appliance does not report (its language) "
                                              "is shown as \"will be set to\".");
    return content;
}
