// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/PageStore.h"

#include <QCoreApplication>
#include <algorithm>

#include "protocol/RecordFields.h"
#include "settings/OperationFields.h"

const BoxInput* FindBox(const BoxInputs& boxes, std::string_view field)
{
    for (const BoxInput& box : boxes) {
        if (box.field == field)
            return &box;
    }
    return nullptr;
}

std::optional<StoreProblem> StoreBoxTexts(std::int32_t operation,
                                          std::span<const char* const> fields,
                                          const BoxInputs& boxes, ServerSettings& record,
                                          const char* codePage, std::vector<std::string>* stored)
{
    std::vector<std::pair<const RecordField*, std::string>> converted;
    for (const char* name : fields) {
        const BoxInput* box = FindBox(boxes, name);
        if (box == nullptr)
            continue;
        const RecordField& field = *FindRecordField(name);
        QString text = box->text;
        if (FindFieldUse(operation, name)->leading == Leading::Trim)
            text = TrimLeadingWhiteSpace(text);
        FieldBytes bytes = ConvertForField(text, box->name, field.width - 1, codePage, box->echo);
        if (!bytes.problem.isEmpty())
            return StoreProblem{name, bytes.problem, name};
        converted.emplace_back(&field, std::move(bytes.bytes));
    }
    // Every text fits with its NUL.
    for (const auto& [field, bytes] : converted) {
        StoreTextOf(record, *field, bytes);
        if (stored != nullptr)
            stored->push_back(field->name);
    }
    return std::nullopt;
}

std::optional<StoreProblem> FirstStoredFailure(std::span<const RecordCheck> checks,
                                               const ServerSettings& record,
                                               const std::vector<std::string>& stored)
{
    const RecordCheck* failed = FirstFailedCheck(checks, record);
    if (failed == nullptr)
        return std::nullopt;
    const bool hasBox = std::find(stored.begin(), stored.end(), failed->field) != stored.end();
    return StoreProblem{failed->field, QCoreApplication::translate("RecordChecks", failed->message),
                        hasBox ? failed->field : std::string()};
}

StoreOutcome StoreAndCheck(std::int32_t operation, std::span<const char* const> fields,
                           std::span<const RecordCheck> checks, const BoxInputs& boxes,
                           const ServerSettings& record, const char* codePage)
{
    StoreOutcome out{record, std::nullopt};
    std::vector<std::string> stored;
    out.problem = StoreBoxTexts(operation, fields, boxes, out.record, codePage, &stored);
    if (!out.problem)
        out.problem = FirstStoredFailure(checks, out.record, stored);
    return out;
}
