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
    for (const FieldChange& change : RecordChanges(received, toSend, codePage))
        content.rows.push_back({change.page, change.label, change.before, change.after});
    content.text =
        content.rows.empty()
            ? Text::tr("Finish sends every setting as the appliance reported it at the login: "
                       "nothing will change.")
            : Text::tr("Finish will change %1 of the appliance. \"On the appliance\" is what it "
                       "reported at the login. Passwords are not shown.")
                  .arg(content.rows.size() == 1
                           ? Text::tr("this setting")
                           : Text::tr("these %1 settings").arg(content.rows.size()));
    return content;
}
