// SPDX-License-Identifier: GPL-3.0-or-later
#include "finish/ChangesReview.h"

#include <QCoreApplication>

#include "settings/RecordChanges.h"

namespace {

struct Text {
    Q_DECLARE_TR_FUNCTIONS(ChangesReview)
};

} // namespace

TableBoxContent ChangesReview(const ServerSettings& received, const ServerSettings& toSend,
                              const char* codePage)
{
    TableBoxContent content;
    content.caption = Text::tr("Review changes");
    content.columns = {Text::tr("Page"), Text::tr("Setting"), Text::tr("On the appliance"),
                       Text::tr("After Finish")};
    std::size_t changed = 0;
    for (const FieldChange& change : RecordChanges(received, toSend, codePage)) {
        if (change.reported) {
            content.rows.push_back({change.page, change.label, change.before, change.after});
            ++changed;
        } else {
            // Nothing to compare with: the value is set, whatever the appliance has now.
            content.rows.push_back({change.page, change.label, QString(),
                                    Text::tr("will be set to %1").arg(change.after)});
        }
    }
    content.text =
        changed == 0
            ? Text::tr("Finish sends every setting as the appliance reported it at the login: "
                       "nothing will change.")
            : Text::tr("Finish will change %1 of the appliance. \"On the appliance\" is what it "
                       "reported at the login. Passwords are not shown.")
                  .arg(changed == 1 ? Text::tr("this setting")
                                    : Text::tr("these %1 settings").arg(changed));
    if (changed < content.rows.size())
        content.text += QLatin1Char(' ') + Text::tr("What the appliance does not report (its "
                                                    "language) is shown as \"will be set to\".");
    return content;
}
