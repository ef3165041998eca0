// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Dialog templates as data, in the manner of a resource script: every control has
// a numeric id, a kind, a rectangle in dialog units and a few style flags.
// CDialogBuilder turns a template into Qt widgets. The texts that are shown as the template
// gives them (captions, the names of lists and progress bars) are marked for the translation
// tools in context "DialogTemplate" and shown translated.

#include <QtGlobal>
#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/DlgItemId.h"

enum class CtlKind : std::uint8_t {
    Static,        // text label or paragraph (word-wrapped unless SS_NOWRAP)
    GroupBox,      // frame with a title; drawn beneath the controls it frames
    Edit,          // single-line edit box
    PushButton,    // ordinary push button
    DefPushButton, // default push button (Enter)
    CheckBox,      // automatic check box
    RadioButton,   // automatic radio button; a run of them from CS_GROUP on forms one group
    ListBox,       // single-selection list box
    ListView,      // report-style list view with columns
    Progress,      // progress bar
    OwnerDraw,     // button painted by the class that subclasses it (the side picture): a picture
                   // to screen readers, never focused
};

// Style flags. Every control takes the keyboard focus unless it is a label, a
// group box, disabled or marked CS_NOTABSTOP.
enum CtlStyle : std::uint32_t {
    CS_NONE = 0,
    CS_GROUP = 1u << 0,      // starts a new group (radio buttons)
    CS_DISABLED = 1u << 1,   // created disabled
    CS_PASSWORD = 1u << 2,   // edit box hides its characters
    CS_READONLY = 1u << 3,   // edit box cannot be changed
    CS_CENTER = 1u << 4,     // text centred
    CS_RIGHT = 1u << 5,      // text right-aligned
    CS_NOWRAP = 1u << 6,     // static text on one line
    CS_BORDER = 1u << 7,     // sunken border (list view, list box, static)
    CS_NOTABSTOP = 1u << 8,  // not reached by Tab
    CS_HIDDEN = 1u << 9,     // created hidden
    CS_BOLD = 1u << 10,      // static text in the bold dialog font: a page's step label, a heading
                             // to screen readers
    CS_DESCRIBES = 1u << 11, // static text that describes its buddy ("(Required)"): the buddy's
                             // accessible description, not its name
    CS_STATUS = 1u << 12,    // static text that says what is going on: a status line whose
                             // changes are announced to screen readers
};

// The id of a label that no code addresses.
inline constexpr int IDC_STATIC = -1;

struct DlgControl {
    DlgItemId id; // control id; IDC_STATIC for labels the code never addresses
    CtlKind kind;
    int x, y, cx, cy; // rectangle in dialog units
    std::uint32_t style;
    const char* text;    // template text (UTF-8); may contain '&' for a mnemonic. A list view, list
                         // box or progress bar shows none: the text is its name for screen readers
    DlgItemId buddy = 0; // for a Static: the id of the control it labels (edit, list, radio), or
                         // with CS_DESCRIBES the one it describes
};

struct DlgTemplate {
    int id;
    const char* caption;              // UTF-8, English: the window title, shown translated
    int cx, cy;                       // client size in dialog units
    std::vector<DlgControl> controls; // in tab order

    bool HasControl(int controlId) const
    {
        return std::any_of(controls.begin(), controls.end(),
                           [controlId](const DlgControl& c) { return c.id == controlId; });
    }
};

// The template with this id, or nullptr.
const DlgTemplate* FindDialogTemplate(int id);

// Every template that exists (for tests and for the size of the wizard).
const std::vector<const DlgTemplate*>& AllDialogTemplates();
