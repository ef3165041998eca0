// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/ShareStore.h"

#include "settings/OperationFields.h"

StoreOutcome StoreShare(std::int32_t operation, const BoxInputs& boxes,
                        const ServerSettings& record, const char* codePage)
{
    std::vector<const char*> fields;
    for (const FieldUse& use : FieldsOfOperation(operation))
        fields.push_back(use.field);
    StoreOutcome out{record, std::nullopt};
    out.record.operation = operation;
    std::vector<std::string> stored;
    out.problem = StoreBoxTexts(operation, fields, boxes, out.record, codePage, &stored);
    if (!out.problem)
        out.problem = FirstStoredFailure(ShareChecks(), out.record, stored);
    return out;
}
