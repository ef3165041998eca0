// SPDX-License-Identifier: GPL-3.0-or-later
// The program's dialog templates, looked up by id.
#include "platform/DialogTemplate.h"

// Gathers the templates defined in other source files into one list of pointers and searches it by
// id. A new template needs both a declaration here and an entry in the list, or the lookup will
// not find it.
extern const DlgTemplate kWelcomeDialog;
extern const DlgTemplate kServerListDialog;
extern const DlgTemplate kHostDialog;
extern const DlgTemplate kIspDialog;
extern const DlgTemplate kDiskDialog;
extern const DlgTemplate kLanDialog;
extern const DlgTemplate kFinishDialog;
extern const DlgTemplate kLoginDialog;
extern const DlgTemplate kInternetDialog;
extern const DlgTemplate kSelectDialog;
extern const DlgTemplate kBackupDialog;
extern const DlgTemplate kRestoreDialog;
extern const DlgTemplate kUpdateDialog;
extern const DlgTemplate kLanguageDialog;
extern const DlgTemplate kPasswordDialog;

const std::vector<const DlgTemplate*>& AllDialogTemplates()
{
    // Built on first use, after every template has been constructed.
    static const std::vector<const DlgTemplate*> all = {
        &kWelcomeDialog, &kServerListDialog, &kHostDialog,   &kIspDialog,      &kDiskDialog,
        &kLanDialog,     &kFinishDialog,     &kLoginDialog,  &kInternetDialog, &kSelectDialog,
        &kBackupDialog,  &kRestoreDialog,    &kUpdateDialog, &kLanguageDialog, &kPasswordDialog,
    };
    return all;
}

// Scans the list in order and returns the first match, so a duplicate id would hide the later
// template. An unknown id gives nullptr, which callers must check for.
const DlgTemplate* FindDialogTemplate(int id)
{
    for (const DlgTemplate* tmpl : AllDialogTemplates()) {
        if (tmpl->id == id)
            return tmpl;
    }
    return nullptr;
}
