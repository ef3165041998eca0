// SPDX-License-Identifier: GPL-3.0-or-later
#include "finish/ChangesReview.h"

#include "settings/RecordChanges.h"

// Turns the list RecordChanges returns for the two records into a four-column table, one row per
// change in the same order, and words the accompanying text by how many rows came out.
TableBoxContent ChangesReview(const ServerSettings& received, const ServerSettings& toSend,
                              const char* codePage)
{
    TableBoxContent content;
    content.caption = QStringLiteral("Review changes");
    content.columns = {QStringLiteral("Page"), QStringLiteral("Setting"),
                       QStringLiteral("On the appliance"), QStringLiteral("After Finish")};
    for (const FieldChange& change : RecordChanges(received, toSend, codePage))
        content.rows.push_back({change.page, change.label, change.before, change.after});
    // Set after the loop because the row count decides the wording: no rows give the text that
    // nothing will change, one row gives "this setting", and three rows give "these 3 settings".
    content.text =
        content.rows.empty()
            ? QStringLiteral("Finish sends every setting as the appliance reported it at the "
                             "login: nothing will change.")
            : QStringLiteral("Finish will change %1 of the appliance. \"On the appliance\" is "
                             "what it reported at the login. Passwords are not shown.")
                  .arg(content.rows.size() == 1
                           ? QStringLiteral("this setting")
                           : QStringLiteral("these %1 settings").arg(content.rows.size()));
    return content;
}
