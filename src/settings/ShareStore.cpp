// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/ShareStore.h"

#include "settings/OperationFields.h"

StoreOutcome StoreShare(std::int32_t operation, const BoxInputs& boxes,
                        const ServerSettings& record, const char* codePage)
{
    std::vector<const char*> fields;
    for (const FieldUse& use : FieldsOfOperation(operation))
        fields.push_back(use.field);
    ServerSettings share = record;
    share.operation = operation;
    return StoreAndCheck(operation, fields, ShareChecks(), boxes, share, codePage);
}
