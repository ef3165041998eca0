// The program's dialog templates, looked up by id.
#include "platform/DialogTemplate.h"

extern const DlgTemplate kDialog107;
extern const DlgTemplate kDialog108;
extern const DlgTemplate kDialog109;
extern const DlgTemplate kDialog110;
extern const DlgTemplate kDialog111;
extern const DlgTemplate kDialog112;
extern const DlgTemplate kDialog113;
extern const DlgTemplate kDialog135;
extern const DlgTemplate kDialog136;
extern const DlgTemplate kDialog137;
extern const DlgTemplate kDialog138;
extern const DlgTemplate kDialog139;
extern const DlgTemplate kDialog147;
extern const DlgTemplate kDialog148;
extern const DlgTemplate kDialog149;

const std::vector<const DlgTemplate*>& AllDialogTemplates()
{
    // Built on first use, after every template has been constructed.
    static const std::vector<const DlgTemplate*> all = {
        &kDialog107, &kDialog108, &kDialog109, &kDialog110, &kDialog111,
        &kDialog112, &kDialog113, &kDialog135, &kDialog136, &kDialog137,
        &kDialog138, &kDialog139, &kDialog147, &kDialog148, &kDialog149,
    };
    return all;
}

const DlgTemplate* FindDialogTemplate(int id)
{
    for (const DlgTemplate* tmpl : AllDialogTemplates()) {
        if (tmpl->id == id)
            return tmpl;
    }
    return nullptr;
}
