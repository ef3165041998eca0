// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/DialogIds.h"

#include <QVariant>
#include <QtGlobal>

#include "platform/DialogTemplate.h"

namespace {

#ifdef NDEBUG
bool g_bStrictLookups = false;
#else
bool g_bStrictLookups = true;
#endif

} // namespace

QWidget* FindDlgItem(const QWidget* parent, DlgItemId id)
{
    if (parent == nullptr)
        return nullptr;
    if (const QVariant dialogId = parent->property(kDialogIdProperty); dialogId.isValid())
        CheckDlgItemId(dialogId.toInt(), id);
    const auto children = parent->findChildren<QWidget*>();
    for (QWidget* child : children) {
        if (GetDlgCtrlID(child) == id)
            return child;
    }
    return nullptr;
}

void SetStrictDlgItemLookups(bool strict)
{
    g_bStrictLookups = strict;
}

bool StrictDlgItemLookups()
{
    return g_bStrictLookups;
}

void CheckDlgItemId(int dialogId, DlgItemId id)
{
    if (!g_bStrictLookups)
        return;
    const DlgTemplate* t = FindDialogTemplate(dialogId);
    if (id.BelongsTo(dialogId) && (t == nullptr || t->HasControl(id)))
        return;
    if (!id.BelongsTo(dialogId))
        qFatal("control id %d of dialog %d looked up in dialog %d (\"%s\")", static_cast<int>(id),
               id.DialogId(), dialogId, t != nullptr ? t->caption : "");
    qFatal("control id %d looked up in dialog %d (\"%s\"), whose template does not hold it",
           static_cast<int>(id), dialogId, t != nullptr ? t->caption : "");
}

int GetDlgCtrlID(const QWidget* widget)
{
    if (widget == nullptr)
        return 0;
    const QVariant v = widget->property(kControlIdProperty);
    return v.isValid() ? v.toInt() : 0;
}
